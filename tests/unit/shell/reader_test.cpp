// The command reader: counts, keys, repeat loops and the repeat-buffer
// commands &, #, ^E and ^R.
#include <gtest/gtest.h>

#include "editor/buffer/invariants.h"
#include "editor/input/arg_char.h"
#include "editor/input/repeat.h"
#include "editor/output/echo.h"
#include "editor/output/output.h"
#include "editor/shell/edit_loop.h"
#include "editor/shell/reader.h"
#include "editor/shell/repeat_commands.h"
#include "tests/unit/shell/input_fixture.h"

namespace input_test {
namespace {

using ReaderTest = InputTest;

struct Command {
  shell::command_code code;
  int16_t count;
  // 1 when no count was typed, and count is then 1. This is what tells "d" from "1d".
  int defaulted;
  uint8_t key;
};

// Reads one command with the previous command's result last_ok.
Command read(int last_ok = 1) {
  // The result is also kept in shell_state.count_defaulted, and the two must agree after every
  // read.
  Command c{};
  c.defaulted = shell::read_command(&c.code, &c.count, &c.key, last_ok);
  EXPECT_EQ(c.defaulted, shell::shell_state.count_defaulted);
  return c;
}

// Takes up to n argument characters, as a command such as insert would, and returns fewer when the
// reader has no more to give. Ask for the exact number: one more would take the body's closing ">"
// as well.
std::string args(int n) {
  std::string got;
  for (int i = 0; i < n; ++i) {
    uint8_t ch;
    if (!input::next_arg_char(&ch)) break;
    got += char(ch);
  }
  return got;
}

void expect_store_sound() {
  std::string why;
  EXPECT_EQ(buffer::check_store_invariants(&why), 1) << why;
}

// ---- Counts and keys --------------------------------------------------------------

struct CountCase {
  std::string keys;
  shell::command_code code;
  int16_t count;
  int defaulted;
  uint8_t key;
};

// A lone minus counts as -1, and so does "-0". The count wraps as 70000 - 65536 = 4464. The key
// comes back as typed, so 'D' stays upper case though it finds the same command as 'd'. A key
// without a command still hands back its count, and ">" is such a key when no loop is running.
TEST_F(ReaderTest, CountsAndKeys) {
  const CountCase cases[] = {
      {"d", shell::cmd_down_line, 1, 1, 'd'},
      {"12d", shell::cmd_down_line, 12, 0, 'd'},
      {"0d", shell::cmd_down_line, 0, 0, 'd'},
      {"-d", shell::cmd_down_line, -1, 0, 'd'},
      {"-0d", shell::cmd_down_line, -1, 0, 'd'},
      {"-7u", shell::cmd_up, -7, 0, 'u'},
      {"70000d", shell::cmd_down_line, 4464, 0, 'd'},  // 16 bits wrap
      {"D", shell::cmd_down_line, 1, 1, 'D'},
      {" ", shell::cmd_right, 1, 1, ' '},
      {"\r", shell::cmd_down_line, 1, 1, '\r'},
      {"]", shell::cmd_word_left, 1, 1, ']'},
      {"\x04", shell::cmd_down_column, 1, 1, 4},
      {"\x03", shell::no_command, 1, 1, 3},
      {"5\x03", shell::no_command, 5, 0, 3},
      {"3>", shell::no_command, 3, 0, '>'},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.keys);
    platform::push_keys(c.keys);
    Command got = read();
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.count, c.count);
    EXPECT_EQ(got.defaulted, c.defaulted);
    EXPECT_EQ(got.key, c.key);
  }
}

// A configuration file may fill all 20 synonym bytes: the 20th pair is used
// and the scan ends there (the next byte of the record is a command key).
TEST_F(ReaderTest, FullSynonymTableIsBounded) {
  // With every key byte in use there is no unused entry to end the scan, so only the table's size
  // can stop it.
  for (int i = 0; i < 20; ++i) {
    config::cfg_syn_keys[i] = uint8_t(0x80 + i);
    config::cfg_syn_cmds[i] = 'k';
  }
  config::cfg_syn_keys[19] = 'z';
  config::cfg_syn_cmds[19] = 'd';
  // This is the byte right after the twentieth key. A scan that ran on would take 'v' for a
  // synonym key, and the last check would no longer find the command that 'v' normally has.
  config::cfg_syn_cmds[0] = 'v';
  EXPECT_EQ(shell::key_to_command('z'), shell::cmd_down_line);
  EXPECT_EQ(shell::key_to_command('v'), shell::cmd_verify_screen);
}

