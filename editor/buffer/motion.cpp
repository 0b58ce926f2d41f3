// Cursor motion over the store.  Every motion changes only cur_line and
// cur_pos (and, for words, the last thing), then lets the window follow.
#include "editor/buffer/motion.h"

#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/buffer/own_state.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "config/record/commands.h"
#include "editor/text/text.h"

namespace buffer {

void reset_motion_state() { own_store.remembered_column = 0; }

int is_word_char(uint8_t ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

namespace {

// The character at p belongs to a word: an ASCII letter or digit, or in
// UTF-8 text any letter or digit.
int word_char_at(uint16_t p) {
  uint8_t ch = own_store.text_store[p];
  if (ch < 0x80) return is_word_char(ch);
  int length;
  return text::is_letter(own_store.text_store + p, size_t(own_store.store_size) + 2 - p, 1, length);
}

}  // namespace

void move_chars(int16_t n) {
  if (own_store.cur_line < 1) return;
  int crossed = 0;
  if (n > 0) {
    for (int i = 0; i < n; i++) {
      if (own_store.text_store[own_store.cur_pos] != 0) {
        own_store.cur_pos = next_char_pos(own_store.cur_pos);
      } else if (own_store.cur_line < own_store.next_line_slot - 1) {
        own_store.cur_line++;
        own_store.cur_pos = line_text(own_store.cur_line);
        crossed++;
      } else {
        break;
      }
    }
  } else {
    int steps = -static_cast<int>(n);
    for (int i = 0; i < steps; i++) {
      if (own_store.text_store[own_store.cur_pos - 1] != line_mark) {
        own_store.cur_pos = prev_char_pos(own_store.cur_pos);
      } else if (own_store.cur_line >= 2) {
        own_store.cur_line--;
        own_store.cur_pos = line_end_byte(own_store.cur_line);
        crossed--;
      } else {
        break;
      }
    }
  }
  if (crossed != 0) screen::follow_vertical_move(static_cast<int16_t>(crossed));
  screen::place_cursor();
}

void move_lines(int16_t n) {
  if (own_store.cur_line < 1) return;
  if (on_last_line() && n > 0) {
    line_end();
    return;
  }
  // The sum is taken in full width: a count near 32767 must still stop at
  // the last line instead of wrapping round to the first.
  int old_line = own_store.cur_line;
  int target = static_cast<int>(n) + old_line;
  if (target > own_store.next_line_slot - 1) target = own_store.next_line_slot - 1;
  if (target < 1) target = 1;
  own_store.cur_line = static_cast<int16_t>(target);
  own_store.cur_pos = line_text(own_store.cur_line);
  screen::follow_vertical_move(static_cast<int16_t>(target - old_line));
}

void move_column(int16_t n) {
  // With the window shifted sideways every intermediate step could shift it
  // again, so the screen is redrawn once at the end instead.
  int shifted = screen::left_column() > 1;
  screen::screen_updates_as quiet(shifted ? false : screen::output.screen_updates);

  int16_t col;
  if (own_store.prev_command == config::cmd_down_column || own_store.prev_command == config::cmd_up_column) {
    col = own_store.remembered_column;
  } else {
    col = own_store.cur_line >= 1
              ? static_cast<int16_t>(chars_between(line_text(own_store.cur_line), own_store.cur_pos) + 1)
              : 1;
    own_store.remembered_column = col;
  }
  move_lines(n);
  if (own_store.cur_line >= 1 && col > 1) {
    int len = chars_between(line_text(own_store.cur_line), line_end_byte(own_store.cur_line));
    move_chars(static_cast<int16_t>(col - 1 < len ? col - 1 : len));
  }

  if (shifted) {
    quiet.end();
    screen::redraw_window();
  }
}

void line_begin() {
  if (own_store.cur_line < 1) return;
  own_store.cur_pos = line_text(own_store.cur_line);
  screen::place_cursor();
}

void line_end() {
  if (own_store.cur_line < 1) return;
  int count = chars_between(own_store.cur_pos, line_end_byte(own_store.cur_line));
  // A line can be longer than a 16-bit count; take it in pieces.
  do {
    int step = count > 32767 ? 32767 : count;
    move_chars(static_cast<int16_t>(step));
    count -= step;
  } while (count > 0);
}

void buffer_begin() {
  if (own_store.cur_line < 1) return;
  own_store.cur_line = 1;
  own_store.cur_pos = line_text(1);
  screen::redraw_window();
}

void buffer_end() {
  if (own_store.cur_line < 1) return;
  own_store.cur_line = static_cast<int16_t>(own_store.next_line_slot - 1);
  own_store.cur_pos = line_text(own_store.cur_line);
  line_end();
  screen::redraw_window();
}

// One word step in direction dir (+1 or -1); returns 0 when there is no
// line left to cross into, which ends all further steps.
static int word_step(int dir, int& moved) {
  auto at_line_start = [] { return own_store.text_store[own_store.cur_pos - 1] == line_mark; };
  if ((dir > 0 && own_store.text_store[own_store.cur_pos] == 0) || (dir < 0 && at_line_start())) {
    if (dir > 0 ? on_last_line() : own_store.cur_line == 1) return 0;
    move_lines(static_cast<int16_t>(dir));
    moved += dir;
    if (dir < 0) line_end();
    return 1;
  }
  auto step = [&] {
    uint16_t to = dir > 0 ? next_char_pos(own_store.cur_pos) : prev_char_pos(own_store.cur_pos);
    moved += to - own_store.cur_pos;
    own_store.cur_pos = to;
  };
  while (word_char_at(own_store.cur_pos)) {
    if (dir < 0 && at_line_start()) return 1;
    step();
  }
  while (!word_char_at(own_store.cur_pos)) {
    if ((dir > 0 && own_store.text_store[own_store.cur_pos] == 0) || (dir < 0 && at_line_start())) return 1;
    step();
  }
  return 1;
}

void move_words(int16_t n) {
  if (own_store.cur_line < 1) return;
  int dir = n > 0 ? 1 : -1;
  int steps = n > 0 ? n : -static_cast<int>(n);
  int moved = 0;
  for (int i = 0; i < steps; i++) {
    if (!word_step(dir, moved)) break;
  }
  if (dir < 0) {
    while (own_store.text_store[own_store.cur_pos - 1] != line_mark &&
           word_char_at(prev_char_pos(own_store.cur_pos))) {
      uint16_t to = prev_char_pos(own_store.cur_pos);
      moved -= own_store.cur_pos - to;
      own_store.cur_pos = to;
    }
  }
  screen::place_cursor();
  own_store.last_chars = static_cast<int16_t>(moved);
  own_store.last_lines = -1;
}

void move_page(int16_t n, page_size size) {
  if (own_store.cur_line < 1) return;
  int distance = static_cast<int>(config::cfg_window_lines) * n;
  if (size == page_size::half) distance /= 2;  // truncates towards zero
  int limit = own_store.next_line_slot - own_store.cur_line + 1;
  if (distance > limit) distance = limit;
  if (distance < -32768) distance = -32768;
  move_lines(static_cast<int16_t>(distance));
}

int16_t cursor_column() {
  int col = 1;
  if (own_store.cur_line >= 1) {
    int tab = config::cfg_tab_width;
    for (uint16_t p = line_text(own_store.cur_line); p < own_store.cur_pos; p++) {
      uint8_t b = own_store.text_store[p];
      if (b >= 0x80 && text::utf8()) {
        int columns;
        p = uint16_t(
            p + text::long_char(own_store.text_store + p, size_t(own_store.store_size) + 2 - p, columns) - 1);
        col += columns;
      } else if (b >= 32) {
        col++;
      } else if (b == '\t' && tab > 0) {
        col++;
        while ((col - 1) % tab != 0) col++;
      } else {
        col += 2;
      }
      // Nothing past the line image is ever shown; keeping the column far
      // below 32767 keeps the sideways shift in 16-bit range on huge lines.
      if (col > 30000) col = 30000;
    }
  }
  // A wide character of UTF-8 text under the cursor is in the window only
  // with both its columns.
  int last = col;
  if (own_store.cur_line >= 1 && text::utf8() && own_store.text_store[own_store.cur_pos] >= 0x80) {
    int columns = 1;
    if (text::long_char(own_store.text_store + own_store.cur_pos,
                        size_t(own_store.store_size) + 2 - own_store.cur_pos, columns) > 1)
      last = col + columns - 1;
  }
  int left = screen::left_column();
  int old_left = left;
  int cols = config::cfg_screen_cols;
  while (col < left) left -= 16;
  while (left + cols <= last) left += 16;
  if (left != old_left) {
    screen::set_left_column(static_cast<int16_t>(left));
    screen::redraw_window();
  }
  return static_cast<int16_t>(col - left + 1);
}

}  // namespace buffer
