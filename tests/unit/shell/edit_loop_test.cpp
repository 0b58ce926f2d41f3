// The edit loop: keys that are no command, the empty-buffer rule, case
// folding and synonyms, counts of page moves, note slots and jump back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/buffer/edit_fixture.h"

namespace {

using edit_fixture::message_row;
using edit_fixture::numbered_lines;

// Types the keys and runs passes of the loop until they are used up.
void run_keys(const std::string& keys, int passes = 1) {
  platform::push_keys(keys);
  for (int i = 0; i < passes; ++i) shell::edit_pass();
}

class EditLoop : public ::testing::Test {
 protected:
  void start(const std::vector<std::string>& lines) {
    edit_fixture::start_with(lines);
    shell::start_edit_loop();
  }
  void TearDown() override { EXPECT_EQ(edit_fixture::store_problem(), ""); }
};

TEST_F(EditLoop, KeysThatAreNoCommandShowTheKeyAsTyped) {
  struct Case {
    std::string key;
    std::string message;
  } cases[] = {
      {"z", "Bad command: z"},   {"Z", "Bad command: Z"},   {"\x03", "Bad command: ^C"},
      {"~", "Bad command: ~"},   {"\x1b", "Bad command: ^["}, {"\x1f", "Bad command: ^_"},
  };
  for (const Case& c : cases) {
    start({"one", "two"});
    run_keys(c.key);
    EXPECT_EQ(message_row(), c.message) << int(c.key[0]);
    EXPECT_EQ(shell::shell_state.cmd_ok, 0);
    EXPECT_EQ(shell::shell_state.cur_cmd, shell::no_command);
  }
}

TEST_F(EditLoop, OnAnEmptyBufferOnlyTheSevenStartingCommandsRun) {
  const int16_t allowed[] = {9, 20, 22, 25, 27, 28, 41};
  for (int16_t code = 1; code <= 53; ++code) {
    bool expect = std::find(std::begin(allowed), std::end(allowed), code) != std::end(allowed);
    EXPECT_EQ(shell::allowed_on_empty_buffer(code), expect ? 1 : 0) << "code " << code;
    if (expect) continue;
    start({});
    run_keys(std::string(1, char(config::cfg_key_table[code])));
    EXPECT_EQ(message_row(), "Can't, buffer empty. Insert 1st") << "code " << code;
    EXPECT_EQ(shell::shell_state.cmd_ok, 0) << "code " << code;
  }
}

TEST_F(EditLoop, InsertStartsAnEmptyBuffer) {
  start({});
  run_keys("iabc\x1b");
  EXPECT_EQ(edit_fixture::buffer_lines(), std::vector<std::string>{"abc"});
  EXPECT_EQ(shell::shell_state.cmd_ok, 1);
}

TEST_F(EditLoop, CaseFoldingAndTheBuiltInSynonyms) {
  struct Case {
    std::string keys;
    int passes;
    int16_t line;
    int pos;
  } cases[] = {
      {"D", 1, 2, 1},    // upper-case letters are the lower-case commands
      {"\r", 1, 2, 1},   // carriage return stands for d
      {"  ", 2, 1, 3},   // a blank stands for r
      {"4r[", 2, 1, 1},  // [ stands for { (word left)
      {"4r]", 2, 1, 1},  // and so does ]
  };
  for (const Case& c : cases) {
    start({"ab cd", "second"});
    run_keys(c.keys, c.passes);
    EXPECT_EQ(buffer::buffer_state.cur_line, c.line) << c.keys;
    EXPECT_EQ(edit_fixture::cursor_pos(), c.pos) << c.keys;
  }
}

TEST_F(EditLoop, TheLargestNegativeCountStillReversesTheDirection) {
  start({"ab cd", "second"});
  run_keys("-32768l");  // 32768 wraps to -32768, which has no 16-bit opposite
  EXPECT_EQ(buffer::buffer_state.cur_line, 2);
  EXPECT_EQ(edit_fixture::cursor_pos(), 7);
}

TEST_F(EditLoop, PageMovesByWindowHeightsWithinTheBuffer) {
  struct Case {
    int lines;
    std::string keys;
    int passes;
    int16_t line;
  } cases[] = {
      {100, "3p", 1, 76},    {100, "3p-1p", 2, 51}, {100, "h", 1, 13},
      {50, "3p", 1, 50},     {100, "2000p", 1, 100}, {100, "e-2000p", 2, 1},
  };
  for (const Case& c : cases) {
    start(numbered_lines(c.lines));
    run_keys(c.keys, c.passes);
    EXPECT_EQ(buffer::buffer_state.cur_line, c.line) << c.keys;
  }
}

TEST_F(EditLoop, NoteSlotsAndResetToThem) {
  start(numbered_lines(30));
  run_keys("5d", 1);   // line 6
  run_keys("n", 1);    // slot 1
  run_keys("5d", 1);   // line 11
  run_keys("0n", 1);   // slot 0
  run_keys("5d", 1);   // line 16
  run_keys("12n", 1);  // slot 0 again
  run_keys("b", 1);
  run_keys("\x0e", 1);  // ^N without a count: slot 1
  EXPECT_EQ(buffer::buffer_state.cur_line, 6);
  run_keys("0\x0e", 1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 16);
  EXPECT_EQ(edit_fixture::cursor_pos(), 1);
}

TEST_F(EditLoop, JumpBackReturnsAndReturnsAgain) {
  start(numbered_lines(150));
  run_keys("100d");
  EXPECT_EQ(buffer::buffer_state.cur_line, 101);
  run_keys("j");
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
  run_keys("j");
  EXPECT_EQ(buffer::buffer_state.cur_line, 101);
  run_keys("m");  // memory status leaves the jump-back line alone
  run_keys("j");
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
}

TEST_F(EditLoop, ANoteOnADeletedLineIsNoLongerThere) {
  start(numbered_lines(10));
  run_keys("e");
  run_keys("3n");  // the last line, in slot 3
  run_keys("\x0b");  // kill it
  run_keys("3\x0e");
  EXPECT_EQ(message_row(), "Line no longer there");
  EXPECT_EQ(shell::shell_state.cmd_ok, 1);
  EXPECT_EQ(shell::shell_state.note_lines[3], buffer::buffer_state.cur_line);
}

TEST_F(EditLoop, ReservedCommandsDoNothingAndSucceed) {
  start({"text"});
  for (const char* key : {"(", ")"}) {
    run_keys(key);
    EXPECT_EQ(shell::shell_state.cmd_ok, 1);
    EXPECT_EQ(edit_fixture::buffer_lines(), std::vector<std::string>{"text"});
    EXPECT_EQ(message_row(), "");
  }
}

TEST_F(EditLoop, TheExitCommandEndsTheLoop) {
  start({"text"});
  platform::push_keys("d\x18");
  shell::edit_loop();
  EXPECT_EQ(shell::shell_state.cur_cmd, shell::cmd_exit);
  EXPECT_EQ(edit_fixture::screen_row(1), "Exit");
}

#ifdef NEB_CHECK_STORE
// In the checking build a command that leaves the store broken stops the
// editor at once, naming the command.  (The byte stands in for an operation
// that forgot to mark what it freed.)
TEST_F(EditLoop, ACommandThatBreaksTheStoreStopsTheCheckingBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  start({"one", "two"});
  uint8_t& spoiled = buffer::buffer_state.text_store[buffer::buffer_state.free_start + 1];
  const uint8_t was = spoiled;
  spoiled = 'x';
  EXPECT_DEATH(run_keys("r"), "text store is broken after command 1 \\(right\\)");
  spoiled = was;
  run_keys("r");  // a sound store passes the same check
  EXPECT_EQ(buffer::buffer_state.cur_pos, buffer::line_text(1) + 1);
}
#endif

}  // namespace
