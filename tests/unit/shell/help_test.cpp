// The help screens: the parameter screen and the command list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/files/names.h"
#include "editor/search/search.h"
#include "editor/shell/command_names.h"
#include "editor/shell/help.h"
#include "editor/shell/parameters.h"
#include "tests/unit/buffer/edit_fixture.h"

using namespace edit_fixture;

namespace {

// The store size goes straight to the fixture. The parameter screen test passes 45000 and finds it
// again on row 10 as 30000+15000.
void start_help(uint16_t store_bytes = 20000) {
  start_with({"line 1", "line 2", "line 3"}, store_bytes);
}

// Buffers count from 0 here but from 1 on the screen, so b = 0 is shown as "#1". The body must be
// stored first, because closing it needs its final length.
void set_repeat_buffer(int b, const std::string& body) {
  for (size_t i = 0; i < body.size(); ++i) input::set_repeat_char(int16_t(b), int16_t(i), uint8_t(body[i]));
  input::close_repeat_body(int16_t(b), int16_t(body.size()));
}

// The screen writers print from the cursor on, so the row numbers the tests expect hold only after
// the screen is blanked and the cursor set to the top left.
void from_the_top() {
  screen::clear_screen();
  screen::goto_xy(1, 1);
}

TEST(HelpScreen, ParameterScreen) {
  start_help(45000);
  // The 16 recent commands form a ring with no ending 0, hence memcpy. With the index at 4 the
  // listing starts at 'e', runs to 'p' and wraps round to "abcd".
  std::memcpy(config::recent_cmds, "abcdefghijklmnop", 16);
  config::recent_cmd_index = 4;
  files::set_output_name("OUT.TXT");
  files::set_starting_name("IN.TXT");
  std::strcpy(config::cfg_user_wild_set, "xyz");
  // The length is given as 4 because the pattern holds a 0 byte, where a string function would
  // stop. On row 8 that byte appears as ^@.
  search::set_pattern(reinterpret_cast<const uint8_t*>("ab\0x"), 4);
  config::cfg_ctrlz_eof = 1;
  // Too long for one row: "#1: <" takes 5 columns and "+more+" takes 6, which leaves 69 of the 90
  // characters in a row of 80.
  set_repeat_buffer(0, std::string(90, 'a'));
  set_repeat_buffer(1, "ifoo\x1b");
  from_the_top();
  shell::write_parameter_screen(0);

  EXPECT_EQ(screen_row(1), "Parameter : cur val (1=y, 0=n)    Prev 16 cmds:efghijklmnopabcd");
  EXPECT_EQ(screen_row(2), "A-Autoindent: 0  T-TTY mode: 0  E-Expand tabs: 8");
  EXPECT_EQ(screen_row(3), "F-Find: ignore case: 1    M-Match wild cards: 1");
  EXPECT_EQ(screen_row(4), "U-User wild card set: xyz");
  EXPECT_EQ(screen_row(5), "D disp line:16  S-Scroll window:0  V-Virtual window:25/25  W-Wrap width:0");
  EXPECT_EQ(screen_row(6), "O-Output file: OUT.TXT  (input file is: IN.TXT)");
  EXPECT_EQ(screen_row(7), "");
  EXPECT_EQ(screen_row(8), "Find: |ab^@x|");
  EXPECT_EQ(screen_row(10), "Max chars: 30000+15000  Max lines: 3500  Cur line: 1    ^Z for EOF");
  EXPECT_EQ(screen_row(12), "R-Repeat buffer: 1   All repeat buffers : <contents>:");
  EXPECT_EQ(screen_row(13), "#1: <" + std::string(69, 'a') + "+more+");
  EXPECT_EQ(screen_row(14), "#2: <ifoo^[>");
  EXPECT_EQ(screen_row(15), "#3: <>");
  EXPECT_EQ(screen_row(17), "#5: <>");
}

TEST(HelpScreen, FindCaseSetByTheFParameter) {
  start_help();
  // The pushed "f" is the parameter letter that set_parameter reads. It turns ignore case from the
  // starting 1, seen in the test above, to 0.
  platform::push_keys("f");
  shell::set_parameter(0);
  platform::clear_pushed_keys();
  from_the_top();
  shell::write_parameter_screen(0);
  EXPECT_EQ(screen_row(3), "F-Find: ignore case: 0    M-Match wild cards: 1");
}

TEST(HelpScreen, CommandListShowsTheKeysInForce) {
  start_help();
  from_the_top();
  shell::write_command_list();
  EXPECT_EQ(screen_row(1), "Commands (n => count allowed):");
  EXPECT_EQ(screen_row(2), "   nA  Apnd to sv buff    B  Buffer beg         ^B File beg");
  EXPECT_EQ(screen_row(18), "   n:   p Set param p     ?  Help               *  Insert find pat");
  EXPECT_EQ(screen_row(20), "   n<>$$ Rpt loop        @  Invoke cmd file   $  Escape");
  EXPECT_EQ(screen_row(21), "Wild cards:");
  EXPECT_EQ(screen_row(23), "^X-any character ^U-user set  -- ^W-word of ^..  ^N-not in word of ^..");

  // The second listing must follow the key table: 'z' is shown as a capital and 0x02 as ^B. Two
  // commands then show ^B, since the list prints keys without comparing them.
  config::cfg_key_table[shell::cmd_append_to_save_buffer] = 'z';
  config::cfg_key_table[shell::cmd_buffer_beginning] = 0x02;
  from_the_top();
  shell::write_command_list();
  EXPECT_EQ(screen_row(2), "   nZ  Apnd to sv buff    ^B Buffer beg         ^B File beg");
}

// Each screen's reply is one key: a blank after the parameter screen goes
// back to the text, any other key shows the command list, whose reply then
// resumes.  The key after them is left for the next command.
TEST(HelpScreen, RepliesEndTheScreens) {
  // With " Z" the blank ends help at once. With "xyZ" the x brings up the command list and the y
  // leaves it. Both must leave Z unread and the text back on row 1.
  for (const char* keys : {" Z", "xyZ"}) {
    SCOPED_TRACE(keys);
    start_help();
    platform::push_keys(keys);
    shell::show_help();
    EXPECT_EQ(platform::read_key(), 'Z');
    EXPECT_EQ(screen_row(1), "line 1");
    platform::clear_pushed_keys();
  }
}

// The command list shows every command of the help table once, and only
// those: a wrong code in the table would list another command's key.
TEST(HelpScreen, TheHelpTableDescribesCodes1To51Once) {
  int seen[shell::command_count + 1] = {};
  for (int i = 0; i < shell::help_entry_count; ++i) {
    int16_t code = shell::help_table[i].code;
    // The range is asserted before the code is used as an index into seen.
    ASSERT_GE(code, 1) << i;
    ASSERT_LE(code, 51) << i;
    ++seen[code];
  }
  for (int code = 1; code <= 51; ++code) EXPECT_EQ(seen[code], 1) << "code " << code;
  // The table holds one entry more than help_entry_count: an end mark whose text is "/".
  EXPECT_STREQ(shell::help_table[shell::help_entry_count].text, "/");
}

TEST(HelpScreen, TtyModeIsShownAsItWasWhenHelpWasAsked) {
  start_help();
  // The text drawn by start_help is wiped first, so that the parameter screen begins on row 1. Tty
  // mode is set after the reset and so applies to the start-up state.
  platform::reset_screen();
  screen::reset_screen_state();
  screen::set_tty_mode(1);
  platform::push_keys(" ");
  shell::show_help();
  platform::clear_pushed_keys();
  EXPECT_EQ(screen::output.tty_mode, 1);
  // Only the first 30 columns are compared, because the recent commands follow further along the
  // row.
  EXPECT_EQ(screen_row(1).substr(0, 30), "Parameter : cur val (1=y, 0=n)");
  EXPECT_EQ(screen_row(2), "A-Autoindent: 0  T-TTY mode: 1  E-Expand tabs: 8");
}

}  // namespace