TEST_F(ReaderTest, SynonymsChainAndUpperCaseEntriesNeverMatch) {
  // Each pair sees the key the pairs before it made; the built-in
  // space-for-r pair stands before them and does not apply again.
  config::cfg_syn_keys[4] = 'q';
  config::cfg_syn_cmds[4] = ' ';
  // The pair after the one for 'q' turns the space into 'u', so 'q' becomes ' ' and then 'u' in a
  // single pass over the table.
  config::cfg_syn_keys[5] = ' ';
  config::cfg_syn_cmds[5] = 'u';
  EXPECT_EQ(shell::key_to_command('q'), shell::cmd_up);
  EXPECT_EQ(shell::key_to_command('Q'), shell::cmd_up);
  // Keys are folded first, so an upper-case entry never matches.
  config::cfg_syn_keys[4] = 'W';
  // The typed 'W' is looked up as 'w', which this entry does not equal, so it finds no command.
  config::cfg_syn_cmds[4] = 'd';
  EXPECT_EQ(shell::key_to_command('W'), shell::no_command);
}

// A key table byte of 0 gives its command no key, so the 0 that ends a
// command file stays a bad command with a user's table too.
TEST_F(ReaderTest, ZeroIsNoKey) {
  config::cfg_key_table[52] = 0;
  config::cfg_key_table[53] = 0;
  EXPECT_EQ(shell::key_to_command(0), shell::no_command);
}

// The ring holds 16 characters and the index is brought into it before use: 300 modulo 16 is 12.
// The keys 1, 2, d and 0 fill places 12 to 15, then "<" and "u" go to places 0 and 1, leaving the
// index at 2. The characters of the loop body are not recorded.
TEST_F(ReaderTest, RecentCommandRing) {
  config::recent_cmd_index = 300;  // whatever a patched record holds
  platform::push_keys("12d" "0<ab>\x1b\x1b" "u");
  read();
  read();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(config::recent_cmds) + 12, 4), "12d0");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(config::recent_cmds), 2), "<u");
  EXPECT_EQ(int16_t(config::recent_cmd_index), 2);
}

// ---- Loop definitions ----------------------------------------------------------------

TEST_F(ReaderTest, LoopRunsItsBodyCountTimes) {
  // The literal is split before "d" because d is a hexadecimal digit and would otherwise become
  // part of the \x1b escape. The same split is used in the other tests.
  platform::push_keys("3<ifoo\x1b>\x1b\x1b" "d");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Command c = read();
    EXPECT_EQ(c.code, shell::cmd_insert);
    EXPECT_EQ(c.defaulted, 1);
    // The test has to take the insert's text itself, since no insert command runs here. Left
    // unread, the 'f' would be the next command.
    EXPECT_EQ(args(4), "foo\x1b");
    EXPECT_EQ(screen::output.screen_updates, 0);
    if (i == 0) {
      EXPECT_EQ(screen_row(25), "repeat[1]: 3<ifoo$>$$");
    }
  }
  EXPECT_EQ(read().code, shell::cmd_down_line);  // the loop has ended
  EXPECT_EQ(screen::output.screen_updates, 1);
  EXPECT_EQ(input::input_view.repeat.rpt_count[0], 0);
  // The stored body keeps its closing ">", but rpt_len does not count it: i, f, o, o and ESC make
  // 5.
  EXPECT_EQ(stored(0), "ifoo\x1b>");
  EXPECT_EQ(input::input_view.repeat.rpt_len[0], 5);
}

// The index 3 is shown to the user as repeat[4]. A negative count runs the loop as often as its
// size says, so -2 gives two kills before the "u" is read from the keyboard. Buffer 0 stays empty,
// which is stored as a lone ">".
TEST_F(ReaderTest, LoopUsesTheCurrentBuffer) {
  input::select_repeat(3);
  platform::push_keys("-2<k>\x1b\x1b" "u");
  EXPECT_EQ(read().code, shell::cmd_kill_character);
  EXPECT_EQ(screen_row(25), "repeat[4]: -2<k>$$");
  EXPECT_EQ(read().code, shell::cmd_kill_character);
  EXPECT_EQ(read().code, shell::cmd_up);
  EXPECT_EQ(stored(3), "k>");
  EXPECT_EQ(stored(0), ">");
}

