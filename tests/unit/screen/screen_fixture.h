// A fresh editor screen for each test: built-in configuration, blank
// emulated screen, a driver that has not seen a byte yet, and a buffer
// filled directly with the lines a test needs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/record/record.h"
#include "editor/buffer/invariants.h"
#include "editor/buffer/store.h"
#include "editor/screen/output.h"
#include "editor/screen/pc_driver.h"
#include "editor/screen/window.h"
#include "editor/shell/command_file.h"
#include "editor/shell/keyboard.h"
#include "platform/platform.h"

namespace screen_test {

// "line 0007" and so on: every line of a long buffer is told apart on
// the screen.
inline std::string numbered(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "line %04d", i);
  return text;
}

inline std::string row_text(int row) {  // 1-based, trailing blanks dropped
  std::string text = platform::screen_row_text(row - 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Cursor on the emulated screen, 1-based like the editor's rows and columns.
struct cursor_at {
  int col, row;
  bool operator==(const cursor_at&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const cursor_at& c) {
  return out << "(col " << c.col << ", row " << c.row << ")";
}
inline cursor_at screen_cursor() {
  uint8_t row = 0, col = 0;
  platform::screen_cursor(row, col);
  return {col + 1, row + 1};
}

// Puts the store in the state a file read would leave: the lines one after
// another from offset 1, the cursor on the first character of line 1.
inline void load_lines(const std::vector<std::string>& lines) {
  buffer::init_buffer();
  uint16_t at = buffer::free_start;
  int16_t i = 1;
  for (const std::string& text : lines) {
    buffer::line_index[i++] = at;
    buffer::text_store[at++] = buffer::line_mark;
    for (char c : text) buffer::text_store[at++] = uint8_t(c);
    buffer::text_store[at++] = 0;
  }
  buffer::free_start = at;
  buffer::next_line_slot = i;
  buffer::cur_line = lines.empty() ? 0 : 1;
  buffer::cur_pos = lines.empty() ? 0 : uint16_t(buffer::line_index[1] + 1);
  std::string why;
  ASSERT_TRUE(buffer::check_store_invariants(&why)) << why;
}

inline void load_numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(numbered(i));
  load_lines(lines);
}

// Current line n, cursor on its first character.
inline void go_to_line(int n) {
  buffer::cur_line = int16_t(n);
  buffer::cur_pos = uint16_t(buffer::line_index[n] + 1);
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int allocated = 0;
    if (!allocated) {
      ASSERT_TRUE(buffer::allocate_line_index());
      ASSERT_TRUE(buffer::allocate_store(60000));
      allocated = 1;
    }
    config::reset_config_state();
    buffer::reset_buffer_state();
    shell::cmdfile_active = 0;
    shell::reset_keyboard_state();
    screen::reset_screen_state();
    platform::reset_screen();
    config::cur_line_row = 1;
    config::left_column = 1;
    config::home_line = config::cfg_home_line;
    screen::scroll_window = config::cfg_scroll_window;
  }
};

}  // namespace screen_test
