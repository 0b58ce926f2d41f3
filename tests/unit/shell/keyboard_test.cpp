// Keyboard input, function keys, the tty line, command files, the command
// log and reply lines.
#include <gtest/gtest.h>

#include "editor/input/command_file.h"
#include "editor/input/command_log.h"
#include "editor/input/keyboard.h"
#include "editor/input/reply.h"
#include "editor/output/output.h"
#include "editor/shell/edit_loop.h"
#include "tests/unit/shell/input_fixture.h"

namespace input_test {
namespace {

using KeyboardTest = InputTest;

// Reads n characters of the command stream.
std::string read_stream(size_t n) {
  std::string got;
  for (size_t i = 0; i < n; ++i) {
    // The odd starting value shows up in the result if a read stores nothing. A starting 0 would
    // look like the end of a command file.
    uint8_t ch = 0xEE;
    input::read_cmd_char(&ch);
    got += char(ch);
  }
  return got;
}

// Starts the command file `name` as the "@" prefix does, typing its name.
void start_command_file(const std::string& name) {
  // The name is pushed before the call because open_command_file reads it as a reply from the
  // keyboard, even while another command file is running.
  platform::push_keys(name + "\r");
  input::open_command_file();
}

// ---- The command log ---------------------------------------------------------

struct LogCase {
  const char* what;
  std::string keys;
  uint8_t erase_char;
  int16_t ctrlz_eof;
  // The whole expected BACKUP.LOG, with the line end that closing the log adds.
  std::string log;
};

// A control character is logged as "@" and its code plus 64, so ESC (27) becomes "@[" (91). A line
// holds 63 characters: after 62 a's the "@" of "@M" is the 63rd, and the M moves to the next line.
// The break may fall inside the pair because the command file reader skips line breaks there too.
TEST_F(KeyboardTest, LogWritesTypedKeysInCommandFileForm) {
  const std::string a62(62, 'a'), a63(63, 'a');
  const LogCase cases[] = {
      {"3, d and ESC", "3d\x1b", 8, 0, "3d@[\r\n"},
      {"a typed @ doubled", "@", 8, 0, "@@\r\n"},
      {"backspace erase char is a control", "\b", 8, 0, "@H\r\n"},
      {"printable erase char", "x\x7f", 127, 0, "x@?\r\n"},
      {"DEL when it is not the erase char", "\x7f", 8, 0, "\x7f\r\n"},
      {"63 characters to a line", a63 + "b", 8, 0, a63 + "\r\nb\r\n"},
      {"escape pair split at the line end", a62 + "\r", 8, 0, a62 + "@\r\nM\r\n"},
      {"^Z after the end when ^Z ends files", "k", 8, 1, "k\r\n\x1a"},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.what);
    config::cfg_erase_char = c.erase_char;
    config::cfg_ctrlz_eof = c.ctrlz_eof;
    input::set_command_log(1);
    // Opening starts the file anew, since every case finds just its own text in it.
    input::open_log();
    platform::push_keys(c.keys);
    // Keys are logged as the command stream hands them out, not when they are typed, so they must
    // all be read before the log is closed.
    EXPECT_EQ(read_stream(c.keys.size()), c.keys);
    (void)input::close_log();
    EXPECT_EQ(read_file("BACKUP.LOG"), c.log);
  }
}

TEST_F(KeyboardTest, LogOffOrUncreatableWritesNothing) {
  input::set_command_log(0);
  input::open_log();
  platform::push_keys("d");
  read_stream(1);
  (void)input::close_log();
  EXPECT_FALSE(std::filesystem::exists("BACKUP.LOG"));

  // A log that can't be created switches logging off by itself, and the key still reaches the
  // editor.
  platform::fail_open_of("BACKUP.LOG");
  input::set_command_log(1);
  input::open_log();
  EXPECT_EQ(input::input_view.log.enabled, 0);
  platform::push_keys("d");
  EXPECT_EQ(read_stream(1), "d");
  (void)input::close_log();
  EXPECT_FALSE(std::filesystem::exists("BACKUP.LOG"));
}

// A log the disk refuses is said once and given up; the keys still reach
// the editor, and a failure at the close (where the last bytes go out) is
// said with the final lines.
TEST_F(KeyboardTest, LogThatCannotBeWrittenIsSaidOnceAndEditingGoesOn) {
  struct FailCase {
    const char* what;
    // Counts from 1, so 3 lets two writes succeed before one fails.
    int failing_write;  // 0: none
    int failing_close;  // 0: none
    // What close_log returns: 1 when the whole log was written, 0 when a write or the close
    // failed. The failed flag is expected to be its opposite.
    int close_result;
    int said_on_message_line;
  };
  const FailCase cases[] = {
      {"first key's write", 1, 0, 0, 1},
      {"a later key's write", 3, 0, 0, 1},
      {"the close", 0, 1, 0, 0},
      {"nothing fails", 0, 0, 1, 0},
  };
  const std::string text = "Unable to write command log BACKUP.LOG";
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.what);
    input::set_command_log(1);
    input::open_log();
    // The faults are set after open_log, so the counts begin behind the creation of the file.
    platform::fail_nth_write(c.failing_write);
    platform::fail_nth_close(c.failing_close);
    platform::push_keys("abcde");
    EXPECT_EQ(read_stream(5), "abcde");
    EXPECT_EQ(screen_row(25), c.said_on_message_line ? text : "");
    screen::show_message("");  // a later failure would have to say it again
    platform::push_keys("fg");
    EXPECT_EQ(read_stream(2), "fg");
    EXPECT_EQ(screen_row(25), "");
    // A write that failed earlier still makes the close return 0, although its message has long
    // been shown and cleared.
    EXPECT_EQ(input::close_log(), c.close_result);
    EXPECT_EQ(int(input::input_view.log.failed), 1 - c.close_result);
    // Both the faults and the remembered failure are cleared, or the next case would start with
    // them.
    platform::clear_faults();
    input::reset_command_log_state();
  }
}

