// Compares the emulated screen with the store: every window row shows the
// line that belongs there (row r shows line cur_line - cur_line_row + r,
// blank past the end, from left_column on), the window is full unless line
// 1 is on its top row, and the cursor stands on its character.  Lines are shown with tabs expanded and control characters as
// "^" and a letter.
#pragma once

#include <string>

#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "tests/unit/buffer/edit_fixture.h"

namespace edit_fixture {

// The screen form of text: tab stops every cfg_tab_width columns (or "^I"),
// other control characters as "^" and a letter, up to `columns`: a row shows
// only what the line drawer builds, which starts no character past
// screen::image_columns, while the cursor's column is counted without a limit.
inline std::string display_form(const std::string& text, size_t columns = std::string::npos) {
  std::string shown;
  int16_t tab = config::cfg_tab_width;
  for (char ch : text) {
    if (shown.size() >= columns) break;
    uint8_t b = uint8_t(ch);
    if (b == 9 && tab > 0) {
      shown += ' ';
      while (shown.size() % size_t(tab) != 0) shown += ' ';
    } else if (b < 32) {
      shown += '^';
      shown += char(b + 64);
    } else {
      shown += ch;
    }
  }
  return shown;
}

// "" when the window has the shape a fresh window has: rows below the last
// line stay blank only while line 1 is on the top row.  Scrolling and the
// choice of the cursor row rely on it.
inline std::string window_shape_problem() {
  if (buffer::buffer_state.cur_line < 1) return "";
  int top = buffer::buffer_state.cur_line - screen::cur_line_row() + 1;
  if (top > 1 && top + config::cfg_window_lines - 1 >= buffer::buffer_state.next_line_slot)
    return "blank rows below the last line while line " + std::to_string(top) + " is on the top row";
  return "";
}

// "" when the screen's cursor stands on the cursor's character of the
// current line, else where it stands instead.
inline std::string cursor_problem() {
  uint8_t row = 0, col = 0;
  platform::screen_cursor(row, col);
  std::string before = line_string(buffer::buffer_state.cur_line).substr(0, buffer::buffer_state.cur_pos - buffer::line_text(buffer::buffer_state.cur_line));
  int want_col = int(display_form(before).size()) + 2 - screen::left_column();
  if (row + 1 != screen::cur_line_row() || col + 1 != want_col)
    return "cursor at row " + std::to_string(row + 1) + " column " + std::to_string(col + 1) + ", not row " +
           std::to_string(int(screen::cur_line_row())) + " column " + std::to_string(want_col);
  return "";
}

// "" when the window matches, else the first difference.
inline std::string window_problem() {
  if (!screen::output.screen_updates) return "";
  int16_t window = config::cfg_window_lines;
  for (int row = 1; row <= window; ++row) {
    if (row == config::cfg_screen_lines && screen::output.message_shown) continue;
    int line = buffer::buffer_state.cur_line - screen::cur_line_row() + row;
    std::string want;
    if (buffer::buffer_state.cur_line >= 1 && line >= 1 && line < buffer::buffer_state.next_line_slot)
      want = display_form(line_string(int16_t(line)), screen::image_columns);
    want = want.size() >= size_t(screen::left_column()) ? want.substr(screen::left_column() - 1, 80) : "";
    while (!want.empty() && want.back() == ' ') want.pop_back();
    std::string shown = screen_row(row);
    if (shown != want) return "row " + std::to_string(row) + " shows \"" + shown + "\", not \"" + want + "\"";
  }
  std::string shape = window_shape_problem();
  if (!shape.empty()) return shape;
  // A window shorter than the screen leaves the rows below it blank, up to
  // the message row.
  for (int row = window + 1; row < config::cfg_screen_lines; ++row)
    if (!screen_row(row).empty()) return "row " + std::to_string(row) + " below the window shows \"" + screen_row(row) + "\"";
  if (buffer::buffer_state.cur_line < 1) return "";
  return cursor_problem();
}

}  // namespace edit_fixture
