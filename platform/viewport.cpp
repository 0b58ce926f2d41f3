// The part of the screen a small terminal shows.
#include "platform/viewport.h"

#include "platform/platform.h"

namespace platform {

// Rounds up: a width of 80 on 30 columns gives (80 + 29) / 30 = 3.
int rows_folded(int width, int cols) {
  if (cols <= 0) return 1;
  return cols >= width ? 1 : (width + cols - 1) / cols;
}

int screen_size_for_terminal(int rows, int cols, int& screen_rows_out, int& screen_cols_out) {
  if (rows < smallest_terminal_rows || cols < smallest_terminal_columns) return 0;
  int width = cols < classic_columns ? classic_columns : cols;
  if (width > max_screen_columns) width = max_screen_columns;
  // One row of the folded line is counted already, so 24 rows by 30 columns leave 24 - 2 = 22.
  int height = rows - (rows_folded(width, cols) - 1);
  if (height > max_screen_rows) height = max_screen_rows;
  if (height < min_screen_rows) height = min_screen_rows;
  screen_rows_out = height;
  screen_cols_out = width;
  return 1;
}

int follow_cursor_column(int left, int col, int cols, int width, int taken) {
  if (col >= width) col = width - 1;
  const int last = col + taken - 1 < width ? col + taken - 1 : col;
  if (col < left || last >= left + cols) left = last - cols / 2;
  // This limit goes negative when cols exceeds width, so the limit at 0 must come after it.
  if (left > width - cols) left = width - cols;
  if (left < 0) left = 0;
  return left;
}

}  // namespace platform
