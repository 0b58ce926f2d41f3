// The PC screen driver: each code's effect on the emulated cells, the
// attribute and the cursor.
#include <initializer_list>

#include "screen_fixture.h"

namespace screen_test {
namespace {

using PcDriverTest = ScreenTest;

// Takes ints so that the tables can mix codes, letters and sums such as 32 + r in one list without
// a narrowing error; each value is cut to a byte on its way to the driver.
void send(std::initializer_list<int> bytes) {
  for (int b : bytes) screen::pc_screen_put(uint8_t(b));
}

// Row r (0-based) holds the letter 'a' + r in every column.
void fill_rows() {
  for (int r = 0; r < 25; ++r) {
    // Code 18 takes a row byte and a column byte, each 32 above the 0-based value. Every row has
    // to be addressed afresh: after column 79 the cursor stands at 80, where further characters
    // are dropped rather than wrapped to the next row.
    send({18, 32 + r, 32});
    for (int c = 0; c < 80; ++c) screen::pc_screen_put(uint8_t('a' + r));
  }
}

struct cell_check {
  int row, col;  // 0-based
  char ch;
};

struct code_case {
  const char* what;
  int start_row, start_col;  // 0-based cursor before the code
  std::initializer_list<int> bytes;
  // The column can be 80, one past the last, after a character was written in column 79.
  int row, col;              // cursor afterwards
  // A sample of cells, read against the fill of fill_rows: row 5 holds 'f' and row 24 'y', so a
  // letter one row away from its own shows a shift. An empty list checks the cursor alone.
  std::initializer_list<cell_check> cells;
};

TEST_F(PcDriverTest, CodesActOnCellsAndCursor) {
  const code_case cases[] = {
      {"1 erases to the end of the row", 5, 10, {1}, 5, 10,
       {{5, 9, 'f'}, {5, 10, ' '}, {5, 79, ' '}, {6, 0, 'g'}}},
      {"2 erases to the end of the screen", 5, 10, {2}, 5, 10,
       {{5, 9, 'f'}, {5, 10, ' '}, {6, 0, ' '}, {24, 79, ' '}, {4, 79, 'e'}}},
      {"3 opens a line at the cursor row", 5, 10, {3}, 5, 0,
       {{4, 0, 'e'}, {5, 0, ' '}, {5, 79, ' '}, {6, 0, 'f'}, {24, 0, 'x'}}},
      {"3 on the last row erases it", 24, 10, {3}, 24, 0,
       {{23, 0, 'x'}, {24, 0, ' '}, {24, 79, ' '}}},
      {"6 deletes the cursor row", 5, 10, {6}, 5, 0,
       {{4, 0, 'e'}, {5, 0, 'g'}, {23, 0, 'y'}, {24, 0, ' '}}},
      {"7 rings the bell and writes nothing", 5, 10, {7}, 5, 10, {{5, 10, 'f'}}},
      {"8 moves left", 5, 10, {8}, 5, 9, {{5, 9, 'f'}}},
      {"8 stops at column 0", 5, 0, {8}, 5, 0, {{5, 0, 'f'}}},
      {"9 is one space", 5, 10, {9}, 5, 11, {{5, 10, ' '}, {5, 11, 'f'}}},
      {"10 moves down", 5, 10, {10}, 6, 10, {{6, 10, 'g'}}},
      {"10 on the last row scrolls the screen", 24, 10, {10}, 24, 10,
       {{0, 0, 'b'}, {23, 0, 'y'}, {24, 0, ' '}}},
      {"13 erases the rest and returns", 5, 10, {13}, 5, 0,
       {{5, 0, 'f'}, {5, 9, 'f'}, {5, 10, ' '}, {5, 79, ' '}}},
      {"13 at the last column erases nothing", 5, 79, {13}, 5, 0, {{5, 79, 'f'}}},
      {"13 beyond the last column erases nothing", 5, 79, {'Z', 13}, 5, 0, {{5, 79, 'Z'}}},
      {"18 addresses row then column", 5, 10, {18, 32 + 3, 32 + 70}, 3, 70, {{3, 70, 'd'}}},
      {"18 clamps beyond the screen", 5, 10, {18, 250, 250}, 24, 79, {}},
      {"a character advances the cursor", 5, 10, {'Q'}, 5, 11, {{5, 10, 'Q'}}},
      {"0, 21 and 31 are characters", 5, 10, {0, 21, 31}, 5, 13,
       {{5, 10, 0}, {5, 11, 21}, {5, 12, 31}}},
      {"the last column is written, the next byte dropped", 5, 79, {'x', 'y'}, 5, 80,
       {{5, 79, 'x'}, {6, 0, 'g'}}},
      {"erasing beyond the last column erases nothing", 5, 79, {'x', 1}, 5, 80, {{5, 79, 'x'}}},
  };
  for (const code_case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::reset_screen();
    screen::reset_pc_driver();
    fill_rows();
    // The start is reached with code 18 as well, so 5, 10 goes out as 18, 37, 42. It clamps to
    // column 79, which is why the cases beyond the last column first send a character there.
    send({18, 32 + c.start_row, 32 + c.start_col});
    send(c.bytes);
    uint8_t row = 0, col = 0;
    platform::screen_cursor(row, col);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(col, c.col);
    for (const cell_check& k : c.cells)
      EXPECT_EQ(char(platform::screen_char(k.row, k.col)), k.ch) << "cell " << k.row << "," << k.col;
  }
}

struct attribute_case {
  // Empty means the attribute after a reset, 0x07. Code 17 adds the blink bit 0x80 and code 11 the
  // intensity bit 0x08, so {17, 11} starts from 0x8F; code 4 then changes the colour bits alone
  // and gives 0x89.
  std::initializer_list<int> before;  // codes that set the starting attribute
  int code;
  uint8_t expected;
};

TEST_F(PcDriverTest, AttributeCodesKeepBlinkAndIntensity) {
  const attribute_case cases[] = {
      {{}, 4, 0x01},        {{17, 11}, 4, 0x89},   {{17, 11}, 5, 0x8F},
      {{16, 17, 11}, 14, 0x8F}, {{17}, 14, 0x87},  {{}, 16, 0x70},
      {{17, 11}, 16, 0xF8}, {{}, 11, 0x0F},        {{11}, 12, 0x07},
      {{17}, 15, 0x07},     {{}, 17, 0x87},        {{16}, 1, 0x70},
  };
  for (const attribute_case& c : cases) {
    // Brings the attribute back to 0x07, so no case inherits the codes of the one before.
    screen::reset_pc_driver();
    send(c.before);
    send({c.code});
    EXPECT_EQ(screen::pc_driver_attribute(), c.expected) << "code " << c.code;
  }
}

TEST_F(PcDriverTest, CharactersAndErasedCellsTakeTheCurrentAttribute) {
  fill_rows();
  // Reverse "Er" at the top left, then a normal 'x' in column 2; the second 18 goes to row 1,
  // column 5, where code 1 erases in reverse.
  send({18, 32, 32, 16, 'E', 'r', 14, 'x', 18, 33, 32 + 5, 16, 1});
  EXPECT_EQ(platform::screen_attr(0, 0), 0x70);
  EXPECT_EQ(platform::screen_attr(0, 1), 0x70);
  EXPECT_EQ(platform::screen_attr(0, 2), 0x07);
  // Left of the erased part, so it keeps the attribute of the fill.
  EXPECT_EQ(platform::screen_attr(1, 4), 0x07);
  EXPECT_EQ(platform::screen_attr(1, 5), 0x70);  // the erased rest of row 1
  EXPECT_EQ(platform::screen_attr(1, 79), 0x70);
}

TEST_F(PcDriverTest, StartsFromTheBiosCursorAndSetsTheCursorShapes) {
  // Set through the BIOS and not by code 18, so 'Q' lands on row 3, column 4 only if the driver
  // takes its position from there.
  platform::bios_set_cursor(0, 3, 4);
  screen::reset_pc_driver();
  screen::pc_screen_put('Q');
  EXPECT_EQ(platform::screen_char(3, 4), 'Q');

  uint8_t start = 0, end = 0;
  send({19});
  platform::screen_cursor_shape(start, end);
  EXPECT_EQ(start, 3);  // colour adapter: insert shape 3 to 7
  EXPECT_EQ(end, 7);
  send({20});
  platform::screen_cursor_shape(start, end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);
}

// Characters of UTF-8 text go to one cell each (two for a wide one) and
// move the cursor by their columns; a wide one that does not fit in the
// last column leaves it blank, and inside a cursor address the bytes are
// the address's.
TEST_F(PcDriverTest, CharactersOfUtf8Text) {
  const uint8_t e_acute[] = {0xC3, 0xA9}, sun[] = {0xE6, 0x97, 0xA5};
  send({18, 32, 32});
  screen::pc_screen_put_utf8(e_acute, 2, 1);
  screen::pc_screen_put_utf8(sun, 3, 2);
  screen::pc_screen_put('x');
  EXPECT_EQ(screen_cursor(), (cursor_at{5, 1}));
  EXPECT_EQ(platform::screen_row_text(0).substr(0, 6), "\xC3\xA9\xE6\x97\xA5x");
  send({18, 33, 32 + 79});
  screen::pc_screen_put_utf8(sun, 3, 2);
  EXPECT_EQ(platform::screen_glyph(1, 79), 0u);
  EXPECT_EQ(platform::screen_char(1, 79), ' ');
  EXPECT_EQ(screen_cursor(), (cursor_at{81, 2}));
  // The row byte and the column byte of an address, whatever they are.
  const uint8_t address[] = {32 + 3, 32 + 4};
  send({18});
  screen::pc_screen_put_utf8(address, 2, 1);
  EXPECT_EQ(screen_cursor(), (cursor_at{5, 4}));
}

}  // namespace
}  // namespace screen_test
