// Deletion: characters both ways with joins, the question for large counts,
// killing lines with every way the screen follows, the rest of a line,
// unkill and delete last.
#include <gtest/gtest.h>

#include <cctype>

#include "tests/unit/buffer/edit_fixture.h"
#include "tests/unit/buffer/window_check.h"

using namespace edit_fixture;
using lines = std::vector<std::string>;

namespace {

#define EXPECT_STORE_SOUND() EXPECT_EQ(store_problem(), "")

lines numbered(int count) {
  lines text;
  for (int i = 1; i <= count; ++i) text.push_back("line " + std::to_string(i));
  return text;
}

struct char_case {
  const char* name;
  lines text;
  int16_t line;
  int pos;
  int16_t n;
  int result;
  lines after;
  int16_t to_line;
  int to_pos;
};

void PrintTo(const char_case& c, std::ostream* os) { *os << c.name; }

class DeleteChars : public ::testing::TestWithParam<char_case> {};

TEST_P(DeleteChars, RemovesAcrossLineEnds) {
  const char_case& c = GetParam();
  start_with(c.text);
  put_cursor(c.line, c.pos);
  EXPECT_EQ(buffer::delete_chars(c.n), c.result);
  EXPECT_EQ(buffer_lines(), c.after);
  EXPECT_EQ(buffer::buffer_state.cur_line, c.to_line);
  EXPECT_EQ(cursor_pos(), c.to_pos);
  EXPECT_STORE_SOUND();
  EXPECT_EQ(window_problem(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeleteChars,
    ::testing::Values(
        char_case{"one forward", {"abcd"}, 1, 2, 1, 1, {"acd"}, 1, 2},
        char_case{"one back", {"abcd"}, 1, 2, -1, 1, {"bcd"}, 1, 1},
        char_case{"several forward", {"abcdef"}, 1, 2, 3, 1, {"aef"}, 1, 2},
        char_case{"zero", {"abc"}, 1, 2, 0, 1, {"abc"}, 1, 2},
        char_case{"join at the end byte", {"ab", "cd", "ef"}, 1, 3, 1, 1, {"abcd", "ef"}, 1, 3},
        char_case{"join at a line start", {"ab", "cd", "ef"}, 2, 1, -1, 1, {"abcd", "ef"}, 1, 3},
        char_case{"across two joins", {"a", "", "b"}, 1, 1, 3, 1, {"b"}, 1, 1},
        char_case{"back across lines", {"ab", "cd"}, 2, 2, -3, 1, {"ad"}, 1, 2},
        char_case{"past the end of the last line", {"ab", "cde"}, 2, 2, 5, 0, {"ab", "c"}, 2, 2},
        char_case{"back past line 1 stops", {"abc", "d"}, 1, 3, -5, 1, {"c", "d"}, 1, 1},
        char_case{"back at the start of line 1", {"abc"}, 1, 1, -1, 1, {"abc"}, 1, 1},
        char_case{"empty line joined", {"ab", "", "cd"}, 2, 1, 1, 1, {"ab", "cd"}, 2, 1},
        char_case{"before a tab", {"abcdefgh\tX"}, 1, 1, 1, 1, {"bcdefgh\tX"}, 1, 1},
        char_case{"a tab", {"ab\tcd"}, 1, 3, 1, 1, {"abcd"}, 1, 3},
        char_case{"a control character", {"a\x01" "bc"}, 1, 2, 1, 1, {"abc"}, 1, 2},
        char_case{"before a control character", {"ab\x01c"}, 1, 2, -1, 1, {"b\x01c"}, 1, 1}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(uint8_t(ch))) ch = '_';
      return name;
    });

TEST(DeleteJoin, CompactsFirstWhenRoomIsShort) {
  // The five-byte hole left by a moved line is squeezed out before the
  // joined line (8 bytes) is written.
  start_editor(2000);
  load_lines({"abc", "def", "ghi"});
  put_cursor(2, 1);
  ASSERT_EQ(buffer::relocate_for_growth(), 1);
  std::string filler(buffer::free_room() - 299 - 2, 'f');
  load_lines({filler});
  ASSERT_EQ(buffer::free_room(), 299);
  put_cursor(1, 4);
  EXPECT_EQ(buffer::delete_chars(1), 1);
  EXPECT_EQ(buffer_lines(), (lines{"abcdef", "ghi", filler}));
  EXPECT_EQ(buffer::free_room(), 299 + 5 - 8);
  EXPECT_EQ(cursor_pos(), 4);
  EXPECT_STORE_SOUND();
  EXPECT_EQ(window_problem(), "");
}

TEST(DeleteJoin, BelowTheHomeRowTheWindowIsRedrawn) {
  struct join_case {
    int16_t line;
    int pos;
    int16_t n;
    int16_t joined;  // the line that takes the next one on
  } cases[] = {{39, 8, 1, 39}, {35, 1, -1, 34}, {5, 7, 1, 5}, {12, 1, -1, 11}};
  for (const join_case& c : cases) {
    start_with(numbered(40));
    put_cursor(c.line, c.pos);
    ASSERT_EQ(buffer::delete_chars(c.n), 1);
    lines expected = numbered(40);
    expected[c.joined - 1] += expected[c.joined];
    expected.erase(expected.begin() + c.joined);
    EXPECT_EQ(buffer_lines(), expected) << "line " << c.line;
    EXPECT_EQ(buffer::buffer_state.cur_line, c.joined);
    EXPECT_EQ(window_problem(), "") << "line " << c.line;
    EXPECT_STORE_SOUND();
  }
}

TEST(DeleteJoin, NearTheEndTheWindowStaysFull) {
  // 40 lines, the last line on the last row, the cursor moved up to the
  // home row or near it: the join takes a line away while lines are hidden
  // above the window, so the window must not keep a blank row under the
  // last line, and the moves after it must still find each line on its row.
  struct join_case {
    int16_t row;  // the row of the line start where the join is made
    int16_t n;    // 1 at the end of the line, -1 at its start
  } cases[] = {{16, 1}, {17, -1}, {20, 1}};
  for (const join_case& c : cases) {
    start_with(numbered(40));
    put_cursor(40, 1);
    int16_t up = int16_t(config::cfg_window_lines - c.row);
    buffer::move_lines(int16_t(-up));
    ASSERT_EQ(screen::cur_line_row(), c.row);
    if (c.n > 0) buffer::line_end();
    else buffer::line_begin();
    ASSERT_EQ(buffer::delete_chars(c.n), 1);
    EXPECT_EQ(buffer::buffer_state.cur_line, c.n > 0 ? 40 - up : 39 - up);
    EXPECT_EQ(window_problem(), "") << "row " << c.row << " n " << c.n;
    for (int16_t step : {1, 3, -2, 6}) {
      buffer::move_lines(step);
      EXPECT_EQ(window_problem(), "") << "row " << c.row << " n " << c.n << " then " << step;
    }
  }
}

TEST(DeleteChars, ShiftingTheWindowBackShowsEachLineOnce) {
  // The window is shifted sideways (its left column 17) and the current
  // line stands a row off the home row, inside the scroll window, after a
  // move over a line end.  A deletion that brings the cursor back under
  // column 17 draws the window anew, unshifted, with the current line on
  // the home row; the deleted line must be shown there and only there.
  struct shift_case {
    const char* name;
    int16_t from_line;  // the line of the long stretch the cursor starts on
    int16_t crossed;    // line ends crossed to the current line, down or up
    int16_t n;          // characters deleted back, or 0: to the line begin
  } cases[] = {
      {"to the line begin, one row down", 20, 1, 0},
      {"to the line begin, one row up", 22, -1, 0},
      {"back past column 17, one row down", 20, 1, -20},
      {"back past column 17, one row up", 22, -1, -20},
  };
  for (const shift_case& c : cases) {
    lines text = numbered(40);
    for (int line = 20; line <= 22; ++line) text[line - 1] = std::string(100, char('a' + line - 20));
    start_with(text);
    screen::set_scroll_window(2);
    put_cursor(c.from_line, 90);
    int16_t home = screen::cur_line_row();
    ASSERT_EQ(home, screen::home_line()) << c.name;
    ASSERT_EQ(screen::left_column(), 17) << c.name;
    // To column 30 of the line below or above, which keeps the shift.
    buffer::move_chars(int16_t(c.crossed > 0 ? 12 + 29 : -(90 + 71)));
    ASSERT_EQ(buffer::buffer_state.cur_line, c.from_line + c.crossed) << c.name;
    ASSERT_EQ(cursor_pos(), 30) << c.name;
    ASSERT_EQ(screen::cur_line_row(), home + c.crossed) << c.name;
    ASSERT_EQ(screen::left_column(), 17) << c.name;
    if (c.n == 0) buffer::delete_to_line_begin();
    else ASSERT_EQ(buffer::delete_chars(c.n), 1) << c.name;
    EXPECT_EQ(screen::left_column(), 1) << c.name;
    EXPECT_EQ(screen::cur_line_row(), home) << c.name;
    EXPECT_EQ(window_problem(), "") << c.name;
    EXPECT_STORE_SOUND();
  }
}

TEST(DeleteMany, AsksAboveOneHundred) {
  struct ask_case {
    int16_t n;
    const char* keys;
    size_t length_after;
  } cases[] = {
      {100, "n", 50},  // no question: the pushed n is not read
      {101, "n", 150}, {101, "N", 150}, {101, "x", 150},
      {101, "y", 49},  {101, "Y", 49},  {-101, "n", 150}, {-101, "y", 49},
  };
  for (const ask_case& c : cases) {
    start_with({std::string(150, 'a')});
    put_cursor(1, c.n > 0 ? 1 : 102);
    platform::push_keys(c.keys);
    EXPECT_EQ(buffer::delete_chars(c.n), 1) << c.n << " " << c.keys;
    EXPECT_EQ(line_string(1).size(), c.length_after) << c.n << " " << c.keys;
    EXPECT_STORE_SOUND();
    EXPECT_EQ(window_problem(), "");
    platform::clear_pushed_keys();
  }
}

TEST(DeleteJoin, FailsWithoutRoomAndChangesNothing) {
  // 350 bytes free: enough to skip compaction, too few for 200 + 200 + 2.
  start_editor(2000);
  load_lines({std::string(200, 'a'), std::string(200, 'b')});
  load_lines({std::string(buffer::free_room() - 352, 'f')});
  ASSERT_EQ(buffer::free_room(), 350);
  put_cursor(1, 201);
  EXPECT_EQ(buffer::join_next_line(), 0);
  EXPECT_EQ(line_string(1), std::string(200, 'a'));
  EXPECT_EQ(line_string(2), std::string(200, 'b'));
  EXPECT_EQ(buffer::free_room(), 350);
  EXPECT_STORE_SOUND();
  // On the last line there is nothing to join.
  put_cursor(3, 1);
  EXPECT_EQ(buffer::join_next_line(), 0);
}

TEST(DeleteJoin, RefusedGoingBackShowsWhatTheLineBelowLost) {
  // 302 bytes free, enough to skip compaction, too few to join 1 and 300
  // characters: "xy" is deleted from line 2, the cursor goes up to the end
  // of line 1, and the join is refused.
  start_editor(2000);
  load_lines({"a", "xy" + std::string(300, 'b')});
  load_lines({std::string(buffer::free_room() - 304, 'f')});
  ASSERT_EQ(buffer::free_room(), 302);
  put_cursor(2, 3);
  EXPECT_EQ(buffer::delete_chars(-3), 0);
  EXPECT_EQ(line_string(2), std::string(300, 'b'));
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
  EXPECT_EQ(window_problem(), "");
  EXPECT_STORE_SOUND();
}

lines without(lines text, int first, int count) {
  text.erase(text.begin() + (first - 1), text.begin() + (first - 1 + count));
  return text;
}

struct kill_case {
  const char* name;
  int buffer_lines;
  int16_t line;
  int16_t n;
  int first_killed;  // 0: nothing killed
  int killed;
  int16_t to_line;
  const char* unkilled;
  bool delete_line;
  bool reverse_scroll;
  int16_t window = 0;  // window lines; 0 keeps the full screen
};

void PrintTo(const kill_case& c, std::ostream* os) { *os << c.name; }

class KillLines : public ::testing::TestWithParam<kill_case> {};

TEST_P(KillLines, KillsAndTheWindowFollows) {
  const kill_case& c = GetParam();
  start_with(numbered(c.buffer_lines));
  if (!c.delete_line) config::cfg_delete_line[0] = 0;
  if (!c.reverse_scroll) config::cfg_reverse_scroll[0] = 0;
  if (c.window) {
    config::cfg_window_lines = c.window;
    screen::set_home_line(int16_t(c.window / 2 + 1));
  }
  put_cursor(c.line, 3);
  buffer::kill_lines(c.n);
  lines expected = numbered(c.buffer_lines);
  if (c.killed) expected = without(expected, c.first_killed, c.killed);
  EXPECT_EQ(buffer_lines(), expected);
  EXPECT_EQ(buffer::buffer_state.cur_line, c.to_line);
  if (c.to_line) {
    EXPECT_EQ(cursor_pos(), c.n == 0 ? 3 : 1);
  }
  if (c.unkilled) {
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer::buffer_state.unkill_line), c.unkilled);
  }
  EXPECT_STORE_SOUND();
  EXPECT_EQ(window_problem(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, KillLines,
    ::testing::Values(
        kill_case{"minus_three_on_line_2", 5, 2, -3, 1, 1, 1, "line 1", true, true},
        kill_case{"minus_on_line_1", 5, 1, -3, 0, 0, 1, nullptr, true, true},
        kill_case{"zero", 5, 2, 0, 0, 0, 2, nullptr, true, true},
        kill_case{"last_line", 5, 5, 1, 5, 1, 4, "line 5", true, true},
        kill_case{"only_line", 1, 1, 1, 1, 1, 0, "line 1", true, true},
        kill_case{"count_past_the_end", 5, 2, 10, 2, 4, 1, "line 5", true, true},
        kill_case{"two_in_the_middle", 5, 2, 2, 2, 2, 2, "line 3", true, true},
        // A long buffer with the window's last row still showing a line.
        kill_case{"one_with_delete_line", 40, 20, 1, 20, 1, 20, "line 20", true, true},
        kill_case{"one_without_delete_line", 40, 20, 1, 20, 1, 20, "line 20", false, true},
        kill_case{"three_mid_window", 40, 20, 3, 20, 3, 20, "line 22", true, true},
        // A buffer shorter than the window.
        kill_case{"short_buffer", 10, 5, 1, 5, 1, 5, "line 5", true, true},
        kill_case{"short_buffer_no_delete_line", 10, 5, 1, 5, 1, 5, "line 5", false, true},
        // The end of a long buffer in view: the last row empties.
        kill_case{"end_in_view_scrolls_down", 40, 38, 1, 38, 1, 38, "line 38", true, true},
        kill_case{"end_in_view_no_reverse_scroll", 40, 38, 1, 38, 1, 38, "line 38", true, false},
        kill_case{"end_in_view_three", 40, 36, 3, 36, 3, 36, "line 38", true, true},
        kill_case{"above_the_cursor_far_down", 40, 30, -4, 26, 4, 26, "line 29", true, true},
        // A window of 14 lines on the 25-line screen.
        kill_case{"virtual_window_delete_line", 40, 20, 1, 20, 1, 20, "line 20", true, true, 14},
        kill_case{"virtual_window_end_in_view", 40, 38, 1, 38, 1, 38, "line 38", true, true, 14},
        kill_case{"virtual_window_short_buffer", 10, 5, 1, 5, 1, 5, "line 5", true, true, 14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KillLines, AMessageOnTheBottomRowStaysOutOfTheText) {
  // Deleting a row pulls the message row up into the row above it.
  struct message_case {
    int buffer_lines;
    int16_t line;
    int16_t window;
  } cases[] = {{40, 20, 25}, {10, 5, 25}, {40, 20, 24}, {10, 5, 24}, {40, 38, 24}, {10, 5, 14}};
  for (const message_case& c : cases) {
    start_with(numbered(c.buffer_lines));
    config::cfg_window_lines = c.window;
    screen::set_home_line(int16_t(c.window / 2 + 1));
    put_cursor(c.line, 1);
    screen::show_message("Writing partial buffer");
    buffer::kill_lines(1);
    EXPECT_EQ(window_problem(), "") << c.buffer_lines << " lines, line " << c.line << ", window " << c.window;
  }
}

TEST(KillLines, OnlyLineLeavesAClearScreen) {
  start_with({"alone"});
  buffer::kill_lines(1);
  EXPECT_EQ(buffer::buffer_state.next_line_slot, 1);
  EXPECT_EQ(buffer::buffer_state.cur_pos, 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen_row(row), "") << "row " << row;
  EXPECT_STORE_SOUND();
}

TEST(Unkill, PutsBackTheWholeLineAbove) {
  struct unkill_case {
    const char* name;
    void (*cut)();
    lines after_cut;
  } cases[] = {
      {"delete to line end", buffer::delete_to_line_end, {"hello ", "next"}},
      {"delete to line begin", buffer::delete_to_line_begin, {"world", "next"}},
      {"kill line", [] { buffer::kill_lines(1); }, {"next"}},
  };
  for (const unkill_case& c : cases) {
    start_with({"hello world", "next"});
    put_cursor(1, 7);
    c.cut();
    EXPECT_EQ(buffer_lines(), c.after_cut) << c.name;
    buffer::line_begin();
    EXPECT_EQ(buffer::unkill(), 1) << c.name;
    lines expected = c.after_cut;
    expected.insert(expected.begin(), "hello world");
    EXPECT_EQ(buffer_lines(), expected) << c.name;
    EXPECT_EQ(buffer::buffer_state.cur_line, 2) << c.name;
    EXPECT_EQ(cursor_pos(), 1) << c.name;
    EXPECT_STORE_SOUND();
  }
}

TEST(Unkill, KeepsOnlyTheFirst130Characters) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += char('a' + i % 26);
  start_with({text, "after"});
  buffer::kill_lines(1);
  EXPECT_EQ(buffer::unkill(), 1);
  EXPECT_EQ(buffer_lines(), (lines{text.substr(0, 130), "after"}));
  EXPECT_STORE_SOUND();
}

// Runs an operation as the edit loop does: the next one sees it as the
// previous command.
template <typename F>
void as_command(shell::command_code code, F operation) {
  operation();
  buffer::set_prev_command(code);
}

TEST(DeleteLast, ActsOnlyAfterCommandsThatLeaveALastThing) {
  start_with({"one two three"});
  put_cursor(1, 9);
  as_command(shell::cmd_word_left, [] { buffer::move_words(-2); });
  as_command(shell::cmd_right, [] { buffer::move_chars(0); });
  EXPECT_EQ(buffer::delete_last(), 0);
  EXPECT_EQ(line_string(1), "one two three");
}

TEST(DeleteLast, RemovesTheWordsMovedOver) {
  struct word_case {
    int start;
    shell::command_code code;
    int16_t n;
    const char* after;
  } cases[] = {
      {9, shell::cmd_word_left, -2, "three"},  // forward from the cursor
      {1, shell::cmd_word_right, 2, "three"},  // back to where the motion began
  };
  for (const word_case& c : cases) {
    start_with({"one two three"});
    put_cursor(1, c.start);
    as_command(c.code, [&] { buffer::move_words(c.n); });
    EXPECT_EQ(buffer::delete_last(), 1);
    EXPECT_EQ(line_string(1), c.after);
    EXPECT_EQ(cursor_pos(), 1);
    EXPECT_EQ(buffer::buffer_state.last_chars, 0);
    EXPECT_EQ(buffer::buffer_state.last_lines, -1);
    EXPECT_STORE_SOUND();
  }
}

}  // namespace
