// The ":" command: each letter with its range check, message and effect.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/files/names.h"
#include "editor/search/search.h"
#include "editor/shell/parameters.h"
#include "tests/unit/buffer/edit_fixture.h"

using namespace edit_fixture;

namespace {

// Sixty lines are more than the window shows, so a change of home line or window size can be seen
// in the rows. The message flag is cleared last, so that a flag found set later comes from the
// parameter command.
void start_parameters() {
  start_editor(20000);
  load_lines(numbered_lines(60));
  screen::set_message_shown(false);
}

// One run of the command. The count is passed as an argument and not typed, so keys holds only
// what the command itself reads.
struct parameter_case {
  const char* name;
  const char* keys;  // the letter, then any reply the parameter asks for
  int16_t count;
  const char* message;  // "" when none is shown
  // Runs after start_parameters and before the keys are pushed; null when the starting state will
  // do.
  std::function<void()> prepare;
  // Runs after the message has been checked; null when the message is all there is to check.
  std::function<void()> check;
};

TEST(SetParameter, EachLetterWithItsRangeAndEffect) {
  const parameter_case cases[] = {
      {"V without a count", "v", 1, "Bad par val", nullptr,
       [] { EXPECT_EQ(config::cfg_window_lines, 25); }},
      {"V 20", "V", 20, "", nullptr,
       [] {
         // The home line follows the window size, 20 / 2 + 1 = 11. Row 21 is now outside the
         // window and must be blank, so the old text there has to be wiped.
         EXPECT_EQ(config::cfg_window_lines, 20);
         EXPECT_EQ(screen::home_line(), 11);
         EXPECT_EQ(screen_row(20), "line 20");
         EXPECT_EQ(screen_row(21), "");
       }},
      {"V above the screen", "v", 26, "Bad par val", nullptr,
       [] { EXPECT_EQ(config::cfg_window_lines, 25); }},
      {"D 5", "d", 5, "", [] { put_cursor(30, 1); },
       [] {
         // The new home line takes effect at once: the cursor's line, 30, is moved to row 5 and
         // does not wait for the next scroll.
         EXPECT_EQ(screen::home_line(), 5);
         EXPECT_EQ(screen::cur_line_row(), 5);
         EXPECT_EQ(screen_row(5), "line 30");
       }},
      {"D 30", "d", 30, "Bad par val", nullptr, [] { EXPECT_EQ(screen::home_line(), 16); }},
      {"D 0", "d", 0, "Bad par val", nullptr, [] { EXPECT_EQ(screen::home_line(), 16); }},
      {"F 0", "f", 0, "", nullptr, [] { EXPECT_EQ(search::search_state.find_exact, 1); }},
      {"F", "f", 1, "", [] { search::set_exact_case(true); }, [] { EXPECT_EQ(search::search_state.find_exact, 0); }},
      {"S above the home line", "s", 16, "Bad par val", nullptr,
       [] { EXPECT_EQ(screen::window.scroll_window, 0); }},
      {"S negative", "s", -1, "Bad par val", nullptr, [] { EXPECT_EQ(screen::window.scroll_window, 0); }},
      {"S 15", "s", 15, "", nullptr, [] { EXPECT_EQ(screen::window.scroll_window, 15); }},
      {"T", "t", 1, "", nullptr,
       [] {
         EXPECT_EQ(screen::output.tty_mode, 1);
         EXPECT_EQ(screen::output.tty_line_pos, 1000);
       }},
      // Any count but 0 is tty mode on, and the mode shown is 1.
      {"T 5", "t", 5, "", nullptr, [] { EXPECT_EQ(screen::output.tty_mode, 1); }},
      {"T -1", "t", -1, "", nullptr, [] { EXPECT_EQ(screen::output.tty_mode, 1); }},
      // In tty mode keys come as typed lines.
      {"T 0", "t\r", 0, "", [] { screen::set_tty_mode(1); }, [] { EXPECT_EQ(screen::output.tty_mode, 0); }},
      {"R 0", "r", 0, "Bad par val", nullptr, [] { EXPECT_EQ(input::input_view.repeat.rpt_current, 0); }},
      {"R 6", "r", 6, "Bad par val", nullptr, [] { EXPECT_EQ(input::input_view.repeat.rpt_current, 0); }},
      {"R 3", "r", 3, "", nullptr, [] { EXPECT_EQ(input::input_view.repeat.rpt_current, 2); }},
      {"A", "a", 1, "", nullptr, [] { EXPECT_EQ(config::cfg_autoindent, 1); }},
      {"A 0", "a", 0, "", [] { config::cfg_autoindent = 1; },
       [] { EXPECT_EQ(config::cfg_autoindent, 0); }},
      {"E 4", "e", 4, "", nullptr, [] { EXPECT_EQ(config::cfg_tab_width, 4); }},
      {"E negative", "e", -3, "", nullptr, [] { EXPECT_EQ(config::cfg_tab_width, 0); }},
      {"M 0", "m", 0, "", nullptr, [] { EXPECT_EQ(config::cfg_wild_cards, 0); }},
      {"M keeps the low byte", "m", 257, "", [] { config::cfg_wild_cards = 0; },
       [] { EXPECT_EQ(config::cfg_wild_cards, 1); }},
      {"W 72", "w", 72, "", nullptr, [] { EXPECT_EQ(config::cfg_wrap_width, 72); }},
      {"O read-only", "o", 1, "Can't :o, R/O",
       [] {
         // The output name is set beforehand so that the check can tell a refused command from one
         // that cleared or replaced the name.
         files::set_read_only(true);
         files::set_output_name("KEEP.TXT");
       },
       [] { EXPECT_STREQ(files::files_state.dest_name, "KEEP.TXT"); }},
      {"O", "oNEW.TXT\r", 1, "", [] { files::set_output_name("OLD.TXT"); },
       [] {
         EXPECT_STREQ(files::files_state.dest_name, "NEW.TXT");
         EXPECT_EQ(screen_row(1), "line 1");
       }},
      {"U", "uxy.\r", 1, "", nullptr, [] { EXPECT_STREQ(config::cfg_user_wild_set, "xy."); }},
      {"unknown letter", "q", 1, "Bad par name", nullptr, nullptr},
  };
  for (const parameter_case& c : cases) {
    SCOPED_TRACE(c.name);
    start_parameters();
    if (c.prepare) c.prepare();
    platform::push_keys(c.keys);
    shell::set_parameter(c.count);
    // A command that refuses early may leave part of its reply unread, and those keys would
    // otherwise be taken by the next case.
    platform::clear_pushed_keys();
    if (*c.message) {
      EXPECT_EQ(message_row(), c.message);
    } else {
      // With no message expected, the flag is tested and not the row's text.
      EXPECT_EQ(screen::output.message_shown, 0);
    }
    if (c.check) c.check();
  }
}

// The body holds two commands, 9:r and an insert of X. Two rounds make four passes, and the fifth
// reads the v after the loop. The value 9 is out of range for r, but the command still counts as
// done, so the loop is not stopped and both X's go in.
TEST(SetParameter, ARepeatLoopGoesOnAfterABadValue) {
  start_parameters();
  platform::push_keys("2<9:riX\x1b>\x1b\x1bv");
  for (int pass = 0; pass < 5; ++pass) ASSERT_EQ(shell::edit_pass(), 1);
  platform::clear_pushed_keys();
  EXPECT_EQ(line_string(1), "XXline 1");
  EXPECT_EQ(input::input_view.repeat.rpt_count[0], 0);
  EXPECT_EQ(shell::shell_state.cmd_ok, 1);
  // The refused 9 has not changed which buffer is current.
  EXPECT_EQ(input::input_view.repeat.rpt_current, 0);
}

}  // namespace
