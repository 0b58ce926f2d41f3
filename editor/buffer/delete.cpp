// Deleting characters and joining lines.  A character is removed by
// copying the rest of its line down over it and marking the freed tail; a
// join copies both lines to the free end as one.
#include "editor/buffer/delete.h"

#include "config/record/record.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/save.h"
#include "editor/buffer/store.h"
#include "editor/buffer/own_state.h"
#include "editor/input/reply.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/text/text.h"

namespace buffer {

namespace {

// More characters than this either way are only deleted after a yes.
constexpr int16_t sure_limit = 100;

// Removes the `length` bytes at p from their line.
void remove_bytes_at(uint16_t p, int length) {
  own_store.text_changed = true;
  uint16_t to = p;
  copy_run(uint16_t(p + length), to);
  mark_freed_tail(to);
}

int length_at(uint16_t p) { return own_store.by_bytes ? 1 : next_char_pos(p) - p; }

int printable(uint8_t b) { return b >= 32 && b <= 127; }

// 1 when the line from p to its end byte shows only one-column characters,
// so that the deleted column can be covered with a single blank.
int rest_printable(uint16_t p) {
  for (; own_store.text_store[p] != 0; ++p)
    if (!printable(own_store.text_store[p])) return 0;
  return 1;
}

int16_t window_lines() { return config::cfg_window_lines; }

// The current line and the ones below it, drawn from its row to the bottom
// of the window.
void draw_rest_of_window() {
  int16_t k = screen::min_int(int16_t(window_lines() - screen::cur_line_row() + 1),
                              int16_t(own_store.next_line_slot - own_store.cur_line));
  screen::draw_lines(own_store.cur_line, k);
}

// 1 when, after a line has gone, the rows from the cursor down can be drawn
// again without leaving blank rows under the last line while lines are
// hidden above the window; the scrolling and the choice of the cursor row
// count on a window that is full unless line 1 is on its top row.
int window_stays_full() {
  int16_t top = int16_t(own_store.cur_line - screen::cur_line_row() + 1);
  return top <= 1 || top + window_lines() - 1 < own_store.next_line_slot;
}

void show_deletion() {
  // The column first: when it shifts the window sideways the window is
  // drawn anew, and the current line may then stand on another row.
  int16_t col = cursor_column();
  int16_t row = screen::cur_line_row();
  screen::goto_xy(col, row);
  int one_printable = own_store.deleted_count == 1 && printable(own_store.deleted_char);
  if (!one_printable || !rest_printable(own_store.cur_pos)) screen::erase_eol();
  screen::redraw_line_rest(own_store.cur_pos);
  if (one_printable && screen::window.last_drawn_col < config::cfg_screen_cols) screen::screen_putc(' ');
  screen::goto_xy(col, row);
}

int delete_forward(int16_t n) {
  own_store.deleted_char = own_store.text_store[own_store.cur_pos];
  for (int16_t k = 0; k < n; ++k) {
    if (own_store.text_store[own_store.cur_pos] == 0) {
      if (!join_next_line()) return 0;
    } else {
      remove_bytes_at(own_store.cur_pos, length_at(own_store.cur_pos));
    }
  }
  return 1;
}

// After a refused join the line below the cursor keeps what it lost before
// the cursor went up to join it: its row shows it as it now is.
void show_line_below() {
  int16_t row = int16_t(screen::cur_line_row() + 1);
  if (row > window_lines() || own_store.cur_line + 1 >= own_store.next_line_slot) return;
  screen::goto_xy(1, row);
  screen::draw_lines(int16_t(own_store.cur_line + 1), 1);
}

int delete_backward(int n) {
  own_store.deleted_char = own_store.text_store[own_store.cur_pos - 1];
  for (int k = 0; k < n; ++k) {
    if (own_store.text_store[own_store.cur_pos - 1] == line_mark) {
      if (own_store.cur_line > 1) {
        move_lines(-1);
        line_end();
        if (!join_next_line()) {
          show_line_below();
          return 0;
        }
      }
    } else {
      uint16_t from = own_store.by_bytes ? uint16_t(own_store.cur_pos - 1) : prev_char_pos(own_store.cur_pos);
      remove_bytes_at(from, own_store.cur_pos - from);
      own_store.cur_pos = from;
    }
  }
  return 1;
}

}  // namespace

int delete_bytes(int16_t n) {
  own_store.by_bytes = true;
  int done = delete_chars(n);
  own_store.by_bytes = false;
  return done;
}

int delete_chars(int16_t n) {
  own_store.deleted_count = int16_t(n < 0 ? -n : n);
  if (n > sure_limit || n < -sure_limit) {
    char reply[2] = {0, 0};
    screen::clear_screen();
    input::prompt_reply("Kill that many for sure? (y/n) ", reply, 1);
    screen::verify_screen(1);
    if (screen::to_lower(uint8_t(reply[0])) != 'y') return 1;
  }
  int done = 1;
  if (n > 0) done = delete_forward(n);
  if (n < 0) done = delete_backward(-int(n));
  // The line is shown as it now is even when a join failed part way, so
  // that the screen never keeps characters the store has lost.
  show_deletion();
  return done;
}

int join_next_line() {
  if (own_store.cur_line < 1 || on_last_line()) return 0;
  if (!ensure_room()) return 0;
  uint32_t need =
      uint32_t(line_length(own_store.cur_line)) + line_length(int16_t(own_store.cur_line + 1)) + 2;
  if (free_room() < need) return 0;

  own_store.text_changed = true;
  uint16_t old_first = own_store.line_index[own_store.cur_line];
  uint16_t old_second = own_store.line_index[own_store.cur_line + 1];
  uint16_t to = own_store.free_start;
  own_store.line_index[own_store.cur_line] = own_store.free_start;
  copy_run(old_first, to);
  own_store.cur_pos = to;
  copy_run(uint16_t(old_second + 1), to);
  own_store.free_start = uint16_t(to + 1);
  for (int16_t i = int16_t(own_store.cur_line + 1); i < own_store.next_line_slot - 1; ++i)
    own_store.line_index[i] = own_store.line_index[i + 1];
  --own_store.next_line_slot;
  free_line_bytes(old_first);
  free_line_bytes(old_second);

  if (screen::cur_line_row() <= screen::home_line() && window_stays_full()) {
    screen::erase_eos();
    screen::goto_xy(1, screen::screen_row());
    draw_rest_of_window();
  } else {
    screen::redraw_window();
  }
  screen::place_cursor();
  return 1;
}

void copy_to_unkill(int16_t line) {
  uint16_t p = line_text(line);
  int k = 0;
  // A character that does not fit whole stays out, so unkill never makes
  // a broken sequence of it.
  while (own_store.text_store[p] != 0) {
    int length = next_char_pos(p) - p;
    if (k + length > 130) break;
    for (int i = 0; i < length; ++i) own_store.unkill_line[k++] = own_store.text_store[p++];
  }
  own_store.unkill_line[k] = 0;
}

void delete_to_line_end() {
  copy_to_unkill(own_store.cur_line);
  uint16_t count = uint16_t(chars_between(own_store.cur_pos, line_end_byte(own_store.cur_line)));
  // A count is 16-bit signed: a line longer than that loses its rest up to
  // the largest count, never in the wrong direction.
  if (count > 32767) count = 32767;
  // A deletion the store refuses has shown its own error and redrawn the
  // line; this command has no result of its own.
  if (count > 0) (void)delete_chars(int16_t(count));
}

void delete_to_line_begin() {
  copy_to_unkill(own_store.cur_line);
  uint16_t count = uint16_t(chars_between(line_text(own_store.cur_line), own_store.cur_pos));
  if (count > 32767) count = 32767;
  if (count > 0) (void)delete_chars(int16_t(-int16_t(count)));  // as above
}

void reset_delete_state() {
  own_store.unkill_line[0] = 0;
  own_store.deleted_char = 0;
  own_store.deleted_count = 0;
  own_store.save_ended_on_last_line = false;
}

}  // namespace buffer
