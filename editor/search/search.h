// Find, find again, find across the file and the remembered match.
//
// A pattern may hold line ends (stored as 0) and wild cards: control
// characters that stand for a class of characters, optionally preceded by
// ^W (a run of the class) or ^N (a run of characters outside it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/search/state.h"

namespace search {

// The 70 characters every wild-card class is a slice of.
extern const char wild_chars[71];

// Wild-card codes and prefixes.
constexpr uint8_t wc_letter = 12, wc_digit = 4, wc_alnum = 1, wc_punct = 16,
                  wc_any = 24, wc_other = 15, wc_user = 21;
constexpr uint8_t wc_word_of = 23, wc_not_word_of = 14;

// For a wild-card code: its character set, with len and fold (1 when the
// text is folded to lower case before the test).  nullptr (len 0, fold 0)
// when c is no wild card or wild cards are off.
const uint8_t* wild_card_set(uint8_t c, int& len, int& fold);

// 1 when c is one of the len characters of set.
int in_set(uint8_t c, const uint8_t* set, int len);
// In UTF-8 text, whether the character at `at` (at most `left` bytes, a
// byte beyond ASCII) is in the class of wild card `wild`, with its length
// in bytes: letters and letters or digits by the locale's classes, any
// character for the any-character card, none for the digits; -1 when the
// byte is to be taken as on the PC (UTF-8 text off, ASCII, the user's set).
int utf8_in_class(uint8_t wild, const uint8_t* at, size_t left, int& length);

// Which pattern a find looks for: a new one read first, or the current one.
enum class pattern { new_one, same };

// Command f (pattern::new_one) and ; (pattern::same).  Only the sign of n is
// used: below 0 searches the lines above the current one.  1 with the cursor
// just past the match; 0 with "Not found " and the cursor where it was.
[[nodiscard]] int find(int16_t n, pattern which);

// Command ^F: find, writing the buffer out and reading the next part of the
// file until the pattern turns up; "Search fails" at the end of the file
// (everything written out) or for a negative count.
[[nodiscard]] int find_across(int16_t n, pattern which);

// Copies the last_chars characters before the cursor into found_text
// (at most 100); the cursor stays.
void capture_found_text();

// Command *: inserts found_text at the cursor.  0 when nothing was found
// before or an insertion fails.
[[nodiscard]] int insert_found_text();

// Letters match only in their exact case (true) or in either case.
void set_exact_case(bool exact);

// The current pattern becomes the length bytes of text (a line end as 0),
// at most pattern_max of them.
void set_pattern(const uint8_t* text, int16_t length);

// Nothing was found before: the command * has nothing to insert.
void forget_found_text();

// The search state back to its start-up value.
void reset_search_state();

}  // namespace search
