// The emulated PC screen: the BIOS video services as calls and their effect
// on cells, attributes and the cursor, and the screen dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "tests/unit/platform/support.h"

namespace {

using namespace platform;

// Every cell gets a character telling its row ('a' + row) and an attribute
// telling its column, so that moved cells show where they came from.
void fill_pattern() {
  // Starting from a reset keeps anything an earlier case left, such as a cursor beyond the screen,
  // out of the pattern.
  reset_screen();
  for (int r = 0; r < screen_rows; ++r)
    for (int c = 0; c < screen_columns; ++c) {
      // A write leaves the cursor where it was, so the cursor has to be set again for each cell.
      bios_set_cursor(0, r, c);
      // Row 0 holds 'a' and row 24 holds 'y'; attributes run from 0 to 79. A cell that reads 'e'
      // with attribute 10 therefore started at row 4, column 10.
      bios_write_char_attr(0, 'a' + r, c, 1);
    }
  // Cases that never move the cursor expect it at 0, 0 afterwards.
  bios_set_cursor(0, 0, 0);
}

// One cell expected after a call. A case lists cells just outside the touched area too, so that a
// call reaching too far is caught.
struct cell_check {
  int row, col;
  char ch;
  int attr;
};

// One call made on the pattern of fill_pattern, with the cells and the cursor it must leave. An
// empty cell list checks the cursor alone.
struct bios_case {
  const char* name;
  std::function<void()> call;
  std::vector<cell_check> cells;
  int cursor_row, cursor_col;  // expected afterwards
};

TEST(BiosVideo, CallsAndTheirEffects) {
  // Expected cells follow from the pattern. Scrolling rows 3 to 5, columns 10 to 20, up by one
  // brings the 'e' of row 4 to row 3 and the 'f' of row 5 to row 4. Row 5 turns blank with the
  // attribute given in the call, while columns 9 and 21 keep their 'd'.
  const std::vector<bios_case> cases = {
      {"write 3 at the cursor, cursor stays",
       [] { bios_set_cursor(0, 2, 5); bios_write_char_attr(0, 'X', 0x70, 3); },
       {{2, 4, 'c', 4}, {2, 5, 'X', 0x70}, {2, 7, 'X', 0x70}, {2, 8, 'c', 8}}, 2, 5},
      {"write runs on into the next row",
       [] { bios_set_cursor(0, 0, 78); bios_write_char_attr(0, 'W', 0x0F, 4); },
       {{0, 78, 'W', 0x0F}, {0, 79, 'W', 0x0F}, {1, 0, 'W', 0x0F}, {1, 1, 'W', 0x0F}, {1, 2, 'b', 2}},
       0, 78},
      {"write stops at the end of the screen",
       [] { bios_set_cursor(0, 24, 79); bios_write_char_attr(0, 'E', 7, 500); },
       {{24, 78, 'y', 78}, {24, 79, 'E', 7}, {0, 0, 'a', 0}}, 24, 79},
      {"write with the cursor beyond the screen changes nothing",
       [] { bios_set_cursor(0, 25, 0); bios_write_char_attr(0, 'E', 7, 5); },
       {{24, 0, 'y', 0}}, 25, 0},
      {"cursor one column beyond the last",
       [] { bios_set_cursor(0, 24, 80); },
       {}, 24, 80},
      {"scroll a window up by one",
       [] { bios_scroll_up(1, 0x1E, 3, 10, 5, 20); },
       {{3, 10, 'e', 10}, {4, 20, 'f', 20}, {5, 10, ' ', 0x1E}, {5, 20, ' ', 0x1E},
        {3, 9, 'd', 9}, {3, 21, 'd', 21}, {6, 10, 'g', 10}, {2, 10, 'c', 10}}, 0, 0},
      {"scroll a window up by two",
       [] { bios_scroll_up(2, 7, 0, 0, 24, 79); },
       {{0, 0, 'c', 0}, {22, 79, 'y', 79}, {23, 0, ' ', 7}, {24, 79, ' ', 7}}, 0, 0},
      {"scroll up by 0 blanks the window",
       [] { bios_scroll_up(0, 0x07, 7, 0, 7, 79); },
       {{7, 0, ' ', 7}, {7, 79, ' ', 7}, {6, 0, 'g', 0}, {8, 0, 'i', 0}}, 0, 0},
      {"scroll up by the window height or more blanks it",
       [] { bios_scroll_up(9, 0x70, 10, 0, 12, 5); },
       {{10, 0, ' ', 0x70}, {12, 5, ' ', 0x70}, {12, 6, 'm', 6}, {13, 0, 'n', 0}}, 0, 0},
      {"scroll a window down by one",
       [] { bios_scroll_down(1, 0x17, 3, 0, 5, 79); },
       {{3, 0, ' ', 0x17}, {3, 79, ' ', 0x17}, {4, 0, 'd', 0}, {5, 79, 'e', 79}, {6, 0, 'g', 0},
        {2, 0, 'c', 0}}, 0, 0},
      {"scroll down by three in columns 2 to 4",
       [] { bios_scroll_down(3, 7, 20, 2, 24, 4); },
       {{20, 2, ' ', 7}, {22, 4, ' ', 7}, {23, 2, 'u', 2}, {24, 4, 'v', 4}, {24, 5, 'y', 5},
        {20, 1, 'u', 1}}, 0, 0},
      {"scroll down by 0 blanks the window",
       [] { bios_scroll_down(0, 0x01, 24, 70, 24, 79); },
       {{24, 70, ' ', 1}, {24, 79, ' ', 1}, {24, 69, 'y', 69}}, 0, 0},
      {"a window beyond the screen is clipped",
       [] { bios_scroll_up(1, 7, 23, 78, 200, 200); },
       {{23, 78, 'y', 78}, {23, 79, 'y', 79}, {24, 78, ' ', 7}, {24, 79, ' ', 7}, {23, 77, 'x', 77}},
       0, 0},
  };
  for (const bios_case& c : cases) {
    // Each case gets a fresh pattern, so the order of the cases doesn't matter.
    fill_pattern();
    c.call();
    for (const cell_check& check : c.cells) {
      // The cast keeps a byte above 127 from comparing as negative where char is signed.
      EXPECT_EQ(screen_char(check.row, check.col), uint8_t(check.ch))
          << c.name << " at " << check.row << "," << check.col;
      EXPECT_EQ(screen_attr(check.row, check.col), check.attr)
          << c.name << " at " << check.row << "," << check.col;
    }
    uint8_t row, col;
    bios_read_cursor(0, row, col);
    EXPECT_EQ(row, c.cursor_row) << c.name;
    EXPECT_EQ(col, c.cursor_col) << c.name;
  }
}

TEST(BiosVideo, ModeEquipmentCursorShapeAndReset) {
  reset_screen();
  video_mode_info mode = bios_read_video_mode();
  EXPECT_EQ(mode.mode, 3);
  EXPECT_EQ(mode.columns, 80);
  EXPECT_EQ(mode.page, 0);
  // Bits 4 and 5 not both set: a colour display.
  EXPECT_EQ(bios_equipment_word() & 0x30, 0x20);
  uint8_t start, end;
  screen_cursor_shape(start, end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);
  // Only the first value differs from the 6 and 7 found after a reset, so the last check of this
  // test needs to look at that one alone.
  bios_set_cursor_shape(3, 7);
  screen_cursor_shape(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 7);

  // The cursor, cells, attributes and both counters are all changed here, so that the reset below
  // has something to undo.
  bios_set_cursor(0, 4, 9);
  bios_write_char_attr(0, 'q', 0x70, 2);
  bios_scroll_up(2, 7, 0, 0, 24, 79);
  // The counters count cells and rows, not calls: one write of 2 cells and one scroll by 2 give 2
  // each. The rows blanked by the scroll don't count as written cells.
  EXPECT_EQ(screen_cells_written(), 2u);
  EXPECT_EQ(screen_rows_scrolled(), 2u);
  reset_screen();
  EXPECT_EQ(screen_cells_written(), 0u);
  EXPECT_EQ(screen_rows_scrolled(), 0u);
  for (int r = 0; r < screen_rows; ++r) {
    // The row text comes at full width, trailing blanks included.
    EXPECT_EQ(screen_row_text(r), std::string(80, ' '));
    // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
    for (int c = 0; c < screen_columns; ++c) ASSERT_EQ(screen_attr(r, c), 7);
  }
  uint8_t row, col;
  screen_cursor(row, col);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
  screen_cursor_shape(start, end);
  EXPECT_EQ(start, 6);
}

// Writes text one cell at a time and leaves the cursor on the last character, not after it.
// Callers that care about the cursor set it afterwards.
void put_text(int row, int col, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    bios_set_cursor(0, row, col + i);
    bios_write_char_attr(0, text[i], 7, 1);
  }
}

