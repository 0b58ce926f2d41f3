// A fresh editor screen for each test: the editor fixture's start-up state
// with a 60000-byte store, a blank emulated screen, a driver that has not
// seen a byte yet, and a buffer filled directly with the lines a test needs,
// nothing drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/output/pc_driver.h"
#include "tests/unit/buffer/edit_fixture.h"

namespace screen_test {

using edit_fixture::screen_row;
using edit_fixture::store_lines;

// "line 0007" and so on: every line of a long buffer is told apart on
// the screen.
inline std::string numbered(int i) {
  char text[24];
  std::snprintf(text, sizeof text, "line %04d", i);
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

inline void load_numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(numbered(i));
  store_lines(lines);
}

// Current line n, cursor on its first character.
inline void go_to_line(int n) {
  buffer::set_cursor(int16_t(n), uint16_t(buffer::buffer_state.line_index[n] + 1));
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { edit_fixture::start_editor(60000); }
};

}  // namespace screen_test