struct EraseCase {
  const char* what;
  std::string typed;  // between "2<" and ">" ESC ESC
  std::string body;
  std::string shown;  // the message row when the definition is complete
};

// An erase must wipe as many columns as the echo took, two for a control character but one for
// ESC, which is shown as "$". The message row proves the columns and the stored body proves the
// characters. An erase with nothing left to remove changes neither.
TEST_F(ReaderTest, EraseInADefinition) {
  const EraseCase cases[] = {
      {"last character", "ab\b", "a", "repeat[1]: 2<a>$$"},
      {"control character takes two columns", "a\x01\b", "a", "repeat[1]: 2<a>$$"},
      {"ESC takes one", "a\x1b\b", "a", "repeat[1]: 2<a>$$"},
      {"bell at the start, nothing stored", "\bx", "x", "repeat[1]: 2<x>$$"},
      {"all of it, then more", "abc\b\b\bk", "k", "repeat[1]: 2<k>$$"},
  };
  for (const EraseCase& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_screen();
    input::reset_repeat_buffers();
    platform::push_keys("2<" + c.typed + ">\x1b\x1b" "u");
    read();
    EXPECT_EQ(stored(0), c.body + ">");
    EXPECT_EQ(screen_row(25), c.shown);
    // Only one command of the two rounds was read, so the "u" is still waiting and would come
    // before the next case's keys.
    platform::clear_pushed_keys();
  }
}

// The 'b' is wiped in the usual way, which leaves its row blank. Erasing the line break then moves
// on to a new row, where the erased 'a' is echoed before the "\" and the new body follows. The
// message has therefore moved up to row 23.
TEST_F(ReaderTest, ErasedLineBreakEchoesBackwards) {
  platform::push_keys("2<a\rb\b\b\bk>\x1b\x1b" "d");
  EXPECT_EQ(read().code, shell::cmd_kill_character);
  // The line break and every erase after it can no longer be wiped: the
  // erased characters are shown with a "\".
  EXPECT_EQ(screen_row(23), "repeat[1]: 2<a");
  EXPECT_EQ(screen_row(24), "");
  EXPECT_EQ(screen_row(25), "a\\k>$$");
  EXPECT_EQ(stored(0), "k>");
  // The flag stays set although the stored body has no line break left: the echo has already
  // scrolled the window, so it must be drawn again when the loop ends.
  EXPECT_TRUE(input::input_view.repeat.rpt_newline);
  EXPECT_EQ(screen::output.screen_updates, 0);
  EXPECT_EQ(read().code, shell::cmd_kill_character);
  EXPECT_EQ(read().code, shell::cmd_down_line);
  EXPECT_EQ(screen::output.screen_updates, 1);
}

// A stored-only body whose line break was erased has no loop end to bring
// the window back: it is drawn at once and updates stay on.
TEST_F(ReaderTest, StoredOnlyBodyKeepsUpdatesOn) {
  // The count 0 stores the body without running it, so the next command comes straight from the
  // keyboard.
  store_lines({"one", "two"});
  platform::push_keys("0<\r\b>\x1b\x1b" "d");
  EXPECT_EQ(read().code, shell::cmd_down_line);
  EXPECT_EQ(screen::output.screen_updates, 1);
  EXPECT_EQ(screen_row(1), "one");
  EXPECT_EQ(screen_row(2), "two");
}

TEST_F(ReaderTest, DefinitionCapacity) {
  // 96 body characters and the closing ">" ESC ESC make 99: accepted.
  platform::push_keys("0<" + std::string(96, 'x') + ">\x1b\x1b" "d");
  EXPECT_EQ(read().code, shell::cmd_down_line);
  EXPECT_EQ(input::input_view.repeat.rpt_len[0], 96);
  EXPECT_EQ(stored(0), std::string(96, 'x') + ">");
  EXPECT_EQ(screen::output.insert_mode, 0);

  // The 100th character stops the definition; nothing runs.
  platform::push_keys("5<" + std::string(97, 'k') + ">\x1b\x1b" "u");
  EXPECT_EQ(read().code, shell::cmd_up);
  EXPECT_EQ(screen_row(25), "100 chars only");
  EXPECT_EQ(input::input_view.repeat.rpt_count[0], 0);
  EXPECT_EQ(input::input_view.repeat.rpt_pos[0], 0);
  EXPECT_EQ(screen::output.insert_mode, 0);
  EXPECT_TRUE(terminated(0));
  // All 100 typed characters stay in the buffer, and a further ">" is added after them so that a
  // later reader of the buffer finds an end.
  EXPECT_EQ(stored(0), std::string(97, 'k') + ">\x1b\x1b>");
}

