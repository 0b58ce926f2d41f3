// A small editor for unit tests: the built-in configuration, an empty
// emulated screen, a store of a chosen size filled with given lines, and
// views of the buffer as lines or as one flat text and of the screen as rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/record/record.h"
#include "editor/buffer/delete.h"
#include "editor/buffer/insert.h"
#include "editor/buffer/invariants.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/input/command_file.h"
#include "editor/input/keyboard.h"
#include "editor/input/repeat.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/search/search.h"
#include "editor/shell/edit_loop.h"
#include "editor/shell/main_flow.h"
#include "platform/platform.h"

namespace edit_fixture {

// Everything back to start-up, with an empty store of store_bytes bytes.
inline void start_editor(uint16_t store_bytes = 20000) {
  platform::clear_pushed_keys();
  platform::clear_faults();
  platform::reset_screen();
  (void)buffer::allocate_line_index();
  if (!buffer::buffer_state.text_store || buffer::buffer_state.store_size != store_bytes) (void)buffer::allocate_store(store_bytes);
  shell::reset_editor_state();
  screen::set_cur_line_row(1);
  screen::set_left_column(1);
  screen::set_home_line(config::cfg_home_line);
  screen::set_scroll_window(config::cfg_scroll_window);
}

// Appends lines at free_start as reading the input file does and puts the
// cursor on the first character of line 1; nothing is drawn.
inline void append_lines(const std::vector<std::string>& lines) {
  for (const std::string& text : lines) {
    uint16_t at = buffer::buffer_state.free_start;
    buffer::buffer_state.text_store[at] = buffer::line_mark;
    for (size_t i = 0; i < text.size(); i++) buffer::buffer_state.text_store[at + 1 + i] = uint8_t(text[i]);
    buffer::buffer_state.text_store[at + 1 + text.size()] = 0;
    buffer::buffer_state.line_index[buffer::buffer_state.next_line_slot] = at;
    buffer::set_text_end(uint16_t(at + text.size() + 2), int16_t(buffer::buffer_state.next_line_slot + 1));
  }
  if (buffer::buffer_state.next_line_slot > 1) {
    buffer::set_cursor(1, buffer::line_text(1));
  }
}

// append_lines, then the window drawn.
inline void load_lines(const std::vector<std::string>& lines) {
  append_lines(lines);
  if (buffer::buffer_state.next_line_slot > 1) screen::redraw_window();
}

// The lines as the whole buffer (whatever it held before), the cursor at the
// start of line 1; nothing is drawn.  For tests of the screen itself.
inline void store_lines(const std::vector<std::string>& lines) {
  buffer::init_buffer();
  append_lines(lines);
}

// "line 1" to "line count".
inline std::vector<std::string> numbered_lines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; i++) lines.push_back("line " + std::to_string(i));
  return lines;
}

inline void start_with(const std::vector<std::string>& lines, uint16_t store_bytes = 20000) {
  start_editor(store_bytes);
  load_lines(lines);
}

inline std::string line_string(int16_t line) {
  std::string text;
  for (uint16_t p = buffer::line_text(line); buffer::buffer_state.text_store[p] != 0; p++)
    text += char(buffer::buffer_state.text_store[p]);
  return text;
}

inline std::vector<std::string> buffer_lines() {
  std::vector<std::string> lines;
  for (int16_t i = 1; i < buffer::buffer_state.next_line_slot; i++) lines.push_back(line_string(i));
  return lines;
}

// The buffer as one text with "\n" between lines, where a line crossing is
// one character, as the motions count it.
inline std::string flat_text() {
  std::string text;
  for (int16_t i = 1; i < buffer::buffer_state.next_line_slot; i++) {
    if (i > 1) text += '\n';
    text += line_string(i);
  }
  return text;
}

// The cursor's offset in flat_text().
inline int flat_cursor() {
  if (buffer::buffer_state.cur_line < 1) return 0;
  int at = 0;
  for (int16_t i = 1; i < buffer::buffer_state.cur_line; i++) at += buffer::line_length(i) + 1;
  return at + (buffer::buffer_state.cur_pos - buffer::line_text(buffer::buffer_state.cur_line));
}

// Cursor to 1-based character position pos of line.
inline void put_cursor(int16_t line, int pos) {
  buffer::set_cursor(line, uint16_t(buffer::line_text(line) + pos - 1));
  screen::redraw_window();
}

// Character position (1-based) of the cursor in its line.
inline int cursor_pos() { return buffer::buffer_state.cur_pos - buffer::line_text(buffer::buffer_state.cur_line) + 1; }

inline std::string store_problem() {
  std::string why;
  if (buffer::check_store_invariants(&why)) return "";
  return why.empty() ? "broken store" : why;
}

// The message row as text, trailing blanks removed.
inline std::string message_row() {
  std::string row = platform::screen_row_text(config::cfg_screen_lines - 1);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

inline std::string screen_row(int row) {
  std::string text = platform::screen_row_text(row - 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace edit_fixture
