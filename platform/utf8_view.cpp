// The row mapper of the UTF-8 view.
#include "platform/utf8_view.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/internal.h"

namespace platform {

namespace {

// The length of the valid sequence that starts at chars[0] (at most `left`
// bytes are there), with its character; 0 when there is none.
int sequence_at(const uint8_t* chars, int left, char32_t& ch) {
  uint8_t lead = chars[0];
  int length;
  char32_t value, least;
  // C0, C1 and F5 to FF are refused here, as they could only begin an overlong form or a value
  // beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (length > left) return 0;
  for (int i = 1; i < length; ++i) {
    if ((chars[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (chars[i] & 0x3F);
  }
  // The bit pattern alone is not enough: E0 80 80 decodes to 0, below the least 0x800 of three
  // bytes, and ED A0 80 to the surrogate 0xD800.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  ch = value;
  return length;
}

}  // namespace

int utf8_view_row(const uint8_t* chars, const uint8_t* attrs, int width, view_glyph* out,
                  int* column_of) {
  int count = 0, column = 0;
  for (int c = 0; c < width;) {
    char32_t ch = 0;
    int length = chars[c] >= 0x80 ? sequence_at(chars + c, width - c, ch) : 0;
    int columns = length > 0 ? wcwidth(static_cast<wchar_t>(ch)) : 1;
    // wcwidth gives -1 for a control and 0 for a combining character. Only the lead byte is taken
    // then; the continuation bytes come round one by one and, being no lead bytes, become single
    // glyphs too.
    if (length == 0 || columns < 1 || columns > 2) {
      length = 1;
      columns = 1;
      ch = cp437_unicode[chars[c]];
    }
    out[count++] = {ch, attrs[c], uint8_t(length), uint8_t(columns)};
    // The cells 41 C3 A9 42 get columns 0, 1, 1, 2, and column_of[4] ends as 3.
    for (int i = 0; i < length; ++i) column_of[c + i] = column;
    column += columns;
    c += length;
  }
  column_of[width] = column;
  return count;
}

int utf8_view_wanted() {
  const char* text = std::getenv("NEB_UTF8");
  return text != nullptr && std::strcmp(text, "1") == 0;
}

}  // namespace platform