// The inner "<" is accepted while the body is typed and refused only when the loop reaches it. So
// the first d runs, then the loop is dropped with its count and position at 0, and the next
// command is the "k" from the keyboard.
TEST_F(ReaderTest, NoNesting) {
  platform::push_keys("2<d<u>\x1b\x1b" "k");
  EXPECT_EQ(read().code, shell::cmd_down_line);
  EXPECT_EQ(read().code, shell::cmd_kill_character);  // from the keyboard
  EXPECT_EQ(screen_row(25), "?No nesting");
  EXPECT_EQ(input::input_view.repeat.rpt_count[0], 0);
  EXPECT_EQ(input::input_view.repeat.rpt_pos[0], 0);
  EXPECT_EQ(screen::output.screen_updates, 1);
}

// Passing 0 tells the reader that the command before failed. It drops the rest of the body,
// including the second d, and goes to the keyboard at once.
TEST_F(ReaderTest, FailureStopsTheLoop) {
  platform::push_keys("3<dd>\x1b\x1b" "u");
  EXPECT_EQ(read().code, shell::cmd_down_line);
  EXPECT_EQ(read(0).code, shell::cmd_up);
  EXPECT_EQ(screen_row(25), "<> not complete");
  EXPECT_EQ(input::input_view.repeat.rpt_count[0], 0);
  EXPECT_EQ(input::input_view.repeat.rpt_pos[0], 0);

  // Without a running loop a failure is not reported again.
  fresh_screen();
  screen::set_message_shown(false);
  platform::push_keys("d");
  EXPECT_EQ(read(0).code, shell::cmd_down_line);
  EXPECT_EQ(screen::output.message_shown, 0);
}

// The insert in this body has no ESC to end its text. The closing ">" is handed out as an ordinary
// character, and the read after it fails instead of going on to the keyboard, so the "u" is still
// there for the next command.
TEST_F(ReaderTest, ArgumentReadPastTheBodyFails) {
  platform::push_keys("1<i>\x1b\x1b" "u");
  EXPECT_EQ(read().code, shell::cmd_insert);
  uint8_t ch = 0;
  EXPECT_EQ(input::next_arg_char(&ch), 1);
  EXPECT_EQ(ch, '>');
  EXPECT_EQ(input::next_arg_char(&ch), 0);
  EXPECT_EQ(read(0).code, shell::cmd_up);
  EXPECT_EQ(screen_row(25), "<> not complete");
}

// A count right before the body's ">" takes it as the key.
TEST_F(ReaderTest, CountAtTheEndOfABody) {
  platform::push_keys("2<3>\x1b\x1b" "u");
  Command c = read();
  EXPECT_EQ(c.code, shell::no_command);
  EXPECT_EQ(c.key, '>');
  EXPECT_EQ(c.count, 3);
  EXPECT_EQ(read(0).code, shell::cmd_up);
}

// The command in the file has no count of its own and gets 1, not 7, but the flag still says that
// a count was typed.
TEST_F(ReaderTest, CommandFilePrefixKeepsTheTypedCount) {
  write_file("k.cmd", "d");
  platform::push_keys("7@k.cmd\r");
  Command c = read();
  EXPECT_EQ(c.code, shell::cmd_down_line);
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(c.defaulted, 0);
}

// ---- & and # -------------------------------------------------------------------------------

struct RunCase {
  int16_t n;
  int runs;
  int updates_while_running;
};

