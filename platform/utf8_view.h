// The UTF-8 view of the display: a row of the emulated screen shown with each
// valid UTF-8 sequence of its cells as the one character it encodes (two
// terminal columns for a wide one), the other cells as their code page 437
// glyphs.  The cells stay as they are; only the terminal columns they are
// shown in change, so the rest of a row with such a sequence moves left.
#pragma once

#include <cstdint>

namespace platform {

struct view_glyph {
  char32_t ch;      // the character shown
  uint8_t attr;     // the attribute of its first cell
  uint8_t cells;    // the cells it stands for: 1, or the sequence's 2 to 4
  uint8_t width;    // the terminal columns it takes: 1 or 2
};

// Maps the `width` cells of a row to glyphs in `out` (room for `width`) and
// returns their number.  column_of[c] (room for width + 1) is the terminal
// column of cell c: the glyph's first column for every cell of a sequence,
// and for c = width the column after the last glyph.  A sequence must lie
// wholly inside the row and be valid (no overlong form, no surrogate, no
// character beyond U+10FFFF, a character the terminal shows with a width of
// one or two columns); otherwise each of its bytes is a code page 437 glyph.
int utf8_view_row(const uint8_t* chars, const uint8_t* attrs, int width, view_glyph* out,
                  int* column_of);

// 1 when the view is asked for (NEB_UTF8=1) and the terminal takes UTF-8.
int utf8_view_wanted();

}  // namespace platform
