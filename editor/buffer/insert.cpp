// The insert engine.  Every character that enters the text comes through
// insert_text: typed in insert mode, given as a count, or put in one at a
// time by unkill, get, tidy and the other commands built on insert_char.
#include "editor/buffer/insert.h"

#include <cstdio>
#include <cstring>

#include "config/record/record.h"
#include "editor/buffer/delete.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/store.h"
#include "editor/buffer/own_state.h"
#include "editor/input/arg_char.h"
#include "editor/input/paste.h"
#include "editor/output/echo.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/text/text.h"

namespace buffer {

void reset_insert_state() { own_store.show_insert_banner = true; }

static constexpr uint8_t esc = 27;
static constexpr uint8_t carriage_return = 13;
static constexpr uint8_t line_feed = 10;

static int never_inserted(uint8_t c) {
  return c == 0 || c == line_mark || c == free_mark || (c == 26 && config::cfg_ctrlz_eof);
}

// A window more than 10 rows shorter than the screen is a slow terminal's
// window: typed characters are echoed with a "+" and the rest of the line
// is drawn once when the insert ends.
static int short_window() {
  return config::cfg_screen_lines - 10 > config::cfg_window_lines;
}

// The column is worked out first: a sideways shift redraws the window and
// may put the current line on another row.
static void cursor_to_column() { screen::place_cursor(); }

// Starts line 1 of an empty buffer at free_start, cursor on its end byte.
static int create_first_line() {
  if (free_room() < 300 && !ensure_room()) return 0;
  own_store.text_changed = true;
  own_store.text_store[own_store.free_start] = line_mark;
  own_store.text_store[own_store.free_start + 1] = 0;
  own_store.line_index[1] = own_store.free_start;
  own_store.free_start = static_cast<uint16_t>(own_store.free_start + 2);
  own_store.next_line_slot = 2;
  own_store.cur_line = 1;
  own_store.cur_pos = line_text(1);
  // The only line of the buffer stands on the top row.
  screen::set_cur_line_row(1);
  screen::place_cursor();
  return 1;
}

// Opens a gap of width bytes at cur_pos in the current line, which is the
// last run below free_start, with the room checked by relocate_for_growth.
static void open_gap(int width) {
  own_store.text_changed = true;
  note_change_at(own_store.cur_pos);
  uint16_t end = line_end_byte(own_store.cur_line);
  std::memmove(own_store.text_store + own_store.cur_pos + width, own_store.text_store + own_store.cur_pos,
               end - own_store.cur_pos + 1);
  own_store.free_start = static_cast<uint16_t>(own_store.free_start + width);
}

static void put_char(uint8_t c, int16_t& count) {
  open_gap(1);
  own_store.text_store[own_store.cur_pos] = c;
  count++;
  if (short_window()) {
    screen::erase_eol();
    screen::echo_char(c);
    screen::echo_char('+');
  } else if (c >= 0x80 && text::utf8() &&
             prev_char_pos(uint16_t(own_store.cur_pos + 1)) < own_store.cur_pos) {
    // The byte ends a character begun by the bytes before it: that
    // character is drawn anew from its own column, and it can take fewer
    // columns than its bytes took alone.
    uint16_t at = own_store.cur_pos;
    own_store.cur_pos = prev_char_pos(uint16_t(at + 1));
    cursor_to_column();
    screen::erase_eol();
    screen::redraw_line_rest(own_store.cur_pos);
    own_store.cur_pos = at;
  } else {
    screen::redraw_line_rest(own_store.cur_pos);
  }
  own_store.cur_pos++;
  cursor_to_column();
}

static void show_split() {
  if (own_store.show_insert_banner) screen::restore_bottom_line();
  screen::erase_eol();
  int shifted = screen::left_column() > 1;
  move_lines(1);
  if (screen::window.window_redrawn) {
    // The window was drawn anew, with the new line in it.
  } else if (config::cfg_insert_line[0] != 0 && !shifted) {
    screen::insert_line();
    screen::draw_lines(own_store.cur_line, 1);
  } else {
    screen::erase_eos();
    int rows = config::cfg_window_lines - screen::cur_line_row() + 1;
    int lines = own_store.next_line_slot - own_store.cur_line;
    screen::draw_lines(own_store.cur_line, static_cast<int16_t>(rows < lines ? rows : lines));
  }
  screen::place_cursor();
  if (own_store.show_insert_banner) screen::enter_insert_mode();
}

// Copies the leading blanks and tabs of the line above the (new) current
// line.  The line above is not touched by these inserts, and its index entry
// follows it if a compaction moves it, so it is read afresh each time.
static int copy_indent() {
  own_store.show_insert_banner = false;
  for (uint16_t i = 0;; i++) {
    uint8_t c = own_store.text_store[line_text(static_cast<int16_t>(own_store.cur_line - 1)) + i];
    if (c != ' ' && c != '\t') break;
    if (!insert_text(c, insert_mode::one_char)) {
      own_store.show_insert_banner = true;
      return 0;
    }
    if (screen::output.tty_mode) {
      // Tty mode shows nothing of an insert but the indentation it copies.
      screen::tty_mode_as shown(0);
      screen::raw_putc(c);
    }
  }
  own_store.show_insert_banner = true;
  screen::restore_bottom_line();
  screen::enter_insert_mode();
  return 1;
}

// A paste in progress inside this insert: the line breaks it has put in and
// the characters it has put on the current line since the last of them.  A
// paste that the store cannot take any further stops at its last line end:
// the characters after it come out again, so that no pasted line is cut and
// joined to the text after the paste.
struct paste_run {
  int lines = 0;
  uint16_t on_line = 0;
};

static void note_taken(paste_run& run, uint8_t c, int pasted) {
  if (!pasted) {
    run = paste_run{};
  } else if (c == carriage_return) {
    ++run.lines;
    run.on_line = 0;
  } else if (c != line_feed) {
    ++run.on_line;
  }
}

// Takes the last n characters before the cursor out of the current line.
static void take_back(uint16_t n) {
  if (n == 0) return;
  uint16_t to = static_cast<uint16_t>(own_store.cur_pos - n);
  copy_run(own_store.cur_pos, to);
  mark_freed_tail(to);
  own_store.cur_pos = static_cast<uint16_t>(own_store.cur_pos - n);
  int16_t col = cursor_column();
  int16_t row = screen::cur_line_row();
  screen::goto_xy(col, row);
  screen::erase_eol();
  screen::redraw_line_rest(own_store.cur_pos);
  screen::goto_xy(col, row);
}

// The end of a paste that found no more room: it keeps its whole lines and
// says how many went in.
static void stop_paste(const paste_run& run) {
  take_back(run.on_line);
  char text[80];
  std::snprintf(text, sizeof text, "Buffer full: %d pasted line%s inserted, the rest was not ",
                run.lines, run.lines == 1 ? "" : "s");
  screen::show_error(text);
}

// The insert's next character; a paste arriving now is text for it.
static int next_text_char(uint8_t* c, int& pasted) {
  const input::paste_use_guard into_insert(input::paste_way::into_insert);
  input::clear_char_pasted();
  int ok = input::next_arg_char(c);
  pasted = input::input_view.paste.char_pasted;
  return ok;
}

static int split_line(int16_t& count, int pasted) {
  if (own_store.next_line_slot >= max_lines) {
    screen::show_error("No more free lines for insert ");
    return 0;
  }
  open_gap(2);
  own_store.text_store[own_store.cur_pos] = 0;
  own_store.text_store[own_store.cur_pos + 1] = line_mark;
  count++;
  std::memmove(own_store.line_index + own_store.cur_line + 2, own_store.line_index + own_store.cur_line + 1,
               (own_store.next_line_slot - own_store.cur_line - 1) * sizeof own_store.line_index[0]);
  own_store.next_line_slot++;
  own_store.line_index[own_store.cur_line + 1] = static_cast<uint16_t>(own_store.cur_pos + 1);
  show_split();
  // Pasted lines bring their own indentation.
  if (config::cfg_autoindent && own_store.cur_line >= 3 && !pasted) return copy_indent();
  return 1;
}

// Handles one character; 0 when the insert must end with failure.
static int take_char(uint8_t c, int mode, int16_t& count, int pasted) {
  if (never_inserted(c)) {
    screen::show_error("Can't insert that char ");
    return 0;
  }
  if (own_store.cur_line < 1 && !create_first_line()) return 0;
  if (!relocate_for_growth()) return 0;
  if (c == ' ' && config::cfg_wrap_width > 1 && !pasted &&
      (screen::screen_col() >= config::cfg_wrap_width || screen::left_column() > 1))
    c = carriage_return;
  if (c == line_feed && mode) return 1;
  if (c == carriage_return) return split_line(count, pasted);
  if (mode && c == config::cfg_erase_char && !pasted) {
    // At the start of line 1 there is nothing to erase, and nothing is
    // taken off the count.
    int nothing_before = own_store.cur_line == 1 && own_store.text_store[own_store.cur_pos - 1] == line_mark;
    // The count is of bytes: an erased character takes all of its own off.
    int bytes = own_store.text_store[own_store.cur_pos - 1] == line_mark
                    ? 1
                    : own_store.cur_pos - prev_char_pos(own_store.cur_pos);
    if (!delete_chars(-1)) return 0;
    if (!nothing_before) count = int16_t(count - bytes);
    return 1;
  }
  put_char(c, count);
  return 1;
}

static void show_rest_of_line() {
  if (!short_window() || own_store.cur_line < 1) return;
  screen::erase_eol();
  screen::redraw_line_rest(own_store.cur_pos);
  cursor_to_column();
}

int insert_text(int16_t ch, insert_mode how) {
  const int mode = how == insert_mode::until_escape;
  if (own_store.show_insert_banner) screen::enter_insert_mode();
  int16_t count = 0;
  uint8_t c = static_cast<uint8_t>(ch & 0xff);
  int pasted = 0;
  paste_run run;
  if (mode) {
    if (!next_text_char(&c, pasted)) {
      screen::enter_command_mode();
      return 0;
    }
    if (c == esc) {
      if (own_store.show_insert_banner) screen::restore_bottom_line();
      screen::enter_command_mode();
      return 1;
    }
  }
  for (;;) {
    if (!take_char(c, mode, count, pasted)) {
      // A pasted character that can go into no line found the store full.
      if (pasted && !never_inserted(c)) stop_paste(run);
      // The hidden rest of the line is shown again even when the insert
      // fails, so the screen never keeps the "+" echo.
      show_rest_of_line();
      screen::enter_command_mode();
      return 0;
    }
    note_taken(run, c, pasted);
    if (!mode) break;
    if (!next_text_char(&c, pasted)) {
      show_rest_of_line();
      screen::enter_command_mode();
      return 0;
    }
    if (c == esc) break;
  }
  show_rest_of_line();
  own_store.last_chars = count;
  own_store.last_lines = -1;
  if (own_store.show_insert_banner) screen::restore_bottom_line();
  screen::enter_command_mode();
  return 1;
}

int insert_char(uint8_t c) { return insert_text(c, insert_mode::one_char); }

void open_line(int16_t n) {
  auto saved_autoindent = config::cfg_autoindent;
  config::cfg_autoindent = 0;
  int m = n < 0 ? -static_cast<int>(n) : n;
  // The cursor goes back up by the breaks actually made, so that it returns
  // to where it was even when the line slots run out on the way.
  int made = 0;
  for (int i = 0; i < m; i++) made += insert_char(carriage_return);
  if (own_store.cur_line >= 1) {
    move_lines(static_cast<int16_t>(-made));
    line_end();
  }
  config::cfg_autoindent = saved_autoindent;
}

int change_chars(int16_t n) {
  if (!delete_chars(n)) return 0;
  return insert_text(1, insert_mode::until_escape);
}

int change_last() {
  if (!delete_last()) return 0;
  return insert_text(1, insert_mode::until_escape);
}

}  // namespace buffer