// The dump: 25 rows of raw bytes without trailing blanks, then the 1-based
// cursor; rewritten each time a key is awaited.
TEST(ScreenDump, FormatAndRewriteWhenAKeyIsAwaited) {
  platform_test::scratch_dir dir;
  std::string dump = dir.at("screen");
  setenv("NEB_SCREEN_DUMP", dump.c_str(), 1);
  reset_platform_state();
  put_text(0, 0, "first  ");
  // Bytes above 127 and control bytes must reach the dump unchanged.
  put_text(2, 3, std::string("\xe9t\xe9 \x01", 5));
  // The nine characters fill columns 70 to 78. The two blanks inside them stay in the dump; the
  // one in column 79 is dropped.
  put_text(24, 70, "last  row");
  // Column 80 is one beyond the last and must be dumped as it stands, as 81 when counted from 1.
  bios_set_cursor(0, 24, 80);
  std::string expected = "first\n\n   \xe9t\xe9 \x01\n";
  // Rows 3 to 23 are empty, but each still gives its line end.
  for (int r = 3; r < 24; ++r) expected += "\n";
  expected += std::string(70, ' ') + "last  row\ncursor 25 81\n";
  EXPECT_EQ(screen_dump_text(), expected);

  platform_test::key_pipe keys("xy", true, 0);
  EXPECT_EQ(read_key(), 'x');
  EXPECT_EQ(platform_test::read_file(dump), expected);
  // The screen changes between the two keys, so a dump written only once would fail the check
  // below.
  put_text(1, 0, "more");
  EXPECT_EQ(read_key(), 'y');
  // Only the first rows are compared, because put_text moved the cursor and so changed the last
  // line of the dump too.
  EXPECT_NE(platform_test::read_file(dump).find("first\nmore\n"), std::string::npos);
  // Later tests in this process must not dump into the scratch directory, which is removed when
  // this test ends.
  unsetenv("NEB_SCREEN_DUMP");
}

