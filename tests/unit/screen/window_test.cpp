// The window: placing a fresh window, following vertical moves with the
// least output, drawing lines and the bottom row.
#include <cstring>

#include "screen_fixture.h"
#include "tests/unit/buffer/window_check.h"

namespace screen_test {
namespace {

class WindowTest : public ScreenTest {
 protected:
  // Every window row shows the line it stands for, rows below a virtual
  // window and the message row are blank, and the cursor is on the current
  // line's character.
  void expect_window_shows_current_state() {
    // The message row is compared too, also right after a message.
    int shown = screen::output.message_shown;
    screen::set_message_shown(false);
    EXPECT_EQ(edit_fixture::window_problem(), "");
    screen::set_message_shown(shown);
    if (config::cfg_window_lines < 25) {
      EXPECT_EQ(screen_row(25), "");
    }
  }

  // A window consistent with line `line` standing on row `row`.
  void show_window_at(int line, int row) {
    go_to_line(line);
    screen::set_cur_line_row(int16_t(row));
    screen::clear_screen();
    screen::draw_lines(int16_t(line - row + 1), config::cfg_window_lines);
    screen::place_cursor();
    expect_window_shows_current_state();
  }
};

void set_ctl(uint8_t (&field)[config::ctl_size], const char* text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text, std::strlen(text));
}

struct place_case {
  int lines, window, home, line;
  int first, count, row;
};

TEST_F(WindowTest, PlaceWindow) {
  const place_case cases[] = {
      {100, 25, 16, 5, 1, 25, 5},      // the top of the buffer is in view
      {100, 25, 16, 16, 1, 25, 16},
      {100, 25, 16, 17, 2, 25, 16},    // the current line on the home row
      {100, 25, 16, 50, 35, 25, 16},
      {100, 25, 16, 92, 76, 25, 17},   // the end is in view: last line on the last row
      {100, 25, 16, 100, 76, 25, 25},
      {10, 25, 16, 10, 1, 10, 10},     // a buffer shorter than the window
      {20, 25, 5, 18, 1, 20, 18},
      {100, 20, 11, 50, 40, 20, 11},   // a virtual window
      {100, 25, 255, 50, 26, 25, 25},  // a home line beyond the window stays inside it
      {100, 25, 255, 10, 1, 25, 10},
      {100, 20, 255, 50, 31, 20, 20},
      {100, 25, 0, 50, 50, 25, 1},     // and a home line 0 means the top row
  };
  for (const place_case& c : cases) {
    load_numbered(c.lines);
    config::cfg_window_lines = int16_t(c.window);
    screen::set_home_line(int16_t(c.home));
    go_to_line(c.line);
    int16_t first = 0, count = 0;
    screen::place_window(first, count);
    EXPECT_EQ(first, c.first) << c.lines << " lines, line " << c.line << ", home " << c.home;
    EXPECT_EQ(count, c.count) << c.lines << " lines, line " << c.line;
    EXPECT_EQ(screen::cur_line_row(), c.row) << c.lines << " lines, line " << c.line;
  }
}

struct move_case {
  const char* what;
  int lines, window, home, scroll_window;
  const char* reverse_scroll;  // cfg_reverse_scroll
  const char* scroll_forward;  // cfg_scroll_forward
  int line, row;               // before the move
  int n;
  int new_row;
  int lines_drawn;   // "line 0042" is 9 cells
  int rows_scrolled;
};

const char* const rev = "\x03";
const char* const fwd = "\x0a";

TEST_F(WindowTest, FollowVerticalMove) {
  const move_case cases[] = {
      // Up.
      {"up above the window redraws", 100, 25, 16, 0, rev, fwd, 50, 3, -5, 16, 25, 0},
      {"up towards line 1 on the top row moves the cursor", 100, 25, 16, 0, rev, fwd, 12, 12, -2, 10, 0, 0},
      {"up to a line 1 not yet shown clears and draws from line 1", 100, 25, 16, 0, rev, fwd, 20, 18, -5, 15, 25, 0},
      {"up inside the scroll zone moves the cursor", 100, 25, 16, 0, rev, fwd, 50, 20, -3, 17, 0, 0},
      {"up one line on the home row scrolls one line", 100, 25, 16, 0, rev, fwd, 50, 16, -1, 16, 1, 1},
      {"up across the home row scrolls the difference", 100, 25, 16, 0, rev, fwd, 50, 18, -4, 16, 2, 2},
      {"up with a scroll window scrolls at its top", 100, 25, 16, 3, rev, fwd, 50, 14, -3, 13, 2, 2},
      {"up to line 1 not on the top row after the scroll window shrank", 100, 25, 16, 0, rev, fwd, 15, 11, -5, 10, 25, 0},
      {"up without reverse scroll redraws", 100, 25, 16, 0, "", fwd, 50, 16, -1, 16, 25, 0},
      // Down.
      {"down a window or more redraws on the home row", 100, 25, 16, 0, rev, fwd, 10, 10, 30, 16, 25, 0},
      {"down past the bottom from above the zone redraws", 100, 25, 16, 3, rev, fwd, 30, 15, 11, 16, 25, 0},
      {"down inside the zone moves the cursor", 100, 25, 16, 3, rev, fwd, 30, 14, 3, 17, 0, 0},
      {"down into the zone below home moves the cursor", 100, 25, 16, 3, rev, fwd, 30, 16, 2, 18, 0, 0},
      {"down beyond the zone redraws", 100, 25, 16, 3, rev, fwd, 30, 14, 8, 16, 25, 0},
      {"down in a short buffer moves the cursor", 10, 25, 16, 0, rev, fwd, 1, 1, 9, 10, 0, 0},
      {"down below home in a short buffer moves the cursor", 20, 25, 5, 0, rev, fwd, 17, 17, 3, 20, 0, 0},
      {"down one line with the end in view moves the cursor", 100, 25, 16, 0, rev, fwd, 91, 16, 1, 17, 0, 0},
      {"down several lines to the end redraws the end", 100, 25, 16, 0, rev, fwd, 88, 16, 8, 21, 25, 0},
      {"down to an end not yet on the last row draws the end", 26, 25, 16, 0, rev, fwd, 19, 19, 6, 24, 25, 0},
      {"down one line on the home row scrolls one line", 100, 25, 16, 0, rev, fwd, 50, 16, 1, 16, 1, 1},
      {"down five lines scrolls five", 100, 25, 16, 0, rev, fwd, 50, 16, 5, 16, 5, 5},
      {"down without reverse scroll leaves the zone below home unused", 100, 25, 16, 3, "", fwd, 30, 16, 2, 16, 2, 2},
      {"down without forward scroll redraws", 100, 25, 16, 0, rev, "", 50, 16, 1, 16, 25, 0},
      {"down to the last line puts it on the last row", 100, 25, 16, 0, rev, fwd, 50, 16, 50, 25, 25, 0},
      // A home line beyond the window (a configuration can ask for 255).
      {"home beyond the window: redraw keeps the line on screen", 100, 25, 255, 0, rev, fwd, 10, 10, 30, 25, 25, 0},
      {"home beyond the window: down scrolls on the last row", 100, 25, 255, 0, rev, fwd, 50, 25, 1, 25, 1, 1},
      {"home beyond the window: up scrolls on the last row", 100, 25, 255, 0, rev, fwd, 50, 25, -3, 25, 3, 3},
      // A virtual window of 20 rows.
      {"virtual window: down one line scrolls one line", 100, 20, 11, 0, rev, fwd, 50, 11, 1, 11, 1, 1},
      {"virtual window: up one line scrolls one line", 100, 20, 11, 0, rev, fwd, 50, 11, -1, 11, 1, 1},
      {"virtual window: up three lines keeps the rows below it blank", 100, 20, 11, 0, rev, fwd, 50, 11, -3, 11, 3, 3},
      {"virtual window: a far move redraws", 100, 20, 11, 0, rev, fwd, 50, 11, 30, 11, 20, 0},
  };
  for (const move_case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    load_numbered(c.lines);
    config::cfg_window_lines = int16_t(c.window);
    screen::set_home_line(int16_t(c.home));
    screen::set_scroll_window(int16_t(c.scroll_window));
    set_ctl(config::cfg_reverse_scroll, c.reverse_scroll);
    set_ctl(config::cfg_scroll_forward, c.scroll_forward);
    show_window_at(c.line, c.row);

    uint32_t cells = platform::screen_cells_written();
    uint32_t scrolled = platform::screen_rows_scrolled();
    go_to_line(c.line + c.n);
    screen::follow_vertical_move(int16_t(c.n));

    EXPECT_EQ(screen::cur_line_row(), c.new_row);
    expect_window_shows_current_state();
    EXPECT_EQ(platform::screen_cells_written() - cells, uint32_t(9 * c.lines_drawn));
    EXPECT_EQ(platform::screen_rows_scrolled() - scrolled, uint32_t(c.rows_scrolled));
  }
}

TEST_F(WindowTest, AScrollTakesNoMessageIntoTheText) {
  // A message on the bottom row, shown in the middle of a command that then
  // moves down (a save that compacts): the forward scroll moves it up too.
  struct message_case {
    int window, home, n;
  } cases[] = {{25, 16, 1}, {25, 16, 3}, {24, 13, 1}, {24, 13, 2}, {20, 11, 1}, {20, 11, 4}};
  for (const message_case& c : cases) {
    SCOPED_TRACE("window " + std::to_string(c.window) + ", down " + std::to_string(c.n));
    SetUp();
    load_numbered(100);
    config::cfg_window_lines = int16_t(c.window);
    screen::set_home_line(int16_t(c.home));
    show_window_at(50, c.home);
    screen::show_message("Compactor done");
    go_to_line(50 + c.n);
    screen::follow_vertical_move(int16_t(c.n));
    EXPECT_EQ(screen::cur_line_row(), c.home);
    expect_window_shows_current_state();
  }
}

TEST_F(WindowTest, AnySequenceOfMovesKeepsTheScreenTrue) {
  struct setting {
    int lines, window, home, scroll_window;
    const char* reverse_scroll;
  } settings[] = {
      {200, 25, 16, 0, rev}, {200, 25, 16, 5, rev}, {200, 25, 16, 5, ""},
      {200, 12, 7, 4, rev},  {200, 25, 255, 0, rev}, {30, 25, 16, 3, rev},
      {26, 25, 16, 0, rev},  {200, 3, 2, 1, rev},
  };
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(range));
  };
  for (const setting& s : settings) {
    SetUp();
    load_numbered(s.lines);
    config::cfg_window_lines = int16_t(s.window);
    screen::set_home_line(int16_t(s.home));
    screen::set_scroll_window(int16_t(s.scroll_window));
    set_ctl(config::cfg_reverse_scroll, s.reverse_scroll);
    screen::redraw_window();
    for (int step = 0; step < 300; ++step) {
      // The scroll window can change at any time (the S parameter) without
      // a redisplay.
      if (step % 40 == 39) screen::set_scroll_window(int16_t(next(s.window < s.home ? s.window : s.home)));
      int n = next(4) == 0 ? next(61) - 30 : next(5) - 2;  // mostly short steps
      int target = buffer::buffer_state.cur_line + n;
      if (target < 1) target = 1;
      if (target > s.lines) target = s.lines;
      n = target - buffer::buffer_state.cur_line;
      go_to_line(target);
      screen::follow_vertical_move(int16_t(n));
      ASSERT_GE(screen::cur_line_row(), 1);
      ASSERT_LE(screen::cur_line_row(), s.window);
      expect_window_shows_current_state();
      if (HasFailure()) {
        ADD_FAILURE() << s.lines << " lines, window " << s.window << ", home " << s.home
                      << ", scroll window " << screen::window.scroll_window << ": step " << step << " by " << n;
        return;
      }
    }
  }
}

