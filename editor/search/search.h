// Find, find again, find across the file and the remembered match.
//
// A pattern may hold line ends (stored as 0) and wild cards: control
// characters that stand for a class of characters, optionally preceded by
// ^W (a run of the class) or ^N (a run of characters outside it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace search {

constexpr int pattern_max = 100;  // characters of a pattern, line ends included
constexpr int found_max = 100;    // characters kept of a match

// The current pattern, a line end stored as 0, always followed by a 0.
extern uint8_t find_pattern[pattern_max + 1];
// Characters of the current pattern (line ends included).
extern int16_t pattern_len;
// During the entry: 1 plus the line ends stored so far.
extern int16_t pattern_lines;
// During the entry: 1 once a stored line end has been erased.
extern int echo_wrapped;
// Text of the last successful match (line end as 13), 0-terminated; empty
// after a failed find.
extern uint8_t found_text[found_max + 2];
// 1: letters match only in their exact case; 0: case is ignored.
extern int find_exact;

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

// Command f (prompt 1: read a new pattern first) and ; (prompt 0).  Only the
// sign of n is used: below 0 searches the lines above the current one.
// 1 with the cursor just past the match; 0 with "Not found " and the cursor
// where it was.
[[nodiscard]] int find(int16_t n, int prompt);

// Command ^F: find, writing the buffer out and reading the next part of the
// file until the pattern turns up; "Search fails" at the end of the file
// (everything written out) or for a negative count.
[[nodiscard]] int find_across(int16_t n, int prompt);

// Copies the last_chars characters before the cursor into found_text
// (at most 100); the cursor stays.
void capture_found_text();

// Command *: inserts found_text at the cursor.  0 when nothing was found
// before or an insertion fails.
[[nodiscard]] int insert_found_text();

// Puts every search global back to its start-up value (tests).
void reset_search_state();

}  // namespace search
