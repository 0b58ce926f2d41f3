// Cursor motion: the edges of the buffer, the remembered column, words,
// tabs and control characters, and the sideways shift of the window.
#include <gtest/gtest.h>

#include "tests/unit/buffer/edit_fixture.h"

using namespace edit_fixture;

namespace {

// The motions a table row can name. run() turns each into its buffer call, so a new value needs a
// case there too.
enum motion { chars, lines, words, to_line_end, to_buffer_end, to_buffer_begin, page, half_page };

// Lines and positions count from 1, and the position one past the last character is the line end:
// "last" has four characters, so its end is position 5.
struct motion_case {
  const char* name;
  motion what;
  int16_t n;
  int16_t from_line;
  int from_pos;
  int16_t to_line;
  int to_pos;
};

// n is not used for line_end, buffer_end and buffer_begin, so their table rows give 0.
void run(motion what, int16_t n) {
  switch (what) {
    case chars: buffer::move_chars(n); break;
    case lines: buffer::move_lines(n); break;
    case words: buffer::move_words(n); break;
    case to_line_end: buffer::line_end(); break;
    case to_buffer_end: buffer::buffer_end(); break;
    case to_buffer_begin: buffer::buffer_begin(); break;
    case page: buffer::move_page(n, buffer::page_size::whole); break;
    case half_page: buffer::move_page(n, buffer::page_size::half); break;
  }
}

class MotionEdges : public ::testing::TestWithParam<motion_case> {};

TEST_P(MotionEdges, StopsWhereTheBufferEnds) {
  const motion_case& c = GetParam();
  start_with({"first", "second line", "3", "", "last"});
  put_cursor(c.from_line, c.from_pos);
  run(c.what, c.n);
  EXPECT_EQ(buffer::buffer_state.cur_line, c.to_line);
  EXPECT_EQ(cursor_pos(), c.to_pos);
  EXPECT_EQ(store_problem(), "");
}

const motion_case edge_cases[] = {
    {"right_at_end_of_last_line", chars, 1, 5, 5, 5, 5},
    {"right_past_end_of_last_line", chars, 100, 4, 1, 5, 5},
    {"left_at_start_of_line_1", chars, -1, 1, 1, 1, 1},
    {"left_far_past_line_1", chars, -32768, 2, 3, 1, 1},
    {"left_at_start_of_line_2", chars, -1, 2, 1, 1, 6},
    {"right_across_a_line_end", chars, 2, 1, 5, 2, 1},
    {"right_across_an_empty_line", chars, 3, 3, 1, 5, 1},
    {"zero_chars", chars, 0, 2, 4, 2, 4},
    {"down_on_last_line_goes_to_its_end", lines, 1, 5, 2, 5, 5},
    {"up_on_line_1_goes_to_its_start", lines, -1, 1, 4, 1, 1},
    {"down_beyond_the_buffer", lines, 32767, 2, 3, 5, 1},
    {"up_beyond_the_buffer", lines, -32768, 4, 1, 1, 1},
    {"zero_lines_goes_to_line_start", lines, 0, 2, 7, 2, 1},
    {"line_end", to_line_end, 0, 2, 3, 2, 12},
    {"buffer_end", to_buffer_end, 0, 2, 3, 5, 5},
    {"buffer_begin", to_buffer_begin, 0, 4, 1, 1, 1},
    {"page_forward_stops_at_last_line", page, 1, 1, 3, 5, 1},
    {"page_forward_from_last_line_goes_to_its_end", page, 1, 5, 1, 5, 5},
    {"page_back", page, -3, 5, 3, 1, 1},
    {"half_page_huge_count", half_page, 32767, 1, 1, 5, 1},
};

// gtest builds the test names from the name fields, so these must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Motion, MotionEdges, ::testing::ValuesIn(edge_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MotionColumn, HoldsThePositionAcrossAShortLine) {
  start_with({"abcdefghijklmnopqrst", "abc", "abcdefghijklmnopqrst"});
  put_cursor(1, 10);
  // move_column looks at the previous command to tell a new run from a continued one. The test
  // calls it without the edit loop, so it sets that command itself; cmd_right makes position 10
  // the column to hold.
  buffer::set_prev_command(shell::cmd_right);
  buffer::move_column(1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 2);
  EXPECT_EQ(cursor_pos(), 4);  // the end of "abc"
  // Marks the next call as part of the same run, so it aims for 10 again and not for the 4 where
  // "abc" stopped it.
  buffer::set_prev_command(shell::cmd_down_column);
  buffer::move_column(1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 3);
  EXPECT_EQ(cursor_pos(), 10);
  // Another command in between forgets the column: from the short line's
  // end the next column move keeps position 4.
  put_cursor(2, 4);
  buffer::set_prev_command(shell::cmd_right);
  buffer::move_column(1);
  EXPECT_EQ(cursor_pos(), 4);
  buffer::set_prev_command(shell::cmd_down_column);
  buffer::move_column(-2);
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
  EXPECT_EQ(cursor_pos(), 4);
}

