// The state of the window: one object, read by the rest of the editor
// through the const view `screen::window` and changed only through the
// window's functions (window.h).  The window's working values that the
// configuration record keeps (cur_line_row, home_line, left_column) stay in
// the record; window.h names the functions that set them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace screen {

// Columns of the line image that the line drawer builds; text beyond them is
// never shown.
constexpr int image_columns = 240;
// 240 columns plus the expansion of one tab of up to 16 columns; a wider
// tab stops at the end of the image, so the tab width needs no bound.
constexpr int image_size = image_columns + 16;

// The line drawer's image of one line (draw.cpp).
struct line_image {
  // The bytes of the columns; a character of UTF-8 text keeps all its bytes
  // in its column (in the first of two for a wide one).
  uint8_t bytes[image_size * 4] = {};
  int length = 0;   // bytes
  int cols = 0;     // columns
  // column_start[c]: where column c's bytes start; -1 for the second column
  // of a wide character.  Kept only once a character of more than one byte
  // is in the image (mapped); until then column c is byte c.
  int column_start[image_size + 1] = {};
  bool mapped = false;
  // Text columns lie this many columns to the right of draw_col: the rest
  // of a line is drawn from a screen column, while its tab stops and the end
  // of the image count text columns, as for the whole line.
  int tab_offset = 0;
};

// A home line and scroll window scaled from one window to another
// (screen_size.cpp): the values as last set and the window they were set
// for, and the values as last scaled.
struct scaled_rows {
  int16_t home = 0, scroll = 0, window = 0;
  int16_t home_out = 0, scroll_out = 0;
  bool valid = false;
};

struct window_state {
  // The scroll window in force: the current line moves freely between rows
  // home_line - scroll_window and home_line + scroll_window before the text
  // scrolls.
  int16_t scroll_window = 0;
  // The last follow_vertical_move drew the whole window anew instead of only
  // moving the cursor or scrolling; callers that change the rows themselves
  // after a move leave them as drawn then.
  bool window_redrawn = false;
  // Column the next character of a drawn line takes (1-based).
  int16_t draw_col = 1;
  // Last column written by the most recent line draw; 0 when nothing was.
  int16_t last_drawn_col = 0;
  // The window is on the screen (from the first window of the edit to its
  // end): only then does a new size redraw it.
  bool window_shown = false;
  // The size the record was given last, so that a record still holding it
  // is known to describe the screen.
  int16_t taken_lines = platform::classic_rows;
  int16_t taken_cols = platform::classic_columns;
  // The record's and the working home line and scroll window as scaled.
  scaled_rows record_rows, working_rows;
  // The line drawer's image.
  line_image image;
};

// The read-only view of the window's state.
extern const window_state& window;

}  // namespace screen
