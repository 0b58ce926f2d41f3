// Reading bytes as UTF-8 characters, and their columns.
#include <cwchar>
#include <cwctype>

#include "editor/text/text.h"

namespace text {

namespace {

int utf8_on = 0;

}  // namespace

int utf8() { return utf8_on; }

void set_utf8(int on) { utf8_on = on != 0; }

int decode(const uint8_t* p, size_t left, char32_t& ch) {
  if (left == 0) return 0;
  uint8_t lead = p[0];
  int length;
  char32_t value, least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // Each byte is looked at only after the one before it continued the
  // sequence: a line's end byte (0) stops the reading there.
  for (int i = 1; i < length; ++i) {
    if (size_t(i) >= left || (p[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (p[i] & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  ch = value;
  return length;
}

int is_combining(char32_t ch) {
  return (ch >= 0x0300 && ch <= 0x036F) || (ch >= 0x1AB0 && ch <= 0x1AFF) ||
         (ch >= 0x1DC0 && ch <= 0x1DFF) || (ch >= 0x20D0 && ch <= 0x20FF) ||
         (ch >= 0xFE20 && ch <= 0xFE2F);
}

int columns_of(char32_t ch) {
  if (ch < 0xA0) return 0;  // ASCII is no sequence; C1 controls are no character
  int w = wcwidth(static_cast<wchar_t>(ch));
  if (w == 1 || w == 2) return w;
  if (w == 0 && is_combining(ch)) return 1;
  return 0;
}

int long_char(const uint8_t* p, size_t left, int& columns) {
  columns = 1;
  if (!utf8_on || p[0] < 0xC2) return 1;
  char32_t ch;
  int length = decode(p, left, ch);
  if (length == 0) return 1;
  int w = columns_of(ch);
  if (w == 0) return 1;
  columns = w;
  return length;
}

size_t char_before(const uint8_t* text, size_t first, size_t pos) {
  size_t start = pos - 1;
  if (!utf8_on || text[start] < 0x80) return start;
  // A character is at most four bytes: its lead byte is one of the three
  // before the last continuation byte.
  for (size_t back = 0; back < 3 && start > first && (text[start] & 0xC0) == 0x80; ++back)
    --start;
  int columns;
  if (long_char(text + start, pos - start, columns) == int(pos - start)) return start;
  return pos - 1;
}

int is_letter(const uint8_t* p, size_t left, int alnum, int& length) {
  length = 1;
  if (!utf8_on || p[0] < 0xC2) return 0;
  int columns;
  length = long_char(p, left, columns);
  if (length == 1) return 0;
  char32_t ch;
  decode(p, left, ch);
  wint_t w = static_cast<wint_t>(ch);
  return alnum ? iswalnum(w) != 0 : iswalpha(w) != 0;
}

size_t read_all(const uint8_t* p, size_t n, uint8_t* lengths, uint8_t* widths) {
  size_t count = 0;
  for (size_t at = 0; at < n; ++count) {
    int columns = 1;
    int length = p[at] < 0x80 ? 1 : long_char(p + at, n - at, columns);
    lengths[count] = uint8_t(length);
    widths[count] = uint8_t(columns);
    at += length;
  }
  return count;
}

}  // namespace text
