// The screen's size in the configuration: which records take a larger screen
// and how their window, home line and scroll window follow; the redraw after
// a resize with the current line kept on the screen and the message line's
// text kept on the new last row.
#include <gtest/gtest.h>

#include "config/record/record.h"
#include "editor/output/output.h"
#include "editor/screen/screen_size.h"
#include "editor/screen/window.h"
#include "tests/unit/screen/screen_fixture.h"

namespace {

using namespace screen_test;

struct record_case {
  const char* name;
  int lines, cols, window, home, scroll;  // the record before
  int rows, columns;                      // the screen's new size
  int want_lines, want_cols, want_window, want_home, want_scroll;
};

TEST_F(ScreenTest, TheRecordTakesTheScreensSize) {
  const record_case cases[] = {
      {"the built-in record at 80x25", 25, 80, 25, 16, 0, 25, 80, 25, 80, 25, 16, 0},
      {"40 rows: home line in proportion", 25, 80, 25, 16, 0, 40, 80, 40, 80, 40, 26, 0},
      {"132 columns", 25, 80, 25, 16, 0, 25, 132, 25, 132, 25, 16, 0},
      {"a scroll window grows with the window", 25, 80, 25, 13, 8, 50, 120, 50, 120, 50, 26, 16},
      {"a virtual window stays", 25, 80, 20, 11, 0, 40, 80, 40, 80, 20, 11, 0},
      {"a record for a 24-line terminal keeps its size", 24, 80, 24, 13, 0, 40, 100, 24, 80, 24,
       13, 0},
      {"80x24: the window one row shorter", 25, 80, 25, 16, 0, 24, 80, 24, 80, 24, 15, 0},
      {"the 11 rows of a 40x12 terminal", 25, 80, 25, 16, 0, 11, 80, 11, 80, 11, 7, 0},
      {"a scroll window shrinks with the window", 25, 80, 25, 13, 8, 11, 80, 11, 80, 11, 6, 4},
  };
  for (const record_case& c : cases) {
    edit_fixture::start_editor(60000);
    config::cfg_screen_lines = int16_t(c.lines);
    config::cfg_screen_cols = int16_t(c.cols);
    config::cfg_window_lines = int16_t(c.window);
    config::cfg_home_line = int16_t(c.home);
    config::cfg_scroll_window = int16_t(c.scroll);
    platform::set_screen_size(c.rows, c.columns);
    screen::take_screen_size();
    EXPECT_EQ(config::cfg_screen_lines, c.want_lines) << c.name;
    EXPECT_EQ(config::cfg_screen_cols, c.want_cols) << c.name;
    EXPECT_EQ(config::cfg_window_lines, c.want_window) << c.name;
    EXPECT_EQ(config::cfg_home_line, c.want_home) << c.name;
    EXPECT_EQ(config::cfg_scroll_window, c.want_scroll) << c.name;
  }
}

// 120x40 to 80x25, to the 11 rows of a 40x12 terminal, 80x24 and back: the
// window fills the new screen with the current line on it, the home line is
// in the same proportion each time (no rounding adds up on the way), and a
// message stays on the message line, now the last row.
TEST_F(ScreenTest, AResizeRedrawsTheWindowAtTheNewSize) {
  platform::set_screen_size(40, 120);
  screen::take_screen_size();
  load_numbered(100);
  go_to_line(60);
  screen::set_home_line(config::cfg_home_line);
  screen::redraw_window();
  screen::set_window_shown(true);
  screen::show_message("a message");
  ASSERT_EQ(screen_row(26), "line 0060");
  ASSERT_EQ(screen_row(40), "a message");

  const struct {
    int rows, columns, home;
  } sizes[] = {{25, 80, 16}, {11, 80, 7}, {24, 80, 16}, {40, 120, 26}, {11, 80, 7}, {40, 120, 26}};
  for (const auto& size : sizes) {
    platform::set_screen_size(size.rows, size.columns);
    screen::follow_screen_size();
    EXPECT_EQ(config::cfg_screen_lines, size.rows);
    EXPECT_EQ(config::cfg_window_lines, size.rows);
    EXPECT_EQ(screen::home_line(), size.home);
    EXPECT_EQ(screen_row(size.home), "line 0060") << size.rows;
    EXPECT_EQ(screen_row(1), numbered(60 - size.home + 1)) << size.rows;
    EXPECT_EQ(screen_row(size.rows), "a message") << size.rows;
    EXPECT_EQ(screen_cursor(), (cursor_at{1, size.home})) << size.rows;
  }
  screen::set_window_shown(false);
}

// The bottom row goes to the new last row only while it holds the message:
// once a redraw of the whole window (as when the help screens end) has drawn
// the text over it, the new last row shows its own line.
TEST_F(ScreenTest, OnlyAMessageStillShownIsCarriedToTheNewLastRow) {
  const struct {
    const char* name;
    bool redrawn_after;
    const char* want_last_row;
  } cases[] = {
      {"the message still shown", false, "a message"},
      {"the window redrawn over it", true, "line 0025"},
  };
  for (const auto& c : cases) {
    edit_fixture::start_editor(60000);
    platform::set_screen_size(40, 120);
    screen::take_screen_size();
    load_numbered(100);
    screen::set_home_line(config::cfg_home_line);
    screen::redraw_window();
    screen::set_window_shown(true);
    screen::show_message("a message");
    if (c.redrawn_after) screen::redraw_window();
    ASSERT_EQ(screen_row(40), c.redrawn_after ? "line 0040" : "a message") << c.name;
    platform::set_screen_size(25, 80);
    screen::follow_screen_size();
    EXPECT_EQ(screen_row(1), "line 0001") << c.name;
    EXPECT_EQ(screen_row(25), c.want_last_row) << c.name;
    screen::set_window_shown(false);
  }
}

// Cells the screen had not shown before a larger size come up blank, below
// the old rows as well as right of the old columns, whatever they held.
TEST_F(ScreenTest, ALargerScreenShowsOnlyBlanksInItsNewCells) {
  for (int grow = 0; grow < 2; ++grow) {
    platform::set_screen_size(40, 100);
    platform::bios_set_cursor(0, 30, 10);
    platform::bios_write_char_attr(0, 'x', 0x70, 1);
    // Back to the PC's screen either way a session can go there.
    if (grow == 0)
      platform::set_screen_size(25, 80);
    else
      platform::reset_screen();
    platform::set_screen_size(40, 100);
    for (int r : {24, 30, 38})
      for (int c : {0, 10, 79, 90}) {
        EXPECT_EQ(platform::screen_char(r, c), ' ') << "row " << r << " column " << c;
        EXPECT_EQ(platform::screen_attr(r, c), 0x07) << "row " << r << " column " << c;
      }
    platform::set_screen_size(25, 80);
  }
}

}  // namespace
