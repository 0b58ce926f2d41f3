// The line drawer: the display form of characters, the 240-column image and
// the sideways window.
#include "screen_fixture.h"

namespace screen_test {
namespace {

using DrawTest = ScreenTest;

struct form_case {
  const char* what;
  std::string line;
  int tab_width;
  std::string shown;
};

TEST_F(DrawTest, DisplayForms) {
  const form_case cases[] = {
      {"a tab in column 1 fills to column 8", "\tx", 8, "        x"},
      {"a tab with width 0 is ^I", "\tx", 0, "^Ix"},
      {"a tab goes to the next stop", "ab\tx", 4, "ab  x"},
      {"a tab on a stop still takes a column", "abcd\tx", 4, "abcd    x"},
      {"control characters take a caret", "\x01z\x1f", 8, "^Az^_"},
      {"bytes above 127 are themselves", "\xc4\xb3", 8, "\xc4\xb3"},
      {"a caret before the last column leaves its letter out",
       std::string(78, 'a') + "\x02" "b", 8, std::string(78, 'a') + "^b"},
      {"a tab wider than the image stops at its end", "\tx", 1000, ""},
  };
  for (const form_case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    config::cfg_tab_width = int16_t(c.tab_width);
    store_lines({c.line});
    screen::redraw_window();
    EXPECT_EQ(screen_row(1), c.shown);
  }
}

// Text column c (1-based) holds the last digit of c, so a row shows which
// columns it took.
std::string ruler(int length) {
  std::string text;
  for (int c = 1; c <= length; ++c) text += char('0' + c % 10);
  return text;
}

TEST_F(DrawTest, LongLineAndTheSidewaysShift) {
  std::string line = ruler(300);
  store_lines({line, "short"});
  screen::redraw_window();
  EXPECT_EQ(screen_row(1), line.substr(0, 80));
  EXPECT_EQ(screen_row(2), "short");

  struct {
    int column;  // of the cursor, in the text
    int left_column, screen_col;
  } steps[] = {
      {81, 17, 65},    // one past the screen: a 16-column shift
      {80, 17, 64},
      {17, 17, 1},
      {16, 1, 16},     // back again
      {240, 161, 80},
      {241, 177, 65},  // beyond the image: nothing after column 240 is shown
  };
  for (const auto& s : steps) {
    buffer::set_cursor(buffer::buffer_state.cur_line, uint16_t(buffer::buffer_state.line_index[1] + s.column));
    screen::place_cursor();
    EXPECT_EQ(screen::left_column(), s.left_column) << "column " << s.column;
    EXPECT_EQ(screen_cursor(), (cursor_at{s.screen_col, 1})) << "column " << s.column;
    int shown = s.left_column + 79 > 240 ? 240 - s.left_column + 1 : 80;
    EXPECT_EQ(screen_row(1), line.substr(s.left_column - 1, shown)) << "column " << s.column;
    EXPECT_EQ(screen_row(2), s.left_column > 5 ? "" : "short");
  }
}

TEST_F(DrawTest, RestOfALineFromTheCursor) {
  store_lines({"hello world", "next"});
  screen::redraw_window();
  // The line changed from column 7 on; only its rest is drawn again.
  uint16_t at = uint16_t(buffer::buffer_state.line_index[1] + 7);
  buffer::buffer_state.text_store[at] = 'W';
  screen::goto_xy(7, 1);
  uint32_t cells = platform::screen_cells_written();
  screen::redraw_line_rest(at);
  EXPECT_EQ(platform::screen_cells_written() - cells, 5u);
  EXPECT_EQ(screen_row(1), "hello World");
  EXPECT_EQ(screen::window.last_drawn_col, 11);

  // The rest never runs past the last screen column.
  store_lines({ruler(100)});
  screen::redraw_window();
  screen::goto_xy(75, 1);
  screen::redraw_line_rest(uint16_t(buffer::buffer_state.line_index[1] + 11));  // text column 11 on
  EXPECT_EQ(screen::window.last_drawn_col, 80);
  EXPECT_EQ(screen_row(1), ruler(74) + ruler(16).substr(10, 6));
  EXPECT_EQ(screen_row(2), "");
}

TEST_F(DrawTest, RestOfAShiftedLineKeepsItsTabStops) {
  // With the window shifted sideways the rest of a line starts on a screen
  // column that is not its text column; its tabs still stop where they do
  // when the whole line is drawn.
  for (int16_t tab : {12, 3, 8}) {
    SetUp();
    config::cfg_tab_width = tab;
    store_lines({std::string(90, 'a') + "\tX\tY"});
    buffer::set_cursor(buffer::buffer_state.cur_line, uint16_t(buffer::buffer_state.line_index[1] + 85));  // text column 85
    screen::redraw_window();
    ASSERT_GT(screen::left_column(), 1);
    std::string whole = screen_row(1);
    int16_t col = buffer::cursor_column();
    screen::goto_xy(col, 1);
    screen::erase_eol();
    screen::redraw_line_rest(buffer::buffer_state.cur_pos);
    EXPECT_EQ(screen_row(1), whole) << "tab width " << tab;
  }
}

TEST_F(DrawTest, LinesAreDrawnFromTheCursorRowAndErasedBehindTheirText) {
  load_numbered(5);
  for (int r = 1; r <= 25; ++r) {
    screen::goto_xy(1, int16_t(r));
    screen::write_string("##############");
  }
  screen::goto_xy(1, 3);
  screen::draw_lines(2, 10);  // asks for more lines than there are
  EXPECT_EQ(screen_row(2), "##############");
  EXPECT_EQ(screen_row(3), numbered(2));
  EXPECT_EQ(screen_row(6), numbered(5));
  EXPECT_EQ(screen_row(7), "##############");

  // Rows for lines above line 1 are left empty.
  screen::goto_xy(1, 15);
  screen::draw_lines(-1, 4);
  EXPECT_EQ(screen_row(15), "");
  EXPECT_EQ(screen_row(16), "");
  EXPECT_EQ(screen_row(17), numbered(1));
  EXPECT_EQ(screen_row(18), numbered(2));

  // Without an erase string the old text behind a line stays.
  config::cfg_erase_eol[0] = 0;
  screen::goto_xy(1, 10);
  screen::draw_lines(1, 1);
  EXPECT_EQ(screen_row(10), numbered(1) + "#####");
}

}  // namespace
}  // namespace screen_test
