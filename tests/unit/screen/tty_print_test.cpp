// Tty mode's teletype lines and print screen's copy on the printer.
#include <unistd.h>

#include <cstdlib>

#include "screen_fixture.h"
#include "tests/unit/file_bytes.h"

namespace screen_test {
namespace {

using TtyTest = ScreenTest;

// The teletype output starts on row 1 of the emulated screen.
void start_teletype() {
  screen::goto_xy(1, 1);
  screen::set_tty_mode(1);
}

struct verify_case {
  const char* what;
  int line, cursor_offset, n;
  std::vector<std::string> printed;
};

TEST_F(TtyTest, VerifyPrintsLinesAroundTheCursor) {
  const std::vector<std::string> text = {"one", "two", "three", "four", "five"};
  const verify_case cases[] = {
      {"3 shows the line with the mark and two after it", 2, 1, 3, {"t/\\wo", "three", "four"}},
      {"1 shows the current line alone", 2, 0, 1, {"/\\two"}},
      {"0 also shows it alone", 2, 3, 0, {"two/\\"}},
      {"a count past the end stops at the last line", 4, 0, 9, {"/\\four", "five"}},
      {"a negative count shows the lines above, unmarked", 4, 0, -2, {"two", "three"}},
      {"above line 1 there is nothing", 1, 0, -3, {}},
  };
  for (const verify_case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    store_lines(text);
    go_to_line(c.line);
    buffer::set_cursor(buffer::buffer_state.cur_line, uint16_t(buffer::buffer_state.cur_pos + c.cursor_offset));
    uint16_t pos = buffer::buffer_state.cur_pos;
    start_teletype();
    screen::verify_screen(int16_t(c.n));
    for (size_t i = 0; i < c.printed.size(); ++i) EXPECT_EQ(screen_row(int(i) + 1), c.printed[i]);
    EXPECT_EQ(screen_row(int(c.printed.size()) + 1), "");
    EXPECT_EQ(screen_cursor(), (cursor_at{1, int(c.printed.size()) + 1}));
    EXPECT_EQ(screen::output.tty_mode, 1);
    EXPECT_EQ(buffer::buffer_state.cur_pos, pos);
    EXPECT_EQ(buffer::buffer_state.cur_line, c.line);
  }
}

TEST_F(TtyTest, LongLinesContinueWithAnUnderscore) {
  std::string line;
  for (int i = 0; i < 100; ++i) line += char('a' + i % 26);
  store_lines({line});
  start_teletype();
  buffer::set_cursor(buffer::buffer_state.cur_line, uint16_t(buffer::buffer_state.cur_pos + 90));  // the mark on the second teletype line
  screen::verify_screen(1);
  EXPECT_EQ(screen_row(1), line.substr(0, 79));
  EXPECT_EQ(screen_row(2), std::string("_").append(line, 79, 11).append("/\\").append(line, 90));
  EXPECT_EQ(screen_row(3), "");
}

TEST_F(TtyTest, TheCursorMarkBreaksTheLineToo) {
  // 77 characters fill the count to 77; the mark would take it past 78.
  std::string line(77, 'x');
  line += "yz";
  store_lines({line});
  start_teletype();
  buffer::set_cursor(buffer::buffer_state.cur_line, uint16_t(buffer::buffer_state.cur_pos + 77));
  screen::verify_screen(1);
  EXPECT_EQ(screen_row(1), std::string(77, 'x'));
  EXPECT_EQ(screen_row(2), "_/\\yz");
}

TEST_F(TtyTest, ControlAndHighBytesTakeACaret) {
  // 127 is printed as it is; 128 and above wrap round like control bytes.
  store_lines({std::string("a\x01\t\x7f\x80", 5)});
  screen::goto_xy(1, 1);
  buffer::set_cursor(buffer::buffer_state.cur_line, 0);
  screen::tty_show_line(1);
  std::string expected = "a^A^I\x7f^";
  expected += char(0xC0);
  EXPECT_EQ(screen_row(1), expected);
}

TEST_F(TtyTest, OrdinaryOutputIsSilentInTtyMode) {
  load_numbered(30);
  go_to_line(10);
  screen::set_tty_mode(1);
  uint32_t cells = platform::screen_cells_written();
  screen::redraw_window();
  go_to_line(11);
  screen::follow_vertical_move(1);
  EXPECT_EQ(platform::screen_cells_written(), cells);
}

// Whatever lifts tty mode to show something gives back the mode it found,
// not a mode of its own.
TEST_F(TtyTest, WhatLiftsTtyModeGivesTheOldModeBack) {
  struct lift_case {
    const char* what;
    void (*show)();
  };
  const lift_case cases[] = {
      {"verify", [] { screen::verify_screen(2); }},
      {"verify of the lines above", [] { screen::verify_screen(-2); }},
      {"a message", [] { screen::show_message("note"); }},
      {"a marked message line", [] { screen::put_message_line("note", screen::tty_form::marked); }},
      {"an error", [] { screen::show_error_unreported("wrong"); }},
  };
  for (const lift_case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int16_t mode : {int16_t(1), int16_t(2)}) {
      SetUp();
      store_lines({"one", "two", "three"});
      go_to_line(2);
      start_teletype();
      screen::set_tty_mode(mode);
      c.show();
      EXPECT_EQ(screen::output.tty_mode, mode);
    }
  }
}

using PrintScreenTest = ScreenTest;

TEST_F(PrintScreenTest, EveryDrawnByteReachesThePrinter) {
  char path[] = "/tmp/neb_printer_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // The printer is opened once per process and flushed when it ends, so
  // the printing runs in a process of its own.
  EXPECT_EXIT(
      {
        setenv("NEB_PRINTER", path, 1);
        load_numbered(30);
        go_to_line(20);
        screen::print_screen();
        std::exit(screen_row(1) == numbered(5) && screen_row(25) == numbered(29) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  std::string printed = file_bytes::read_file(path);
  unlink(path);

  // The window's lines with the control codes that drew them: line 5 on the
  // top row, the erase code behind each line, CR LF between lines and at
  // the end.
  std::string expected;
  for (int i = 5; i <= 29; ++i) {
    expected += numbered(i);
    expected += '\x01';
    if (i < 29) expected += "\r\n";
  }
  expected += "\r\n";
  EXPECT_EQ(printed, expected);
}

// A copy that cannot reach the printer (a full disk; a printer that cannot
// be opened) is said on the message line; the screen is drawn as ever.
TEST_F(PrintScreenTest, ALostCopyIsSaid) {
  for (const char* printer : {"/dev/full", "/no/such/dir/printer.txt"}) {
    EXPECT_EXIT(
        {
          setenv("NEB_PRINTER", printer, 1);
          load_numbered(30);
          go_to_line(20);
          screen::print_screen();
          std::exit(screen_row(1) == numbered(5) && edit_fixture::message_row() == "Unable to print the screen" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << printer;
  }
}

}  // namespace
}  // namespace screen_test
