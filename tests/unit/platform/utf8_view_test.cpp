// The UTF-8 view's row mapper: which characters a row of cells is shown as,
// and in which terminal column each cell (so the cursor) stands.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/utf8_view.h"

namespace {

using platform::view_glyph;

std::string as_utf8(const std::vector<view_glyph>& glyphs) {
  std::string out;
  for (const view_glyph& g : glyphs) {
    char32_t ch = g.ch;
    if (ch < 0x80) {
      out += char(ch);
    } else if (ch < 0x800) {
      out += char(0xC0 | (ch >> 6));
      out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
      out += char(0xE0 | (ch >> 12));
      out += char(0x80 | ((ch >> 6) & 0x3F));
      out += char(0x80 | (ch & 0x3F));
    } else {
      out += char(0xF0 | (ch >> 18));
      out += char(0x80 | ((ch >> 12) & 0x3F));
      out += char(0x80 | ((ch >> 6) & 0x3F));
      out += char(0x80 | (ch & 0x3F));
    }
  }
  return out;
}

struct row_case {
  const char* name;
  std::string cells;         // the row's bytes (its whole width)
  std::string shown;         // the characters shown, in UTF-8
  std::vector<int> columns;  // the terminal column of each cell, then of the end
};

TEST(Utf8View, RowsOfCells) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const std::vector<row_case> cases = {
      {"plain text is as it was", "ab c", "ab c", {0, 1, 2, 3, 4}},
      {"two bytes", "a\xC3\xA9z", "a\xC3\xA9z", {0, 1, 1, 2, 3}},
      {"three bytes", "\xE2\x82\xAC" "5", "\xE2\x82\xAC" "5", {0, 0, 0, 1, 2}},
      {"four bytes, wide", "\xF0\x9F\x98\x80x", "\xF0\x9F\x98\x80x", {0, 0, 0, 0, 2, 3}},
      {"wide three bytes", "\xE6\x97\xA5\xE6\x9C\xAC!", "\xE6\x97\xA5\xE6\x9C\xAC!",
       {0, 0, 0, 2, 2, 2, 4, 5}},
      // 0xC3 is U+251C and '(' itself: a lead byte without its continuation.
      {"broken sequence", "\xC3(", "\xE2\x94\x9C(", {0, 1, 2}},
      // 0x80 alone is U+00C7.
      {"stray continuation byte", "\x80" "a", "\xC3\x87" "a", {0, 1, 2}},
      // 0xC0 U+2514, 0xAF U+00BB.
      {"overlong form", "\xC0\xAF", "\xE2\x94\x94\xC2\xBB", {0, 1, 2}},
      // 0xED U+03C6, 0xA0 U+00E1, 0x80 U+00C7.
      {"surrogate", "\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87", {0, 1, 2, 3}},
      // The row ends after the lead byte and one continuation: 0xE2 U+0393,
      // 0x82 U+00E9.
      {"sequence cut by the right edge", "ab\xE2\x82", "ab\xCE\x93\xC3\xA9", {0, 1, 2, 3, 4}},
      // A combining mark has no column of its own: its bytes keep their
      // glyphs (0xCC U+2560, 0x81 U+00FC).
      {"zero-width character", "e\xCC\x81", "e\xE2\x95\xA0\xC3\xBC", {0, 1, 2, 3}},
  };
  for (const row_case& c : cases) {
    const int width = int(c.cells.size());
    std::vector<uint8_t> attrs(width, 0x07);
    std::vector<view_glyph> glyphs(width);
    std::vector<int> column_of(width + 1, -1);
    int count = platform::utf8_view_row(reinterpret_cast<const uint8_t*>(c.cells.data()),
                                        attrs.data(), width, glyphs.data(), column_of.data());
    glyphs.resize(count);
    EXPECT_EQ(as_utf8(glyphs), c.shown) << c.name;
    EXPECT_EQ(column_of, c.columns) << c.name;
  }
}

// A glyph takes the attribute of its first cell.
TEST(Utf8View, AttributeOfTheFirstCell) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const uint8_t cells[] = {'a', 0xC3, 0xA9};
  const uint8_t attrs[] = {0x07, 0x70, 0x07};
  view_glyph glyphs[3];
  int column_of[4];
  ASSERT_EQ(platform::utf8_view_row(cells, attrs, 3, glyphs, column_of), 2);
  EXPECT_EQ(glyphs[1].attr, 0x70);
  EXPECT_EQ(glyphs[1].cells, 2);
  EXPECT_EQ(glyphs[1].width, 1);
}

}  // namespace