TEST_F(WindowTest, NothingHappensWhileUpdatesAreOff) {
  load_numbered(100);
  show_window_at(50, 16);
  screen::set_screen_updates(false);
  uint32_t cells = platform::screen_cells_written();
  go_to_line(49);
  screen::follow_vertical_move(-1);
  EXPECT_EQ(platform::screen_cells_written(), cells);
  EXPECT_EQ(screen::cur_line_row(), 16);  // the row is worked out when the screen is redrawn
}

TEST_F(WindowTest, OneLineMoveInALongBufferCostsOneLine) {
  // 3000 lines: a redraw would send the whole window; a step down at the
  // bottom of the scroll zone sends one scroll and one line.
  load_numbered(3000);
  go_to_line(1500);
  screen::redraw_window();
  uint32_t redraw_cells = platform::screen_cells_written();
  ASSERT_EQ(redraw_cells, 25u * 9);

  for (int step = 0; step < 10; ++step) {
    uint32_t cells = platform::screen_cells_written();
    uint32_t scrolled = platform::screen_rows_scrolled();
    go_to_line(buffer::buffer_state.cur_line + 1);
    screen::follow_vertical_move(1);
    EXPECT_EQ(platform::screen_cells_written() - cells, 9u);
    EXPECT_EQ(platform::screen_rows_scrolled() - scrolled, 1u);
  }
  expect_window_shows_current_state();
}

