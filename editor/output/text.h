// Small text utilities used throughout the editor: minimum and maximum of
// 16-bit values, case folding of the ASCII letters only, and two string
// helpers for file names.
#pragma once

#include <cstdint>

namespace screen {

inline int16_t min_int(int16_t a, int16_t b) { return a < b ? a : b; }
inline int16_t max_int(int16_t a, int16_t b) { return a > b ? a : b; }

// Case conversion of A-Z / a-z only; every other byte unchanged.  Inline,
// since find folds every byte it scans with them.
inline uint8_t to_lower(uint8_t ch) { return ch >= 'A' && ch <= 'Z' ? uint8_t(ch + 32) : ch; }
inline uint8_t to_upper(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? uint8_t(ch - 32) : ch; }

void string_to_upper(char* s);
void string_to_lower(char* s);
// Copies src from index from to its end into dst at index at, ends dst with
// NUL and leaves at on that NUL.  Nothing is read past the end of src.
void append_tail(const char* src, int16_t from, char* dst, int16_t& at);
// Index of the last ch in s, or -1.
int16_t last_index(const char* s, char ch);

}  // namespace screen
