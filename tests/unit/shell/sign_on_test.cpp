// The sign-on as the screen shows it, and its absence in tty mode.
#include <gtest/gtest.h>

#include "editor/shell/main_flow.h"
#include "tests/unit/buffer/edit_fixture.h"

namespace {

TEST(SignOn, NamesTheEditorItsVersionAndTheTerminal) {
  edit_fixture::start_editor();
  screen::clear_screen();
  shell::show_sign_on();
  EXPECT_EQ(edit_fixture::screen_row(1),
            "NEB - Full Screen Editor  - NEB (1/10/86) - Terminal: IBM-PC");
  EXPECT_EQ(edit_fixture::screen_row(2), "");
  EXPECT_EQ(edit_fixture::screen_row(3), "? for help");
  EXPECT_EQ(edit_fixture::screen_row(4), "");
  // The cursor counts from 0 where screen_row counts from 1, so row 4, column 0 is the start of
  // the fifth line, just under the blank fourth.
  uint8_t row = 0, col = 0;
  platform::screen_cursor(row, col);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 0);
}

TEST(SignOn, NothingReachesTheScreenInTtyMode) {
  edit_fixture::start_editor();
  screen::clear_screen();
  screen::set_tty_mode(1);
  shell::show_sign_on();
  // The mode outlasts the call, so it is put back before the checks and later tests in this
  // process do not inherit it.
  screen::set_tty_mode(0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(edit_fixture::screen_row(row), "") << row;
}

}  // namespace