// Every byte a key can deliver comes back unchanged when the log is replayed
// as a command file, whichever erase character is configured.
TEST_F(KeyboardTest, LogReplaysAsCommandFileByteForByte) {
  std::string all;
  // Byte 0 is left out: from the keyboard it starts a function key, and in the command stream it
  // marks the end of a command file.
  for (int b = 1; b < 256; ++b) all += char(b);
  // The three are awkward in different ways: 8 is also a control character, 127 is logged as "@?",
  // and "@" is the escape character of the log itself.
  for (uint8_t erase : {uint8_t(8), uint8_t(127), uint8_t('@')}) {
    SCOPED_TRACE(int(erase));
    config::cfg_erase_char = erase;
    input::set_command_log(1);
    input::open_log();
    platform::push_keys(all);
    read_stream(all.size());
    (void)input::close_log();
    // Logging stays off during the replay, because characters taken from a command file are logged
    // as well.
    input::set_command_log(0);

    start_command_file("BACKUP.LOG");
    ASSERT_EQ(screen::output.cmdfile_active, 1);
    EXPECT_EQ(read_stream(all.size()), all);
    EXPECT_EQ(read_stream(1), "\0"s);
    EXPECT_EQ(screen::output.cmdfile_active, 0);
  }
}

// ---- Command files -------------------------------------------------------------

struct FileCase {
  const char* what;
  std::string bytes;
  std::string delivered;  // up to the 0 that ends the file
};

// The byte after "@" is lowered by 64 and wraps at 256: "a" (97) gives 33, which is "!", and "1"
// (49) gives -15, which is 0xf1. "@@" and "@?" are exceptions that give "@" and the erase
// character. An escape cut off by the end of the file delivers nothing.
TEST_F(KeyboardTest, CommandFileEscapesAndEnd) {
  const FileCase cases[] = {
      {"line breaks ignored, @M and @[", "3d\r\n@M@[", "3d\r\x1b"},
      {"@@ and @?", "@@@?x", "@\bx"},
      {"any other byte after @ less 64", "@a@A@\x50@1", "!\x01\x10\xf1"},
      {"^Z ends the file", "ab\x1a" "cd", "ab"},
      {"end inside an escape", "x@", "x"},
      {"^Z inside an escape", "x@\x1aM", "x"},
      {"line break inside an escape", "@\r\nM", "\r"},
      {"empty file", "", ""},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("keys.cmd", c.bytes);
    start_command_file("keys.cmd");
    ASSERT_EQ(screen::output.cmdfile_active, 1);
    // One character more than the text is read, to take the 0 that marks the end. Reading that 0
    // is what switches the command file off.
    EXPECT_EQ(read_stream(c.delivered.size() + 1), c.delivered + "\0"s);
    EXPECT_EQ(screen::output.cmdfile_active, 0);
    // Once, then the keyboard again.
    platform::push_keys("k");
    EXPECT_EQ(read_stream(1), "k");
  }
}

