// The text's characters: how the bytes of a line are read as characters and
// how many columns of the window each takes.  With UTF-8 text off (the PC's
// reading) every byte is one character of one column.  With it on, a valid
// UTF-8 sequence of two to four bytes that the terminal shows in one or two
// columns is one character; every other byte is still one character of its
// own.  Everything above keeps the bytes as they are: only steps, counts and
// columns go by these characters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace text {

// 1 while UTF-8 text is on.
int utf8();
// Turns UTF-8 text on (1) or off (0); the locale's character classes must
// know UTF-8 for it to find any character (choose_mode sees to that).
void set_utf8(int on);
// The start-up choice from the values of NEB_UTF8 and NEB_DOS_LINES (nullptr
// when not set): NEB_UTF8=1 on and NEB_UTF8=0 off whatever else is set;
// otherwise on when the locale's character set is UTF-8, unless
// NEB_DOS_LINES=1 asks for the PC's reading.  Takes LC_CTYPE from the
// environment (a UTF-8 one when NEB_UTF8=1 asks for it in another locale).
void choose_mode(const char* neb_utf8, const char* neb_dos_lines);

// The valid UTF-8 sequence of two to four bytes at p (at most `left` bytes
// are there): its length with its character in ch, or 0 when there is none
// (an ASCII byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
int decode(const uint8_t* p, size_t left, char32_t& ch);

// The columns a decoded character takes in the window: 1 or 2, or 0 when it
// is no character of the text (a control, unassigned, zero-width other than
// a combining mark), whose bytes are then characters of their own.  A
// combining mark takes a column of its own, shown on a blank.
int columns_of(char32_t ch);

// 1 when ch is a combining mark, which is shown on a blank of its own.
int is_combining(char32_t ch);

// The character at p, at most `left` bytes: its length in bytes (1 for any
// byte that starts no character of more) and its columns (for a character
// of more than one byte; a single byte's columns are the caller's).
int long_char(const uint8_t* p, size_t left, int& columns);

// The length in bytes of the character at p.
inline int char_length(const uint8_t* p, size_t left) {
  if (p[0] < 0x80) return 1;
  int columns;
  return long_char(p, left, columns);
}

// The start of the character that ends just before `pos` in text, never
// before `first` (pos > first).
size_t char_before(const uint8_t* text, size_t first, size_t pos);

// 1 when the character at p is a letter (alnum 0) or a letter or digit
// (alnum 1) beyond ASCII; its length in bytes in length.
int is_letter(const uint8_t* p, size_t left, int alnum, int& length);

// The whole reading of a byte string, for checks that every byte is read
// exactly once: the length and columns of each character from the start in
// lengths/widths (room for n each); returns the number of characters.
size_t read_all(const uint8_t* p, size_t n, uint8_t* lengths, uint8_t* widths);

}  // namespace text
