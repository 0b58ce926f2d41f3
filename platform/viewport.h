// The part of the screen that a terminal narrower or shorter than 80x25
// shows: the screen's size for the terminal, how many terminal rows a folded
// screen row takes, and the columns in view around the cursor.
#pragma once

namespace platform {

// The screen for a terminal of `rows` x `cols`: its own size from 80
// columns up (as far as the largest text mode goes), 80 columns on a
// narrower one, whose message line is then folded onto the terminal's last
// rows, so the screen has that many rows fewer.  0 when the terminal is
// below the smallest size (the screen is then left as it is).
int screen_size_for_terminal(int rows, int cols, int& screen_rows_out, int& screen_cols_out);

// How many terminal rows, `cols` wide, one screen row of `width` columns
// takes when folded.
int rows_folded(int width, int cols);

// The first screen column of the `cols` in view, after the cursor went to
// screen column `col` of a screen `width` wide, when `left` was in view
// before: it stays while the cursor is in view; otherwise the cursor comes
// to the middle.  A cursor one beyond the last column counts as on the last.
// The character at the cursor takes `taken` columns (2 for a wide one of
// UTF-8 text), all of them in view.
int follow_cursor_column(int left, int col, int cols, int width, int taken = 1);

}  // namespace platform