TEST_F(KeyboardTest, CommandFileNames) {
  std::filesystem::create_directory("sub");
  write_file("sub/first.cmd", "ab");
  write_file("second.cmd", "xy");

  // Any path names a file.
  start_command_file((scratch_ / "sub" / "first.cmd").string());
  ASSERT_EQ(screen::output.cmdfile_active, 1);
  EXPECT_EQ(read_stream(1), "a");

  // A name that cannot be opened leaves the running file going.
  start_command_file("missing.cmd");
  EXPECT_EQ(screen_row(25), "Bad @ name");
  EXPECT_EQ(screen::output.cmdfile_active, 1);
  // Getting "b" shows that the failed open kept the reading position too, not just the file.
  EXPECT_EQ(read_stream(1), "b");

  // An empty name does nothing either.
  write_file("sub/first.cmd", "ab");
  start_command_file("sub/first.cmd");
  start_command_file("");
  EXPECT_EQ(screen::output.cmdfile_active, 1);
  EXPECT_EQ(read_stream(1), "a");

  // A new file takes the place of the running one for good.
  start_command_file("second.cmd");
  // The earlier file still had its "b" unread. It must not turn up after "xy", neither before the
  // 0 nor once the keyboard is back.
  EXPECT_EQ(read_stream(3), "xy\0"s);
  platform::push_keys("k");
  EXPECT_EQ(read_stream(1), "k");
}

// A log replayed with "@" repeats the edit and ends in "Bad command: ^@".
TEST_F(KeyboardTest, ReplayedLogRepeatsTheEdit) {
  store_lines({"zz"});
  shell::start_edit_loop();
  input::set_command_log(1);
  input::open_log();
  // The literal is split because "\x1b3" would be read as one longer hex escape.
  platform::push_keys("iab\x1b" "3r");
  ASSERT_EQ(shell::edit_pass(), 1);
  ASSERT_EQ(shell::edit_pass(), 1);
  (void)input::close_log();
  input::set_command_log(0);
  ASSERT_EQ(buffer_lines(), std::vector<std::string>{"abzz"});

  // The text is put back to "zz", so "abzz" can come only from the replay.
  store_lines({"zz"});
  platform::push_keys("@BACKUP.LOG\r");
  // "@" is a prefix: the pass that opens the file goes on to take the first command from it. Two
  // passes therefore cover the insert and 3r, as they did when typed.
  ASSERT_EQ(shell::edit_pass(), 1);
  ASSERT_EQ(shell::edit_pass(), 1);
  EXPECT_EQ(buffer_lines(), std::vector<std::string>{"abzz"});
  // The text alone would prove just the insert; the cursor position shows that 3r was replayed as
  // well.
  EXPECT_EQ(buffer::buffer_state.cur_pos, buffer::line_text(1) + 4);
  // This pass reads the 0 at the end of the file as a command, which is why the message names ^@.
  ASSERT_EQ(shell::edit_pass(), 1);
  EXPECT_EQ(screen_row(25), "Bad command: ^@");
  EXPECT_EQ(shell::shell_state.cmd_ok, 0);
  EXPECT_EQ(screen::output.cmdfile_active, 0);
}

// ---- Function keys ----------------------------------------------------------------

struct FkeyCase {
  const char* what;
  std::string keys;
  std::string delivered;
};

// A 0 byte announces a function key and the byte behind it is looked up. In "\0\0;" the second 0
// is taken as the code and dropped with the first, so ";" arrives as itself and not as "&". The s
// suffix keeps the 0 bytes, at which a plain literal would end.
TEST_F(KeyboardTest, FunctionKeysOfThePcTable) {
  const FkeyCase cases[] = {
      {"F1 is &", "\0;"s, "&"},
      {"PgUp is h", "\0I"s, "h"},
      {"cursor up is ^U", "\0H"s, "\x15"},
      {"Del is ^K", "\0S"s, "\x0b"},
      {"unknown second byte dropped with the first", "\0Zx"s, "x"},
      {"a second 0 matches no entry", "\0\0;"s, ";"},
      {"plain keys pass", "q;"s, "q;"},
  };
  for (const FkeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    platform::push_keys(c.keys);
    std::string got;
    for (size_t i = 0; i < c.delivered.size(); ++i) got += char(input::get_key());
    EXPECT_EQ(got, c.delivered);
  }
}