// The sign is dropped, so -2 runs twice, and 0 runs nothing. Screen updates are turned off only
// when more than one run is to come. After the last run the read that finds "u" must leave them on
// again.
TEST_F(ReaderTest, RepeatAgain) {
  platform::push_keys("0<d>\x1b\x1b" "k");
  ASSERT_EQ(read().code, shell::cmd_kill_character);
  const RunCase cases[] = {{0, 0, 1}, {1, 1, 1}, {5, 5, 0}, {-2, 2, 0}};
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.n);
    shell::repeat_again(c.n);
    EXPECT_EQ(screen::output.screen_updates, c.updates_while_running);
    platform::push_keys("u");
    // The limit of 10 on the runs keeps a loop that never ends from hanging the test.
    int runs = 0;
    while (runs < 10 && read().code == shell::cmd_down_line) ++runs;
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(screen::output.screen_updates, 1);
  }
}

// With nothing stored no loop may start: the first read goes to the keyboard and the count is 0.
TEST_F(ReaderTest, RepeatAgainOnAnEmptyBuffer) {
  shell::repeat_again(3);
  platform::push_keys("u");
  EXPECT_EQ(read().code, shell::cmd_up);
  EXPECT_EQ(input::input_view.repeat.rpt_count[0], 0);
}

struct DigitCase {
  char digit;
  int result;
  // The index of the current buffer afterwards. A refused digit leaves the 1 that was selected
  // before.
  int16_t current;
  std::string message;
};

// The digits 1 to 5 choose index 0 to 4, so '3' gives 2, and '0' keeps the current buffer. The
// character '/' comes just before '0', so it tests the lower limit as '6' tests the upper one.
TEST_F(ReaderTest, ExecRepeatDigits) {
  const DigitCase cases[] = {
      {'0', 1, 1, ""}, {'3', 1, 2, ""}, {'5', 1, 4, ""},
      {'6', 0, 1, "Bad rpt buff #"}, {'7', 0, 1, "Bad rpt buff #"},
      {'/', 0, 1, "Bad rpt buff #"},
  };
  for (const DigitCase& c : cases) {
    SCOPED_TRACE(c.digit);
    fresh_screen();
    input::reset_repeat_buffers();
    // A case that succeeded has left updates off, and the check at the end of a refused case needs
    // them on beforehand.
    screen::set_screen_updates(true);
    input::select_repeat(1);
    platform::push_keys(std::string(1, c.digit));
    EXPECT_EQ(shell::exec_repeat(4), c.result);
    EXPECT_EQ(input::input_view.repeat.rpt_current, c.current);
    EXPECT_EQ(screen_row(25), c.message);
    // Only the chosen buffer may receive the count; the other four stay at 0, and after a refusal
    // all five do.
    for (int b = 0; b < 5; ++b) {
      EXPECT_EQ(input::input_view.repeat.rpt_count[b], c.result && b == c.current ? 4 : 0) << b;
    }
    EXPECT_EQ(screen::output.screen_updates, c.result ? 0 : 1);
  }
}

// The digit 3 brings back index 2 after another buffer was selected. A single run leaves updates
// on, and the chosen buffer is still current when its loop has ended.
TEST_F(ReaderTest, ExecRepeatRunsTheChosenBuffer) {
  input::select_repeat(2);
  platform::push_keys("0<u>\x1b\x1b" "k");
  ASSERT_EQ(read().code, shell::cmd_kill_character);
  input::select_repeat(0);
  platform::push_keys("3");
  ASSERT_EQ(shell::exec_repeat(1), 1);
  EXPECT_EQ(screen::output.screen_updates, 1);
  platform::push_keys("d");
  EXPECT_EQ(read().code, shell::cmd_up);
  EXPECT_EQ(read().code, shell::cmd_down_line);
  EXPECT_EQ(input::input_view.repeat.rpt_current, 2);
}

// ---- ^E and ^R --------------------------------------------------------------------------