// Console output of a program that shows the screen lands on it at the
// cursor, teletype fashion.
TEST(Console, WritesOnTheEmulatedScreen) {
  reset_platform_state();
  screen_in_use = 1;
  // Starting on row 23 makes the second line feed go past row 24 and scroll. "NEB requires" then
  // moves up to row 22 and "DOS" to row 23. On row 24 the backspace returns to column 0, where 'y'
  // replaces 'x' and leaves the cursor in column 1.
  bios_set_cursor(0, 23, 0);
  console_write("NEB requires\r\nDOS\r\nx\by");
  screen_in_use = 0;
  EXPECT_EQ(screen_row_text(22).substr(0, 12), "NEB requires");
  EXPECT_EQ(screen_row_text(23).substr(0, 3), "DOS");
  EXPECT_EQ(screen_row_text(24).substr(0, 2), "y ");
  uint8_t row, col;
  screen_cursor(row, col);
  EXPECT_EQ(row, 24);
  EXPECT_EQ(col, 1);
}

}  // namespace

namespace {

// Cells of UTF-8 text: a character in one cell, a wide one in two; a half
// whose other half was written over shows a blank, never half a character.
TEST(Utf8Cells, CharactersHalvesAndWhatIsWrittenOverThem) {
  // The writes of one case, all on row 0, and what the row must hold then. A glyph of 0 marks a
  // cell holding a plain byte, while a half that lost its partner reads as U' '.
  struct cells_case {
    const char* name;
    std::function<void()> writes;
    std::string row;  // screen_row_text, trailing blanks removed
    std::vector<char32_t> glyphs;  // screen_glyph of the first cells
  };
  // Puts one UTF-8 character at the given column; `columns` is the number of cells it takes, 1 or
  // 2.
  auto put = [](int col, const char* bytes, int columns) {
    bios_set_cursor(0, 0, uint8_t(col));
    screen_write_utf8(reinterpret_cast<const uint8_t*>(bytes), int(std::strlen(bytes)), 0x07,
                      columns);
  };
  auto byte = [](int col, char ch) {
    bios_set_cursor(0, 0, uint8_t(col));
    bios_write_char_attr(0, uint8_t(ch), 0x07, 1);
  };
  // The calls hold `put` and `byte` by reference, so they must run while both are in scope, as
  // they do in the loop below.
  const std::vector<cells_case> cases = {
      {"one-column character", [&] { put(0, "\xC3\xA9", 1); byte(1, 'x'); },
       "\xC3\xA9x", {U'\u00E9', 0}},
      {"wide character in two cells", [&] { put(0, "\xE6\x97\xA5", 2); byte(2, 'x'); },
       "\xE6\x97\xA5x", {U'\u65E5', right_half, 0}},
      {"right half written over", [&] { put(0, "\xE6\x97\xA5", 2); byte(1, 'x'); },
       " x", {U' ', 0}},
      {"left half written over", [&] { put(0, "\xE6\x97\xA5", 2); byte(0, 'x'); },
       "x", {0, U' '}},
      {"a wide one's right half taken by another", [&] {
         put(0, "\xE6\x97\xA5", 2);
         // The first character fills cells 0 and 1, and this one takes cells 1 and 2. Cell 0 has
         // lost its right half and must turn blank.
         put(1, "\xE8\xAA\x9E", 2);
       },
       " \xE8\xAA\x9E", {U' ', U'\u8A9E', right_half}},
      {"four bytes", [&] { put(0, "\xF0\x9F\x98\x80", 2); }, "\xF0\x9F\x98\x80",
       {U'\U0001F600', right_half}},
  };
  for (const cells_case& c : cases) {
    reset_screen();
    c.writes();
    std::string row = screen_row_text(0);
    // On a row of blanks only, the search gives npos; adding 1 wraps to 0 and the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, c.row) << c.name;
    for (size_t i = 0; i < c.glyphs.size(); ++i)
      EXPECT_EQ(screen_glyph(0, int(i)), c.glyphs[i]) << c.name << " cell " << i;
  }
  // A blank screen holds no character of UTF-8 text, and a scroll moves
  // them with their cells.
  reset_screen();
  put(3, "\xC3\xBC", 1);
  // Row 0 moves to row 1, and the blank row that comes in must not keep the old character in
  // column 3.
  bios_scroll_down(1, 0x07, 0, 0, 24, 79);
  EXPECT_EQ(screen_glyph(0, 3), 0u);
  EXPECT_EQ(screen_glyph(1, 3), U'\u00FC');
  reset_screen();
}

}  // namespace