TEST(MotionColumn, ShiftedWindowIsRedrawnOnceAtTheEnd) {
  std::string long_line(100, 'x');
  long_line[95] = 'Q';
  start_with({long_line, long_line, "short"});
  put_cursor(1, 96);
  // Position 96 does not fit in 80 columns. With the window starting at text column 17 it is drawn
  // in column 96 - 16 = 80, the last one.
  EXPECT_EQ(buffer::cursor_column(), 80);
  ASSERT_EQ(screen::left_column(), 17);
  buffer::set_prev_command(shell::cmd_right);
  buffer::move_column(2);
  EXPECT_EQ(buffer::buffer_state.cur_line, 3);
  EXPECT_EQ(cursor_pos(), 6);
  EXPECT_EQ(screen::left_column(), 1);
  EXPECT_EQ(screen::output.screen_updates, 1);
  EXPECT_EQ(screen_row(screen::cur_line_row()), "short");
}

// moved is the signed distance expected in last_chars, with a line break counted as one character.
struct word_case {
  const char* name;
  int from_pos;
  int16_t n;
  int16_t to_line;
  int to_pos;
  int16_t moved;
};

class Words : public ::testing::TestWithParam<word_case> {};

// "ab, xy" then "next": a at 1, x at 5, the end of the line at 7.
TEST_P(Words, StepOverWordsAndSeparators) {
  const word_case& c = GetParam();
  start_with({"ab, xy", "next"});
  put_cursor(1, c.from_pos);
  // A value the motion must overwrite; without it the check for -1 below could pass on something
  // left from before.
  buffer::set_last_lines(3);
  buffer::move_words(c.n);
  EXPECT_EQ(buffer::buffer_state.cur_line, c.to_line);
  EXPECT_EQ(cursor_pos(), c.to_pos);
  EXPECT_EQ(buffer::buffer_state.last_chars, c.moved);
  EXPECT_EQ(buffer::buffer_state.last_lines, -1);
}

// The distances add up over the steps: three words right from a is 4 to x, 2 to the line end and 1
// across the break, 7 in all. A count of 100 stops at the buffer's end after 6 + 1 + 4 = 11.
const word_case word_cases[] = {
    {"right_from_a_ends_on_x", 1, 1, 1, 5, 4},
    {"right_from_x_ends_on_line_end", 5, 1, 1, 7, 2},
    {"right_from_line_end_crosses_as_one", 7, 1, 2, 1, 1},
    {"right_three_from_a", 1, 3, 2, 1, 7},
    {"left_from_x_ends_on_a", 5, -1, 1, 1, -4},
    {"left_at_start_of_line_1_stays", 1, -1, 1, 1, 0},
    {"zero_goes_to_first_char_of_word", 6, 0, 1, 5, -1},
    {"right_past_the_last_word_stops", 1, 100, 2, 5, 11},
};

