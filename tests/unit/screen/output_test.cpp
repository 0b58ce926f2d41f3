// The output layer: cursor addressing, the erase and scroll fallbacks, the
// message line and its forced output, and the small text utilities.
#include <cstring>

#include "screen_fixture.h"

namespace screen_test {
namespace {

using OutputTest = ScreenTest;

void set_ctl(uint8_t (&field)[config::ctl_size], const char* text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text, std::strlen(text));
}

// Fills every row with its own letter so that erasing and scrolling show.
void fill_screen() {
  for (int row = 1; row <= 25; ++row) {
    screen::goto_xy(1, int16_t(row));
    std::string text(80, char('A' + row - 1));
    screen::write_chars(reinterpret_cast<const uint8_t*>(text.data()), 80);
  }
}

TEST_F(OutputTest, BuiltInAddressingPutsTheCursorAndClampsTheColumn) {
  struct {
    int col, row;
    cursor_at expected;
  } cases[] = {
      {1, 1, {1, 1}},
      {80, 25, {80, 25}},
      {5, 12, {5, 12}},
      {100, 3, {80, 3}},  // the column is clamped to the screen width
  };
  for (const auto& c : cases) {
    screen::goto_xy(int16_t(c.col), int16_t(c.row));
    EXPECT_EQ(screen_cursor(), c.expected) << c.col << "," << c.row;
    EXPECT_EQ(screen::screen_col(), c.col);  // the editor's belief is not clamped
    EXPECT_EQ(screen::screen_row(), c.row);
  }
}

TEST_F(OutputTest, AddressBytesAreRowFirstWithTheOffsets) {
  // Without the lead-in code the two coordinate bytes reach the driver as
  // characters, so the screen shows them: row 3 + 31 = '"', column 80 + 31 = 'o'.
  set_ctl(config::cfg_addr_lead, "");
  screen::goto_xy(100, 3);
  EXPECT_EQ(screen_row(1), "\"o");
}

TEST_F(OutputTest, DecimalColumnFirstAddressing) {
  config::cfg_addr_decimal = 1;
  config::cfg_addr_order = 'c';
  config::cfg_addr_col_offset = 0;
  config::cfg_addr_row_offset = 0;
  set_ctl(config::cfg_addr_lead, "<");
  set_ctl(config::cfg_addr_mid, ";");
  set_ctl(config::cfg_addr_tail, ">H");
  screen::goto_xy(5, 12);
  screen::goto_xy(100, 2);  // clamped to the width: 0 + 80
  EXPECT_EQ(screen_row(1), "<5;12>H<80;2>H");
}

TEST_F(OutputTest, ControlStringStopsAtTheEndOfItsField) {
  // A patched record may fill a field without its NUL.
  std::memset(config::cfg_erase_eol, 'x', config::ctl_size);
  set_ctl(config::cfg_erase_eos, "yy");  // the field behind it
  screen::erase_eol();
  EXPECT_EQ(screen_row(1), "xxxxxxxx");
}

TEST_F(OutputTest, EraseToEndOfScreenFallsBackToLineByLine) {
  fill_screen();
  set_ctl(config::cfg_erase_eos, "");
  screen::goto_xy(5, 24);
  screen::erase_eos();
  EXPECT_EQ(screen_row(23), std::string(80, 'W'));
  EXPECT_EQ(screen_row(24), "XXXX");
  EXPECT_EQ(screen_row(25), "");
  EXPECT_EQ(screen_cursor(), (cursor_at{5, 24}));
  EXPECT_EQ(screen::screen_col(), 5);
  EXPECT_EQ(screen::screen_row(), 24);
}

TEST_F(OutputTest, VirtualWindowWipesTheLinePushedOutOfIt) {
  config::cfg_window_lines = 20;
  fill_screen();
  screen::goto_xy(1, 5);
  screen::insert_line();
  EXPECT_EQ(screen_row(5), "");
  EXPECT_EQ(screen_row(6), std::string(80, 'E'));
  EXPECT_EQ(screen_row(21), "");  // was row 20's text
  EXPECT_EQ(screen_row(22), std::string(80, 'U'));
  EXPECT_EQ(screen_cursor(), (cursor_at{1, 5}));

  fill_screen();
  screen::scroll_down(2);
  EXPECT_EQ(screen_row(1), "");
  EXPECT_EQ(screen_row(2), "");
  EXPECT_EQ(screen_row(3), std::string(80, 'A'));
  EXPECT_EQ(screen_row(20), std::string(80, 'R'));
  EXPECT_EQ(screen_row(21), "");
  EXPECT_EQ(screen_cursor(), (cursor_at{1, 1}));
}

TEST_F(OutputTest, ScrollsLeaveTheCursorWhereTheCallerDraws) {
  fill_screen();
  screen::scroll_up(3);
  EXPECT_EQ(screen_row(1), std::string(80, 'D'));
  EXPECT_EQ(screen_row(22), std::string(80, 'Y'));
  EXPECT_EQ(screen_row(23), "");
  EXPECT_EQ(screen_cursor(), (cursor_at{1, 23}));

  fill_screen();
  screen::scroll_up(25);  // a whole window or more: cleared
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen_row(row), "") << row;

  fill_screen();
  set_ctl(config::cfg_reverse_scroll, "");
  screen::goto_xy(7, 7);
  screen::scroll_down(1);  // the terminal cannot: nothing happens
  EXPECT_EQ(screen_row(1), std::string(80, 'A'));
  EXPECT_EQ(screen_cursor(), (cursor_at{7, 7}));
}

