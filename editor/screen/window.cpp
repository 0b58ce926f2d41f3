// The window: which buffer lines stand on which rows, and how the screen
// follows a vertical move with as little output as possible.
#include "editor/screen/window.h"

#include "config/record/record.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/store.h"
#include "editor/output/message.h"
#include "editor/output/output.h"
#include "editor/screen/own_state.h"
#include "platform/platform.h"

namespace screen {

void reset_screen_state() {
  reset_output_state();
  reset_window_state();
}

namespace {

// The home row in force, kept inside the window: a configuration can ask
// for a home line beyond it (up to 255), and the current line must still
// stand on the screen.
int home_row() {
  int h = config::home_line;
  if (h > config::cfg_window_lines) h = config::cfg_window_lines;
  if (h < 1) h = 1;
  return h;
}

}  // namespace

void place_window(int16_t& first, int16_t& count) {
  int L = buffer::buffer_state.cur_line, N = buffer::buffer_state.next_line_slot;
  int W = config::cfg_window_lines, H = home_row();
  int f, c, row;
  if (L <= H) {
    f = 1;
    c = W < N - 1 ? W : N - 1;
    row = L;
  } else if (N - L <= W - H) {
    f = N - W > 1 ? N - W : 1;
    c = W < N - 1 ? W : N - 1;
    int end_row = W - (N - L) + 1;
    row = L < end_row ? L : end_row;
  } else {
    f = L - H + 1;
    c = W < N - f ? W : N - f;
    row = H;
  }
  first = int16_t(f);
  count = int16_t(c);
  config::cur_line_row = int16_t(row);
}

void place_cursor() {
  if (buffer::buffer_state.cur_line < 1) {  // nothing to stand on
    goto_xy(1, 1);
    return;
  }
  int16_t col = buffer::cursor_column();
  goto_xy(col, config::cur_line_row);
}

void redraw_window() {
  if (buffer::buffer_state.cur_line >= 1) {
    // Settle the sideways offset first: a shift redraws the window itself.
    int16_t before = config::left_column;
    buffer::cursor_column();
    if (config::left_column != before) return;
  }
  int N = buffer::buffer_state.next_line_slot, W = config::cfg_window_lines;
  if (W != config::cfg_screen_lines || N - 1 <= W)
    clear_screen();
  else
    goto_xy(1, 1);  // every row is overwritten and each line erases its rest
  int16_t first, count;
  place_window(first, count);
  draw_lines(first, count);
  place_cursor();
  // Every row was cleared or drawn, the message line too, unless nothing
  // reaches the screen now.
  if (output.screen_updates && !output.cmdfile_active) set_message_in_view(false);
}

namespace {

// Moving up by m lines; returns 0 when the window was redrawn (the row that
// placed it stands), else 1 with the new row in R.
int follow_up(int m, int& R) {
  int L = buffer::buffer_state.cur_line;
  int W = config::cfg_window_lines, H = home_row(), SW = own_window.scroll_window;
  int top_zone = H - SW;
  if (R - m < 1) {
    redraw_window();
    return 0;
  }
  if (L < R) {  // line 1 belongs on the top row
    // Only the cursor may move when line 1 is on the top row already; after
    // the scroll window was made smaller it need not be.
    int top_shown = L + m - R + 1;
    if ((R >= top_zone && m != 1) || top_shown != 1) {
      clear_screen();
      draw_lines(1, int16_t(W));
      own_window.window_redrawn = true;
    }
    R = L;
    return 1;
  }
  if (R - m >= top_zone) {
    R -= m;
    return 1;
  }
  int k;
  if (R > top_zone) {
    k = top_zone - (R - m);
    R = top_zone;
  } else {
    k = m;
  }
  if (config::cfg_reverse_scroll[0] == 0) {
    redraw_window();
    return 0;
  }
  scroll_down(int16_t(k));
  draw_lines(int16_t(L - R + 1), int16_t(k));
  return 1;
}

// A forward scroll of m lines takes a message on the bottom row up with the
// text, to the row m above it.  Unless the lines drawn into the rows opened
// at the bottom covered it, that row gets back what belongs there: its line
// (R is the current line's row), or nothing below the window.
void restore_row_above_message(int m, int R) {
  int W = config::cfg_window_lines, row = config::cfg_screen_lines - m;
  if (!output.message_shown || row < 1 || (row > W - m && row <= W)) return;
  goto_xy(1, int16_t(row));
  int line = buffer::buffer_state.cur_line - R + row;
  if (row <= W && line < buffer::buffer_state.next_line_slot)
    draw_lines(int16_t(line), 1);
  else
    erase_eol();
}

// Moving down by m lines; the same contract as follow_up.
int follow_down(int m, int& R) {
  int L = buffer::buffer_state.cur_line, N = buffer::buffer_state.next_line_slot;
  int W = config::cfg_window_lines, H = home_row(), SW = own_window.scroll_window;
  // Without reverse scrolling the zone below the home row is not used.
  int Z = config::cfg_reverse_scroll[0] != 0 ? H + SW : H;
  int short_buffer = N - 1 <= W;
  if (m >= W || (R + m > W && R < Z)) {
    redraw_window();
    return 0;
  }
  if (R < Z || short_buffer) {
    if (R + m <= Z || short_buffer) {
      R += m;
      return 1;
    }
    redraw_window();
    return 0;
  }
  if (N - L <= W - R) {  // the end of the buffer comes into view
    // Only the cursor may move when the last line is on the last row
    // already.  It need not be: a move up to line 1 can leave the cursor
    // below the zone in a buffer a little longer than the window.
    int top_shown = L - m - R + 1;
    if ((R == Z && m != 1) || top_shown != N - W) {
      clear_screen();
      draw_lines(int16_t(N - W), int16_t(W));
      own_window.window_redrawn = true;
    }
    int rows = W < N - 1 ? W : N - 1;
    R = rows - (N - L) + 1;
    return 1;
  }
  if (config::cfg_scroll_forward[0] == 0) {  // the terminal cannot scroll
    redraw_window();
    return 0;
  }
  scroll_up(int16_t(m));
  draw_lines(int16_t(W + L - R - m + 1), int16_t(m));
  restore_row_above_message(m, R);
  return 1;
}

}  // namespace

void follow_vertical_move(int16_t n) {
  own_window.window_redrawn = false;
  if (output.screen_updates == 0) return;
  int R = config::cur_line_row;
  int m = n < 0 ? -n : n;
  int kept;
  if (n < 0)
    kept = follow_up(m, R);
  else if (n > 0)
    kept = follow_down(m, R);
  else
    kept = 1;
  if (kept) config::cur_line_row = int16_t(R);
  else own_window.window_redrawn = true;
  place_cursor();
}

void restore_bottom_line() {
  int L = buffer::buffer_state.cur_line, N = buffer::buffer_state.next_line_slot;
  int W = config::cfg_window_lines, R = config::cur_line_row;
  int B = W - R + L;  // the line shown on the last window row
  goto_xy(1, config::cfg_screen_lines);
  erase_eol();
  if (B >= 1 && B < N && W == config::cfg_screen_lines) draw_lines(int16_t(B), 1);
  if (L >= 1)
    place_cursor();
  else
    goto_xy(1, 1);
}

void verify_screen(int16_t n) {
  if (output.tty_mode) {
    tty_show(n);
    return;
  }
  // The terminal is rewritten whole too: what another program wrote over it
  // goes.
  platform::display_repaint();
  redraw_window();  // which ends with the cursor on the current line
}

void print_screen() {
  clear_screen();
  int16_t first, count;
  place_window(first, count);
  const bool was_printing = output.print_echo;
  set_print_echo(true);
  draw_lines(first, count);
  platform::printer_putc('\r');
  platform::printer_putc('\n');
  set_print_echo(was_printing);
  verify_screen(1);
  // A copy that did not reach the printer is not passed over in silence.
  if (platform::printer_take_failure()) show_error("Unable to print the screen ");
}

}  // namespace screen