TEST_F(ReaderTest, EditAndRestoreRoundTrip) {
  store_lines({"abc", "def"});
  input::select_repeat(1);
  platform::push_keys("0<ifoo\x1b>\x1b\x1b" "d");
  ASSERT_EQ(read().code, shell::cmd_down_line);

  // The number counts from 1, so 2 is the buffer at index 1. Its line goes in above the cursor's
  // line, and the cursor ends at the start of the new line, where restore_repeat expects the "#".
  ASSERT_EQ(shell::edit_repeat(2), 1);
  EXPECT_EQ(buffer_lines(), (std::vector<std::string>{"#2:<ifoo\x1b>\x1b\x1b", "abc", "def"}));
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
  EXPECT_EQ(buffer::buffer_state.cur_pos, buffer::line_text(1));
  expect_store_sound();

  // The buffer is emptied first, so that what is found in it later can only have come from the
  // text.
  input::close_repeat_body(1, 0);
  ASSERT_EQ(shell::restore_repeat(), 1);
  EXPECT_EQ(buffer_lines(), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(stored(1), "ifoo\x1b>");
  EXPECT_EQ(input::input_view.repeat.rpt_len[1], 5);
  EXPECT_TRUE(terminated(1));
  EXPECT_EQ(input::input_view.repeat.rpt_current, 1);
  expect_store_sound();
}

// A carriage return in the body becomes a real line break in the text, so the one body takes up
// two lines. Restoring must read across both, turn the break back into "\r" and remove both lines.
TEST_F(ReaderTest, LineBreaksSurviveTheRoundTrip) {
  store_lines({"abc"});
  platform::push_keys("0<ix\ry\x1b>\x1b\x1b" "d");
  ASSERT_EQ(read().code, shell::cmd_down_line);
  ASSERT_EQ(shell::edit_repeat(0), 1);  // 0: the current buffer
  EXPECT_EQ(buffer_lines(), (std::vector<std::string>{"#1:<ix", "y\x1b>\x1b\x1b", "abc"}));

  input::close_repeat_body(0, 0);
  ASSERT_EQ(shell::restore_repeat(), 1);
  EXPECT_EQ(buffer_lines(), std::vector<std::string>{"abc"});
  EXPECT_EQ(stored(0), "ix\ry\x1b>");
  expect_store_sound();
}

TEST_F(ReaderTest, EditRepeatBadNumbers) {
  store_lines({"abc"});
  for (int16_t n : {6, -1, 100}) {
    SCOPED_TRACE(n);
    fresh_screen();
    EXPECT_EQ(shell::edit_repeat(n), 0);
    EXPECT_EQ(screen_row(25), "Bad rpt buff #");
    EXPECT_EQ(buffer_lines(), std::vector<std::string>{"abc"});
  }
}

// ^E puts a body that "100 chars only" cut short into the text whole, and
// no further than its end.
TEST_F(ReaderTest, EditRepeatAfterAnOverlongDefinition) {
  store_lines({"abc"});
  // The hundredth q stops the definition, so the "d" after it is already a command from the
  // keyboard.
  platform::push_keys(std::string("<").append(100, 'q').append("d"));
  ASSERT_EQ(read().code, shell::cmd_down_line);
  ASSERT_EQ(shell::edit_repeat(1), 1);
  EXPECT_EQ(line_string(1), "#1:<" + std::string(100, 'q') + ">\x1b\x1b");
  EXPECT_EQ(line_string(2), "abc");
}

// A body character the text cannot hold is left out of the line and the
// command fails; the rest of the line still goes in.
TEST_F(ReaderTest, EditRepeatWithACharacterTheTextRefuses) {
  store_lines({"abc"});
  config::cfg_ctrlz_eof = 1;
  platform::push_keys("0<a\x1a" "b>\x1b\x1b" "d");
  ASSERT_EQ(read().code, shell::cmd_down_line);
  // The result is 0 because the \x1a could not go in while cfg_ctrlz_eof is set, yet "ab" and the
  // closing characters are there and the cursor is at the line's start as after a success.
  EXPECT_EQ(shell::edit_repeat(1), 0);
  EXPECT_EQ(buffer_lines(), (std::vector<std::string>{"#1:<ab>\x1b\x1b", "abc"}));
  EXPECT_EQ(buffer::buffer_state.cur_pos, buffer::line_text(1));
  expect_store_sound();
}

struct RefusalCase {
  const char* what;
  std::string text;
  std::string message;
};

// A refusal comes before anything is moved: the line must still be in the text, and all five
// buffers must still be empty.
TEST_F(ReaderTest, RestoreRefusals) {
  const RefusalCase cases[] = {
      {"no # first", "x#1:<d>\x1b\x1b", "Not a valid rpt buff"},
      {"empty line", "", "Not a valid rpt buff"},
      {"digit too large", "#9:<d>\x1b\x1b", "Bad rpt buff #"},
      {"no digit", "#", "Bad rpt buff #"},
      {"below 0", "#/:<d>\x1b\x1b", "Bad rpt buff #"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_screen();
    store_lines({c.text, "next"});
    EXPECT_EQ(shell::restore_repeat(), 0);
    EXPECT_EQ(screen_row(25), c.message);
    EXPECT_EQ(buffer_lines(), (std::vector<std::string>{c.text, "next"}));
    for (int b = 0; b < 5; ++b) EXPECT_EQ(stored(b), ">") << b;
  }
}

// Number 0 stands for the current buffer, here index 3, as it does for edit_repeat. The other
// buffers must not be touched.
TEST_F(ReaderTest, RestoreHashZeroFillsTheCurrentBuffer) {
  input::select_repeat(3);
  store_lines({"#0:<d>\x1b\x1b", "abc"});
  ASSERT_EQ(shell::restore_repeat(), 1);
  EXPECT_EQ(stored(3), "d>");
  for (int b : {0, 1, 2, 4}) EXPECT_EQ(stored(b), ">") << b;
  EXPECT_EQ(input::input_view.repeat.rpt_current, 3);
  EXPECT_EQ(buffer_lines(), std::vector<std::string>{"abc"});
}

TEST_F(ReaderTest, RestoreOfAnOverlongLine) {
  store_lines({"#1:<" + std::string(120, 'a'), "next"});
  EXPECT_EQ(shell::restore_repeat(), 0);
  EXPECT_EQ(screen_row(25), "Only 100 chars in rpt");
  // What left the text is kept in the buffer, closed within its bytes.
  EXPECT_TRUE(terminated(0));
  // Of the 120 letters 99 were taken, which with the ">" fill 100 bytes. The "#1:<" and those 99
  // have left the text, so 120 - 99 = 21 letters remain on the line.
  EXPECT_EQ(stored(0), std::string(99, 'a') + ">");
  EXPECT_EQ(buffer_lines(), (std::vector<std::string>{std::string(21, 'a'), "next"}));
  expect_store_sound();
}

// The text ends before any closing ">" ESC ESC, so the restore fails. Only the first two
// characters are compared, but the buffer must still be closed and the store sound.
TEST_F(ReaderTest, RestoreRunningOffTheBufferEnd) {
  store_lines({"#2:<ab"});
  EXPECT_EQ(shell::restore_repeat(), 0);
  EXPECT_TRUE(terminated(1));
  EXPECT_EQ(stored(1).substr(0, 2), "ab");
  expect_store_sound();
}

// ---- Through the edit loop ----------------------------------------------------------------

TEST_F(ReaderTest, LoopInsertsThroughTheEditLoop) {
  // Each pass runs one insert, so three passes complete the loop. The window is drawn only in the
  // fourth pass, when the reader finds the loop finished and turns updates on again before it
  // takes the "." from the keyboard.
  store_lines({"x"});
  shell::start_edit_loop();
  platform::push_keys("3<ifoo\x1b>\x1b\x1b");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(shell::edit_pass(), 1);
  EXPECT_EQ(buffer_lines(), std::vector<std::string>{"foofoofoox"});
  EXPECT_EQ(screen_row(1), "");  // nothing drawn while the loop runs
  platform::push_keys(".");
  ASSERT_EQ(shell::edit_pass(), 1);
  EXPECT_EQ(screen::output.screen_updates, 1);
  EXPECT_EQ(screen_row(1), "foofoofoox");
}

// The line has two characters, so the third of the five kills has nothing to remove and sets
// cmd_ok to 0. The reader sees that at the start of the next pass, drops the two rounds left and
// takes the "l" as an ordinary command.
TEST_F(ReaderTest, FailingCommandStopsTheLoopInTheEditLoop) {
  store_lines({"ab"});
  shell::start_edit_loop();
  platform::push_keys("5<k>\x1b\x1b" "l");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(shell::edit_pass(), 1);  // the third kill fails
  EXPECT_EQ(shell::shell_state.cmd_ok, 0);
  ASSERT_EQ(shell::edit_pass(), 1);
  EXPECT_EQ(shell::shell_state.cur_cmd, shell::cmd_left);  // from the keyboard
  EXPECT_EQ(buffer_lines(), std::vector<std::string>{""});
  EXPECT_EQ(input::input_view.repeat.rpt_count[0], 0);
}

}  // namespace
}  // namespace input_test