TEST_F(WindowTest, RedrawClearsOnlyWhenRowsWouldKeepStaleText) {
  // Stale text everywhere; then a short buffer must clear it.
  load_numbered(100);
  go_to_line(50);
  screen::redraw_window();
  load_numbered(10);
  go_to_line(3);
  screen::redraw_window();
  expect_window_shows_current_state();

  // A long buffer overwrites every row; each line erases its own rest.
  for (int r = 0; r < 25; ++r) {
    screen::goto_xy(1, int16_t(r + 1));
    screen::write_string("################################################");
  }
  load_numbered(100);
  go_to_line(50);
  screen::redraw_window();
  expect_window_shows_current_state();
}

TEST_F(WindowTest, RestoreBottomLine) {
  load_numbered(100);
  go_to_line(50);
  screen::redraw_window();
  screen::show_message("Not found ");
  EXPECT_EQ(screen_row(25), "Not found");
  screen::restore_bottom_line();
  expect_window_shows_current_state();  // row 25 shows its text line again

  // A virtual window: only the message row is erased.
  config::cfg_window_lines = 20;
  screen::set_home_line(11);
  screen::redraw_window();
  screen::show_message("Not found ");
  uint32_t cells = platform::screen_cells_written();
  screen::restore_bottom_line();
  EXPECT_EQ(platform::screen_cells_written(), cells);
  expect_window_shows_current_state();

  // An empty buffer: the cursor goes home.
  store_lines({});
  screen::show_message("Buffer empty");
  screen::restore_bottom_line();
  EXPECT_EQ(screen_row(25), "");
  EXPECT_EQ(screen_cursor(), (cursor_at{1, 1}));
}

TEST_F(WindowTest, VerifyAnEmptyBufferLeavesTheCursorHome) {
  store_lines({});
  screen::goto_xy(10, 10);
  screen::verify_screen(1);
  EXPECT_EQ(screen_cursor(), (cursor_at{1, 1}));
  EXPECT_EQ(screen_row(1), "");
}

}  // namespace
}  // namespace screen_test
