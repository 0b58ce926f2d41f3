// The part of the screen a small terminal shows: the screen's size for each
// terminal size, the rows a folded row takes, the columns that follow the
// cursor.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/viewport.h"

namespace {

using namespace platform;

TEST(Viewport, ScreenSizeForEveryTerminalSize) {
  const struct {
    int rows, cols;
    int taken, want_rows, want_cols;
  } cases[] = {
      {25, 80, 1, 25, 80},     // the PC's own screen
      {24, 80, 1, 24, 80},     // a whole screen of 24 rows
      {12, 80, 1, 12, 80},
      {15, 50, 1, 14, 80},     // the message line on two rows
      {12, 40, 1, 11, 80},     // the smallest
      {40, 79, 1, 39, 80},
      {20, 60, 1, 19, 80},
      {300, 500, 1, max_screen_rows, max_screen_columns},
      {11, 40, 0, 0, 0},       // too short
      {12, 39, 0, 0, 0},       // too narrow
      {5, 20, 0, 0, 0},
      {0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int rows = 0, cols = 0;
    EXPECT_EQ(screen_size_for_terminal(c.rows, c.cols, rows, cols), c.taken)
        << c.cols << "x" << c.rows;
    if (!c.taken) continue;
    EXPECT_EQ(rows, c.want_rows) << c.cols << "x" << c.rows;
    EXPECT_EQ(cols, c.want_cols) << c.cols << "x" << c.rows;
  }
}

TEST(Viewport, RowsAFoldedRowTakes) {
  const struct {
    int width, cols, want;
  } cases[] = {
      {80, 80, 1}, {80, 120, 1}, {80, 79, 2}, {80, 40, 2}, {80, 39, 3}, {132, 50, 3}, {80, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rows_folded(c.width, c.cols), c.want) << c.width << " on " << c.cols;
}

// An 80-column screen on a 40-column terminal unless said otherwise.
TEST(Viewport, ColumnsInViewFollowTheCursor) {
  const struct {
    const char* name;
    int left, col, cols, width, want;
    int taken = 1;
  } cases[] = {
      {"in view: stays", 0, 39, 40, 80, 0},
      {"in view at the right: stays", 40, 40, 40, 80, 40},
      {"past the right edge: the cursor to the middle", 0, 40, 40, 80, 20},
      {"further right: as far as the screen goes", 0, 70, 40, 80, 40},
      {"one beyond the last column: as on the last", 0, 80, 40, 80, 40},
      {"back left of the view", 40, 10, 40, 80, 0},
      {"left of the view, not to the start", 40, 30, 40, 80, 10},
      {"a view past the screen's end (narrowed) comes back", 60, 60, 40, 80, 40},
      {"50 columns", 0, 60, 50, 80, 30},
      {"an odd width", 0, 45, 41, 80, 25},
      {"a wide character on the last column: both halves to the middle", 0, 39, 40, 80, 20, 2},
      {"a wide character in view: stays", 0, 38, 40, 80, 0, 2},
      {"a wide character at the view's left: stays", 20, 20, 40, 80, 20, 2},
      {"a wide character on the screen's last column: as far as it goes", 0, 79, 40, 80, 40, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(follow_cursor_column(c.left, c.col, c.cols, c.width, c.taken), c.want) << c.name;
}

}  // namespace
