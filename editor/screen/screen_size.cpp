// The screen's size in the configuration record and its change during the
// edit.
#include "editor/screen/screen_size.h"

#include <cstdint>

#include "config/record/record.h"
#include "editor/output/output.h"
#include "editor/screen/own_state.h"
#include "editor/output/pc_driver.h"
#include "editor/screen/window.h"
#include "platform/platform.h"

namespace screen {

namespace {

// A row in a window of `from` rows placed in the same proportion in a window
// of `to` rows, rounded.
int16_t scaled(int16_t value, int16_t from, int16_t to) {
  if (from <= 0) return value;
  return int16_t((int32_t(value) * to + from / 2) / from);
}

int16_t within(int16_t value, int16_t low, int16_t high) {
  if (value > high) value = high;
  if (value < low) value = low;
  return value;
}

// A home line and scroll window are scaled from one window to another from
// the values as they were last set (and the window they were set for), not
// from the last scaled ones, so that a resize to a small terminal and back
// gives the same rows again: the rounding does not add up.

// `home` and `scroll` are the values in force for a window of `from` rows;
// they become those for `to` rows.
void scale_rows(scaled_rows& rows, int16_t home, int16_t scroll, int16_t from, int16_t to) {
  if (!rows.valid || home != rows.home_out || scroll != rows.scroll_out)
    rows = {home, scroll, from, home, scroll, true};
  rows.home_out = within(scaled(rows.home, rows.window, to), 1, to);
  rows.scroll_out =
      within(scaled(rows.scroll, rows.window, to), 0, int16_t(rows.home_out - 1));
}

// The record takes `lines` x `cols`; 0 when it describes another screen (a
// configuration made for a smaller one) and is left alone.  `window_from`
// gets the window's rows before.
int fit_record(int16_t lines, int16_t cols, int16_t& window_from) {
  int16_t had_lines = config::cfg_screen_lines, had_cols = config::cfg_screen_cols;
  int pc_screen = (had_lines == platform::classic_rows && had_cols == platform::classic_columns) ||
                  (had_lines == own_window.taken_lines && had_cols == own_window.taken_cols);
  window_from = config::cfg_window_lines;
  if (!pc_screen) return 0;
  int16_t window = config::cfg_window_lines;
  if (window == had_lines || window > lines) window = lines;
  if (window != window_from) {
    scale_rows(own_window.record_rows, config::cfg_home_line, config::cfg_scroll_window, window_from, window);
    config::cfg_home_line = own_window.record_rows.home_out;
    config::cfg_scroll_window = own_window.record_rows.scroll_out;
  }
  config::cfg_screen_lines = lines;
  config::cfg_screen_cols = cols;
  config::cfg_window_lines = window;
  own_window.taken_lines = lines;
  own_window.taken_cols = cols;
  return 1;
}

// The cells of the message line before the redraw, put back after it whole
// (a character of UTF-8 text with all its bytes).
struct bottom_row {
  platform::screen_cell cell[platform::max_screen_columns];
  int width;
};

void keep_bottom_row(bottom_row& kept) {
  int row = platform::screen_rows - 1;
  kept.width = platform::screen_columns;
  for (int c = 0; c < kept.width; ++c) kept.cell[c] = platform::screen_cell_at(row, c);
}

void put_back_bottom_row(const bottom_row& kept) {
  int row = platform::screen_rows - 1;
  int width = kept.width < platform::screen_columns ? kept.width : platform::screen_columns;
  for (int c = 0; c < width; ++c) platform::screen_put_cell(row, c, kept.cell[c]);
}

}  // namespace

void take_screen_size() {
  int16_t window_from;
  fit_record(int16_t(platform::screen_rows), int16_t(platform::screen_columns), window_from);
}

void follow_screen_size() {
  uint8_t crow, ccol;
  platform::screen_cursor(crow, ccol);
  // The platform moved the old message line to the new last row already.
  // (Unless the current line stands on that row too: then it is the text's.)
  int on_message_row = config::screen_row == own_window.taken_lines && config::cur_line_row != own_window.taken_lines;
  int16_t window_from;
  if (!fit_record(int16_t(platform::screen_rows), int16_t(platform::screen_columns), window_from))
    return;
  int16_t window = config::cfg_window_lines;
  scale_rows(own_window.working_rows, config::home_line, own_window.scroll_window, window_from, window);
  config::home_line = own_window.working_rows.home_out;
  own_window.scroll_window = own_window.working_rows.scroll_out;
  if (config::cur_line_row > window) config::cur_line_row = window;
  pc_driver_follow_mode();
  if (!own_window.window_shown || output.tty_mode) {
    if (on_message_row) goto_xy(int16_t(ccol + 1), config::cfg_screen_lines);
    return;
  }
  bottom_row kept;
  keep_bottom_row(kept);
  int message_kept = output.message_shown && output.message_in_view;
  int keep_message = on_message_row || message_kept || output.insert_mode;
  {
    screen_updates_as updates(true);
    redraw_window();
  }
  if (keep_message) put_back_bottom_row(kept);
  set_message_in_view(message_kept);
  // A reply being typed goes on where it was; otherwise the cursor is on the
  // text again.
  if (on_message_row) goto_xy(int16_t(ccol + 1), config::cfg_screen_lines);
  else place_cursor();
}

}  // namespace screen