INSTANTIATE_TEST_SUITE_P(Motion, Words, ::testing::ValuesIn(word_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One word left takes two parts here: 1 back across the line break to position 7, then 2 to the x
// at 5, which gives -3.
TEST(Words, LeftFromALineStartCrossesThenMovesToTheWordStart) {
  start_with({"ab, xy", "next"});
  put_cursor(2, 1);
  buffer::move_words(-1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
  EXPECT_EQ(cursor_pos(), 5);
  EXPECT_EQ(buffer::buffer_state.last_chars, -3);
  buffer::move_words(-1);
  EXPECT_EQ(cursor_pos(), 1);
}

TEST(Words, WordCharacters) {
  std::string words;
  // The counter is an int because a uint8_t could not reach 256 and the loop would not end.
  // Matches are gathered in code order, so the comparison covers all byte values, the underscore
  // among those left out.
  for (int c = 0; c < 256; c++)
    if (buffer::is_word_char(uint8_t(c))) words += char(c);
  EXPECT_EQ(words, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

struct column_case {
  const char* name;
  const char* text;
  int16_t tab_width;
  int pos;  // cursor on this character
  int16_t column;
};

class CursorColumn : public ::testing::TestWithParam<column_case> {};

TEST_P(CursorColumn, CountsTheWidthsTheWindowDraws) {
  const column_case& c = GetParam();
  start_editor();
  // Set after the editor has started and before the lines are loaded, so the case's width holds
  // when they are.
  config::cfg_tab_width = c.tab_width;
  load_lines({c.text});
  put_cursor(1, c.pos);
  EXPECT_EQ(buffer::cursor_column(), c.column);
  EXPECT_EQ(screen::left_column(), 1);
}

// A tab runs to the next stop: after "abcd" it starts in column 5 and, with width 4, puts x in
// column 9. With width 0 it takes two columns, like any other control character.
const column_case column_cases[] = {
    {"tab_width_4", "\tx", 4, 2, 5},
    {"tab_width_0_shows_caret_i", "\tx", 0, 2, 3},
    {"tab_after_text_width_4", "ab\tx", 4, 4, 5},
    {"tab_at_a_stop_width_4", "abcd\tx", 4, 6, 9},
    {"tab_width_8", "a\tx", 8, 3, 9},
    {"control_char_is_two", "\x01x", 4, 2, 3},
    {"high_byte_is_one", "\xe9x", 4, 2, 2},
    {"first_column", "abc", 4, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Motion, CursorColumn, ::testing::ValuesIn(column_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CursorColumn, ColumnPastTheWindowShiftsBySixteen) {
  std::string line;
  for (int i = 0; i < 120; i++) line += char('a' + i % 26);
  start_with({line, "second"});
  put_cursor(1, 80);
  EXPECT_EQ(buffer::cursor_column(), 80);
  EXPECT_EQ(screen::left_column(), 1);
  put_cursor(1, 81);
  // Column 81 is one too many, so the window moves by 16 and the cursor is drawn in 81 - 16 = 65.
  EXPECT_EQ(buffer::cursor_column(), 65);
  EXPECT_EQ(screen::left_column(), 17);
  // The window was redrawn from text column 17.
  EXPECT_EQ(screen_row(1).substr(0, 5), line.substr(16, 5));
  // "second" has only six characters, all left of text column 17.
  EXPECT_EQ(screen_row(2), "");
  // Back at the start of the line the window shifts home again.
  put_cursor(1, 1);
  EXPECT_EQ(buffer::cursor_column(), 1);
  EXPECT_EQ(screen::left_column(), 1);
  EXPECT_EQ(screen_row(2), "second");
}

// Each control character takes two columns, so 40000 of them put the line end past column 80000,
// beyond int16_t. The exact shift is left open; it must be a multiple of 16 and keep the cursor
// within the window.
TEST(CursorColumn, HugeLineKeepsTheShiftInRange) {
  std::string line(40000, '\x01');
  start_with({line}, 60000);
  buffer::line_end();
  int16_t col = buffer::cursor_column();
  EXPECT_GE(col, 1);
  EXPECT_LE(col, 80);
  EXPECT_GT(screen::left_column(), 1);
  EXPECT_EQ((screen::left_column() - 1) % 16, 0);
}

}  // namespace
