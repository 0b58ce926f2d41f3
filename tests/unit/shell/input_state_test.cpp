// The character stream's one state object: how a paste is taken is put back
// as it was after a guarded read, and one reset returns every part to its
// start while the edit loop's hooks stay.
#include <gtest/gtest.h>

#include "editor/input/command_log.h"
#include "editor/input/paste.h"
#include "editor/input/repeat.h"
#include "editor/input/state.h"
#include "tests/unit/shell/input_fixture.h"

namespace input_test {
namespace {

using InputStateTest = InputTest;

void redraw_for_test() {}

// A guard inside another puts back the outer one's way, not a fixed one.
TEST_F(InputStateTest, PasteGuardPutsBackTheWayBefore) {
  ASSERT_EQ(input::input_view.paste.use, input::paste_way::by_mode);
  {
    const input::paste_use_guard into_insert(input::paste_way::into_insert);
    EXPECT_EQ(input::input_view.paste.use, input::paste_way::into_insert);
    {
      const input::paste_use_guard refused(input::paste_way::refused);
      EXPECT_EQ(input::input_view.paste.use, input::paste_way::refused);
    }
    EXPECT_EQ(input::input_view.paste.use, input::paste_way::into_insert);
  }
  EXPECT_EQ(input::input_view.paste.use, input::paste_way::by_mode);
}

TEST_F(InputStateTest, ResetReturnsEveryPartToItsStartAndKeepsTheHooks) {
  const input::stream_hooks hooks = input::input_view.hooks;
  input::set_cmdfile_redraw(redraw_for_test);
  input::select_repeat(3);
  input::set_repeat_char(3, 0, 'x');
  input::close_repeat_body(3, 1);
  input::set_repeat_count(3, 4);
  input::set_repeat_newline(true);
  input::set_command_log(1);
  input::open_log();
  ASSERT_NE(input::input_view.log.file, nullptr);

  input::reset_input_state();

  const input::input_state fresh;
  const input::input_state& now = input::input_view;
  EXPECT_EQ(now.cmd_file, nullptr);
  EXPECT_EQ(now.log.enabled, fresh.log.enabled);
  EXPECT_EQ(now.log.file, nullptr);
  EXPECT_EQ(now.log.column, fresh.log.column);
  EXPECT_EQ(now.paste.use, fresh.paste.use);
  EXPECT_EQ(now.repeat.rpt_current, 0);
  EXPECT_FALSE(now.repeat.rpt_newline);
  for (int b = 0; b < input::rpt_buffers; ++b) {
    EXPECT_EQ(now.repeat.rpt_count[b], 0) << b;
    EXPECT_EQ(now.repeat.rpt_len[b], 0) << b;
    EXPECT_EQ(now.repeat.rpt_text[b][0], '>') << b;
    EXPECT_EQ(now.repeat.rpt_text[b][1], 0) << b;
  }
  EXPECT_EQ(now.reply_held_key, -1);
  EXPECT_EQ(now.hooks.cmdfile_redraw, redraw_for_test) << "the edit loop's hooks stay";
  input::set_cmdfile_redraw(hooks.cmdfile_redraw);
}

}  // namespace
}  // namespace input_test