TEST_F(OutputTest, MessageWhileUpdatesAreOffIsShownAndTheCursorReturns) {
  screen::goto_xy(10, 4);
  screen::set_draw_col(33);
  screen::set_screen_updates(false);
  screen::show_message("Not found ");
  EXPECT_EQ(screen_row(25), "Not found");
  EXPECT_EQ(screen::output.screen_updates, 0);
  EXPECT_EQ(screen::output.message_shown, 1);
  EXPECT_EQ(screen::window.draw_col, 33);
  EXPECT_EQ(screen_cursor(), (cursor_at{10, 4}));
  EXPECT_EQ(screen::screen_col(), 10);
  EXPECT_EQ(screen::screen_row(), 4);
  screen::screen_putc('x');  // ordinary output stays silent
  EXPECT_EQ(platform::screen_char(3, 9), ' ');
}

TEST_F(OutputTest, ErrorHighlightOnlyWhileUpdatesAreOn) {
  screen::show_error("Bad");
  EXPECT_EQ(platform::screen_attr(24, 0), 0x70);
  EXPECT_EQ(screen::pc_driver_attribute(), 0x07);

  platform::reset_screen();
  screen::set_screen_updates(false);
  screen::show_error("Bad");
  EXPECT_EQ(screen_row(25), "Bad");
  EXPECT_EQ(platform::screen_attr(24, 0), 0x07);
}

TEST_F(OutputTest, MessageReachesTheScreenWhileACommandFileRuns) {
  screen::set_cmdfile_active(true);
  screen::screen_putc('x');
  EXPECT_EQ(screen_row(1), "");
  screen::show_message("Lines filled ");
  EXPECT_EQ(screen_row(25), "Lines filled");
  screen::screen_putc('y');  // and silence again afterwards
  EXPECT_EQ(screen_row(1), "");
}

TEST_F(OutputTest, MessageTextIsEchoedInVisibleForm) {
  screen::show_message("a\x1b" "b\x01");
  EXPECT_EQ(screen_row(25), "a$b^A");
}

TEST_F(OutputTest, TtyModeMarksAMessageAndHidesTheIndicator) {
  screen::goto_xy(1, 3);
  screen::set_tty_mode(1);
  screen::show_message("Not found ");
  EXPECT_EQ(screen_row(3), ">Not found <");
  EXPECT_EQ(screen_cursor(), (cursor_at{1, 4}));  // a new teletype line
  EXPECT_EQ(screen::output.tty_mode, 1);

  uint32_t before = platform::screen_cells_written();
  screen::enter_insert_mode();
  EXPECT_EQ(platform::screen_cells_written(), before);
  EXPECT_EQ(screen::output.insert_mode, 1);
  EXPECT_EQ(screen_row(25), "");
}

TEST_F(OutputTest, MessageThrowsAwayTheRestOfATypedTtyLine) {
  screen::set_tty_line_pos(3);
  screen::show_message("x");
  EXPECT_GE(screen::output.tty_line_pos, 81);
}

TEST_F(OutputTest, InsertIndicatorAndCursorShapes) {
  screen::set_cur_line_row(5);
  screen::goto_xy(7, 5);
  screen::enter_insert_mode();
  EXPECT_EQ(screen_row(25), "### Insert Mode ###");
  EXPECT_EQ(screen_cursor(), (cursor_at{7, 5}));
  uint8_t start = 0, end = 0;
  platform::screen_cursor_shape(start, end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 7);
  EXPECT_EQ(screen::output.message_shown, 0);  // an indicator is no message

  screen::enter_command_mode();
  platform::screen_cursor_shape(start, end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(screen::output.insert_mode, 0);

  // With the current line on the message row the indicator would hide it.
  platform::reset_screen();
  screen::set_cur_line_row(25);
  screen::enter_insert_mode();
  EXPECT_EQ(screen_row(25), "");
}

TEST_F(OutputTest, WritesReachTheScreenWhileUpdatesAreOff) {
  screen::set_screen_updates(false);
  screen::write_line("Exit");
  screen::write_number(-1234);
  EXPECT_EQ(screen_row(1), "Exit");
  EXPECT_EQ(screen_row(2), "-1234");
}

TEST_F(OutputTest, DecimalForms) {
  struct {
    int16_t n;
    const char* text;
  } cases[] = {{0, "0"}, {7, "7"}, {-5, "-5"}, {32767, "32767"}, {-32768, "-32768"}};
  for (const auto& c : cases) {
    char buf[8];
    screen::int_to_decimal(c.n, buf);
    EXPECT_STREQ(buf, c.text);
  }
}

TEST_F(OutputTest, CaseFoldingTouchesLettersOnly) {
  // The bytes next to the letter ranges, and a PC letter above 127.
  const uint8_t others[] = {'@', '[', '`', '{', 0xC4, 0x84, '0'};
  for (uint8_t b : others) {
    EXPECT_EQ(screen::to_lower(b), b);
    EXPECT_EQ(screen::to_upper(b), b);
  }
  char text[] = "Az@[`{x";
  screen::string_to_upper(text);
  EXPECT_STREQ(text, "AZ@[`{X");
  screen::string_to_lower(text);
  EXPECT_STREQ(text, "az@[`{x");
}

TEST_F(OutputTest, AppendTailAndLastIndex) {
  char dst[16] = "ab";
  int16_t at = 2;
  screen::append_tail("xyz", 1, dst, at);
  EXPECT_STREQ(dst, "abyz");
  EXPECT_EQ(at, 4);
  screen::append_tail("xyz", 9, dst, at);  // from beyond the end: nothing
  EXPECT_STREQ(dst, "abyz");
  EXPECT_EQ(at, 4);

  EXPECT_EQ(screen::last_index("a\\b\\c", '\\'), 3);
  EXPECT_EQ(screen::last_index("abc", '\\'), -1);
  EXPECT_EQ(screen::last_index("", 'a'), -1);
}

}  // namespace
}  // namespace screen_test