TEST_F(KeyboardTest, ConfiguredFunctionKeys) {
  config::cfg_fkey_escape = esc;
  // Codes and values are parallel tables: the value at an index belongs to the code at the same
  // index. A code of 0 ends the list, here after two entries.
  config::cfg_fkey_codes[0] = 'A';
  config::cfg_fkey_values[0] = 'u';
  config::cfg_fkey_codes[1] = 'X';
  config::cfg_fkey_values[1] = esc;  // delivered as it is, not translated again
  config::cfg_fkey_codes[2] = 0;
  platform::push_keys("\x1b" "A" "\x1b" "X" "B");
  EXPECT_EQ(input::get_key(), 'u');
  // Were this ESC looked at again, it would take the following "B" as a function key code and
  // swallow it.
  EXPECT_EQ(input::get_key(), esc);
  EXPECT_EQ(input::get_key(), 'B');
}

// A table filled to all 50 entries is walked to its last entry and no
// further: the byte behind it belongs to the value table.
TEST_F(KeyboardTest, FullFunctionKeyTableIsBounded) {
  // The codes run from 150 to 199 (0xc7), which leaves no room for an ending 0. The last entry's
  // value is 'a' + 23, or "x".
  for (int i = 0; i < 50; ++i) {
    config::cfg_fkey_codes[i] = uint8_t(150 + i);
    config::cfg_fkey_values[i] = uint8_t('a' + i % 26);
  }
  // A search running past the 50 codes would meet this "v" as if it were a code. The key "\0v"
  // must find no entry and be dropped, so that "k" comes next.
  config::cfg_fkey_values[0] = 'v';
  platform::push_keys("\0\xc7"s "\0v"s "k");
  EXPECT_EQ(input::get_key(), 'a' + 49 % 26);
  EXPECT_EQ(input::get_key(), 'k');
}

TEST_F(KeyboardTest, TranslatedZeroIsSkippedByTheCommandStream) {
  config::cfg_fkey_values[0] = 0;  // Home now delivers 0
  platform::push_keys("\0G"s "d");
  EXPECT_EQ(read_stream(1), "d");
}

// ---- Tty mode ---------------------------------------------------------------------

TEST_F(KeyboardTest, TtyLineInCommandMode) {
  // In tty mode get_key reads a whole line up to Enter and then hands it out one character at a
  // time. Asking again prints a new "neb>" on the next row.
  screen::set_tty_mode(1);
  platform::push_keys("3d\r" "\r" "x\r");
  EXPECT_EQ(input::get_key(), '3');
  EXPECT_EQ(input::get_key(), 'd');
  // The end of the line and an empty line only ask again.
  EXPECT_EQ(input::get_key(), 'x');
  EXPECT_EQ(screen::output.tty_mode, 1);
  EXPECT_EQ(screen_row(1), "neb>3d");
  EXPECT_EQ(screen_row(2), "neb>");
  EXPECT_EQ(screen_row(3), "neb>x");
}

TEST_F(KeyboardTest, TtyLineInInsertMode) {
  screen::set_tty_mode(1);
  // Insert mode asks with "+" instead of "neb>" and delivers the Enter too, since there it belongs
  // to the inserted text.
  screen::set_insert_mode(true);
  platform::push_keys("a\x03\r");
  EXPECT_EQ(input::get_key(), 'a');
  EXPECT_EQ(input::get_key(), 3);  // ^C is an ordinary character here
  EXPECT_EQ(input::get_key(), '\r');
  EXPECT_EQ(screen_row(1), "+a^C");
}

TEST_F(KeyboardTest, MessageDiscardsTheRestOfTheTtyLine) {
  screen::set_tty_mode(1);
  platform::push_keys("3d\r" "u\r");
  EXPECT_EQ(input::get_key(), '3');
  // At this point the "d" of the first line is still waiting. The message drops it, so the next
  // key comes from a newly read line.
  screen::show_message("Note");
  EXPECT_EQ(input::get_key(), 'u');
}

TEST_F(KeyboardTest, FullTtyLineStaysInItsBuffer) {
  screen::set_tty_mode(1);
  platform::push_keys(std::string(80, 'k') + "\r" "d\r");
  for (int i = 0; i < 80; ++i) ASSERT_EQ(input::get_key(), 'k');
  // The 80-character line ended by itself; the Enter typed after it is an
  // empty line of its own.
  EXPECT_EQ(input::get_key(), 'd');
}

// ---- Reply lines --------------------------------------------------------------------

struct ReplyCase {
  const char* what;
  // The most characters a reply may have, without its ending 0. A reply that reaches it ends
  // without Enter, so "abcd" with a limit of 3 gives "abc".
  int max;
  std::string keys;
  std::string reply;
  std::string shown;
};

TEST_F(KeyboardTest, ReplyLineEditingAndLimit) {
  const ReplyCase cases[] = {
      {"one key ends a one-character reply", 1, "xy", "x", "Name: x"},
      {"Enter alone", 10, "\r", "", "Name:"},
      {"backspace", 10, "ab\bc\r", "ac", "Name: ac"},
      {"backspace at the start", 10, "\b\bq\r", "q", "Name: q"},
      {"control shown as two columns", 10, "a\x01z\r", "a\x01z", "Name: a^Az"},
      {"control rubbed out as two columns", 10, "a\x01\b\r", "a", "Name: a"},
      {"ends at the limit", 3, "abcd", "abc", "Name: abc"},
      {"the erase character is no backspace", 10, "a\x7f\r", "a\x7f", "Name: a\x7f"},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_screen();
    // The erase character is set to DEL to show that replies ignore it: 8 still rubs out, while
    // DEL goes into the reply like other characters.
    config::cfg_erase_char = 127;
    platform::push_keys(c.keys);
    // Ten characters, the largest limit used, and the ending 0.
    char buf[11];
    input::prompt_reply("Name: ", buf, c.max);
    EXPECT_EQ(std::string(buf), c.reply);
    EXPECT_EQ(screen_row(1), c.shown);
    // Replies that end at their limit leave a key behind, such as the "y" of "xy", which the next
    // case would otherwise read first.
    platform::clear_pushed_keys();
  }
}

TEST_F(KeyboardTest, ReplyIsNeitherLoggedNorTakenFromACommandFile) {
  write_file("keys.cmd", "d");
  start_command_file("keys.cmd");
  input::set_command_log(1);
  input::open_log();
  // The reply comes from the keyboard although a command file is running, and the file's "d" is
  // still there afterwards. The log gets that "d" but nothing of the reply.
  platform::push_keys("yes\r");
  char buf[11];
  input::get_reply_upper(buf, 10);
  EXPECT_EQ(std::string(buf), "YES");
  EXPECT_EQ(read_stream(1), "d");
  (void)input::close_log();
  EXPECT_EQ(read_file("BACKUP.LOG"), "d\r\n");
}

TEST_F(KeyboardTest, ReplyShownWhileUpdatesAreOff) {
  // The prompt and the typed characters must appear even so, or the user would be answering a
  // question that can't be seen.
  screen::set_screen_updates(false);
  platform::push_keys("ok\r");
  char buf[11];
  input::prompt_reply("Go? ", buf, 10);
  EXPECT_EQ(screen_row(1), "Go? ok");
}

TEST_F(KeyboardTest, CtrlCAnsweredNoReentersTheReply) {
  // ^C asks whether to exit, and the "n" answers that question without joining the reply. The "ab"
  // typed before is kept and shown again behind "Re-enter?", so "c" completes it to "abc".
  platform::push_keys("ab\x03n" "c\r");
  char buf[11];
  input::prompt_reply("File: ", buf, 10);
  EXPECT_EQ(std::string(buf), "abc");
  EXPECT_EQ(screen_row(1), "File: ab^C");
  EXPECT_EQ(screen_row(2), "Exit to operating system - are you sure? (y/n) n");
  EXPECT_EQ(screen_row(3), "Re-enter? abc");
}

TEST_F(KeyboardTest, CtrlCInInsertModeIsACharacter) {
  // In insert mode ^C asks nothing and is stored as byte 3, as on a tty line.
  screen::set_insert_mode(true);
  platform::push_keys("\x03\r");
  char buf[11];
  input::get_line(buf, 10);
  EXPECT_EQ(std::string(buf), "\x03");
}

using KeyboardDeathTest = KeyboardTest;

TEST_F(KeyboardDeathTest, CtrlCAnsweredYesEndsTheProgram) {
  // In this style the child runs the test from its beginning, so it has its own editor state and
  // scratch directory by the time it reaches the block below.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* yes : {"y", "Y"}) {
    SCOPED_TRACE(yes);
    // Code 0 is the editor's own exit from inside get_line. Should the call return, the block
    // exits with 7 and the test fails.
    EXPECT_EXIT(
        {
          platform::push_keys("ab\x03"s + yes);
          char buf[11];
          input::get_line(buf, 10);
          std::fprintf(stderr, "the reply went on\n");
          std::exit(7);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace input_test
