// The insert engine: the counted single character, insert mode until ESC,
// line splits, auto-indent, the wrap, the erase character, the short-window
// echo, open line, change characters and change last.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <gtest/gtest.h>

#include "editor/buffer/save.h"
#include "tests/unit/buffer/edit_fixture.h"
#include "tests/unit/buffer/window_check.h"

using namespace edit_fixture;
using lines_t = std::vector<std::string>;

namespace {

// Tests set last_chars to this before the call, so finding it afterwards shows that the insert did
// not write last_chars.
constexpr int16_t untouched = 7;  // a last_chars value no case produces

// One key code put in at position 3 of "abcd"; line and pos are where the cursor must stand
// afterwards, both counted from 1.
struct single_case {
  const char* name;
  int16_t code;
  int16_t ctrlz_eof;
  int ok;
  lines_t after;
  int16_t line;
  int pos;
};

class CountedInsert : public ::testing::TestWithParam<single_case> {};

// In one_char mode the first argument is the character code itself, not a repeat count, and no key
// is read. The cursor stands on the c, so code 65 gives "abAcd" with the cursor still on the c,
// now at position 4.
TEST_P(CountedInsert, PutsInTheCharacterOfTheCount) {
  const single_case& c = GetParam();
  start_with({"abcd"});
  config::cfg_ctrlz_eof = c.ctrlz_eof;
  put_cursor(1, 3);
  buffer::set_last_chars(untouched);
  EXPECT_EQ(buffer::insert_text(c.code, buffer::insert_mode::one_char), c.ok);
  EXPECT_EQ(buffer_lines(), c.after);
  EXPECT_EQ(buffer::buffer_state.cur_line, c.line);
  EXPECT_EQ(cursor_pos(), c.pos);
  EXPECT_EQ(store_problem(), "");
  EXPECT_EQ(screen::output.insert_mode, 0);
  // A successful insert counts as one last character, even when a carriage return splits the line.
  // A refused one must leave text, cursor and last_chars alone and say so on the message row.
  if (c.ok) {
    EXPECT_EQ(buffer::buffer_state.last_chars, 1);
    EXPECT_EQ(message_row().find("Insert Mode"), std::string::npos);
  } else {
    EXPECT_EQ(buffer::buffer_state.last_chars, untouched);
    EXPECT_EQ(message_row(), "Can't insert that char");
  }
}

// Code 0 ends a line's text in the store, so it can't be a character of the text; the two mark
// codes are refused as well. 65 + 256 is 321, whose low byte is 65 again, hence the A. Codes 10
// and 8 go in as plain characters here, while in insert mode a line feed is ignored and a
// backspace erases. The literal "ab\x1a" "cd" is in two pieces because a hex escape would
// otherwise swallow the c and d as further digits.
const single_case single_cases[] = {
    {"letter_A", 65, 0, 1, {"abAcd"}, 1, 4},
    {"carriage_return_splits", 13, 0, 1, {"ab", "cd"}, 2, 1},
    {"line_feed_is_put_in", 10, 0, 1, {"ab\ncd"}, 1, 4},
    {"erase_char_is_put_in", 8, 0, 1, {"ab\bcd"}, 1, 4},
    {"only_the_low_byte", 65 + 256, 0, 1, {"abAcd"}, 1, 4},
    {"ctrl_z_without_the_option", 26, 0, 1, {"ab\x1a" "cd"}, 1, 4},
    {"zero_is_refused", 0, 0, 0, {"abcd"}, 1, 3},
    {"line_mark_is_refused", 246, 0, 0, {"abcd"}, 1, 3},
    {"free_mark_is_refused", 242, 0, 0, {"abcd"}, 1, 3},
    {"ctrl_z_with_the_option", 26, 1, 0, {"abcd"}, 1, 3},
};

// The case name becomes part of the test name, where GoogleTest takes only letters, digits and
// underscores, so each name in a table must keep to these and be unique.
INSTANTIATE_TEST_SUITE_P(Insert, CountedInsert, ::testing::ValuesIn(single_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Text and cursor before, the keys typed, and what must be left. A to_line of 0 means the buffer
// still has no line, and to_pos is then not checked.
struct typed_case {
  const char* name;
  lines_t before;
  int16_t line;
  int pos;
  const char* keys;
  int ok;
  lines_t after;
  int16_t to_line;
  int to_pos;
  int16_t last_chars;
};

class InsertMode : public ::testing::TestWithParam<typed_case> {};

// Keys are pushed only after start_with, because start_editor throws away pushed keys. The two
// preset values, last_chars and last_lines, tell an insert that recorded its result from one that
// recorded nothing.
TEST_P(InsertMode, TakesKeysUntilEsc) {
  const typed_case& c = GetParam();
  start_with(c.before);
  // An empty buffer has no line whose text offset put_cursor could look up.
  if (!c.before.empty()) put_cursor(c.line, c.pos);
  buffer::set_last_chars(untouched);
  buffer::set_last_lines(5);
  platform::push_keys(c.keys);
  EXPECT_EQ(buffer::insert_text(1, buffer::insert_mode::until_escape), c.ok);
  // A refused character ends the insert early, so keys after it may still be waiting; a later read
  // must not get them.
  platform::clear_pushed_keys();
  EXPECT_EQ(buffer_lines(), c.after);
  EXPECT_EQ(buffer::buffer_state.cur_line, c.to_line);
  if (c.to_line > 0) {
    EXPECT_EQ(cursor_pos(), c.to_pos);
  }
  EXPECT_EQ(buffer::buffer_state.last_chars, c.last_chars);
  // last_lines changes together with last_chars: an insert that records a character count also
  // sets last_lines to -1, and one that records none leaves the 5 in place.
  EXPECT_EQ(buffer::buffer_state.last_lines, c.last_chars == untouched ? 5 : -1);
  EXPECT_EQ(store_problem(), "");
  EXPECT_EQ(screen::output.insert_mode, 0);
  // The window shows the text as it now is.
  for (size_t i = 0; i < c.after.size(); i++) EXPECT_EQ(screen_row(int(i) + 1), c.after[i]);
}

const typed_case typed_cases[] = {
    {"esc_first_inserts_nothing", {"abcd"}, 1, 3, "\x1b", 1, {"abcd"}, 1, 3, untouched},
    {"two_letters", {"abcd"}, 1, 3, "xy\x1b", 1, {"abxycd"}, 1, 5, 2},
    {"carriage_return_counts_one", {"abcd"}, 1, 3, "x\ry\x1b", 1, {"abx", "ycd"}, 2, 2, 3},
    {"line_feed_is_ignored", {"abcd"}, 1, 3, "x\ny\x1b", 1, {"abxycd"}, 1, 5, 2},
    {"erase_takes_one_off", {"abcd"}, 1, 3, "xy\b\x1b", 1, {"abxcd"}, 1, 4, 1},
    {"erase_before_the_insert", {"abcd"}, 1, 3, "\b\b\x1b", 1, {"cd"}, 1, 1, -2},
    {"erase_at_line_start_joins", {"ab", "cd"}, 2, 1, "\b\x1b", 1, {"abcd"}, 1, 3, -1},
    {"erase_at_start_of_line_1", {"ab"}, 1, 1, "\bx\x1b", 1, {"xab"}, 1, 2, 1},
    {"refused_char_keeps_what_came_before", {"abcd"}, 1, 3, "x\xf6y\x1b", 0, {"abxcd"}, 1, 4,
     untouched},
    {"empty_buffer_gets_line_1", {}, 0, 0, "hi\x1b", 1, {"hi"}, 1, 3, 2},
    {"split_pushes_the_lines_below_down", {"abcd", "next", "last"}, 1, 3, "\r\x1b", 1,
     {"ab", "cd", "next", "last"}, 2, 1, 1},
    {"empty_buffer_esc_first", {}, 0, 0, "\x1b", 1, {}, 0, 1, untouched},
};

INSTANTIATE_TEST_SUITE_P(Insert, InsertMode, ::testing::ValuesIn(typed_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two options to set, the keys typed at line and pos, and the text and net character count
// that must result.
struct indent_case {
  const char* name;
  int16_t autoindent;
  int16_t wrap_width;
  lines_t before;
  int16_t line;
  int pos;
  const char* keys;
  lines_t after;
  int16_t last_chars;
};

class IndentAndWrap : public ::testing::TestWithParam<indent_case> {};

// The options are set after start_with, which puts everything back to start-up. The same order
// holds in the other tests that change the configuration.
TEST_P(IndentAndWrap, NewLinesTakeTheIndentationAbove) {
  const indent_case& c = GetParam();
  start_with(c.before);
  config::cfg_autoindent = c.autoindent;
  config::cfg_wrap_width = c.wrap_width;
  put_cursor(c.line, c.pos);
  platform::push_keys(c.keys);
  EXPECT_EQ(buffer::insert_text(1, buffer::insert_mode::until_escape), 1);
  platform::clear_pushed_keys();
  EXPECT_EQ(buffer_lines(), c.after);
  EXPECT_EQ(buffer::buffer_state.last_chars, c.last_chars);
  EXPECT_EQ(buffer::buffer_state.show_insert_banner, 1);
  EXPECT_EQ(store_problem(), "");
  EXPECT_EQ(message_row().find("Insert Mode"), std::string::npos);
}

const indent_case indent_cases[] = {
    {"wrap_at_20_with_autoindent", 1, 20, {"x", "  aaaa"}, 2, 7, "bbbbbbbbbbbbb cc\x1b",
     {"x", "  aaaabbbbbbbbbbbbb", "  cc"}, 16},
    {"blank_before_column_20_stays", 1, 20, {"x", "  aaaa"}, 2, 7, "b b\x1b", {"x", "  aaaab b"}, 3},
    {"wrap_without_autoindent", 0, 20, {"x", "  aaaa"}, 2, 7, "bbbbbbbbbbbbb cc\x1b",
     {"x", "  aaaabbbbbbbbbbbbb", "cc"}, 16},
    {"wrap_width_1_is_off", 0, 1, {"x", "  aaaa"}, 2, 7, "bbbbbbbbbbbbb cc\x1b",
     {"x", "  aaaabbbbbbbbbbbbb cc"}, 16},
    {"blank_in_a_window_shifted_sideways_breaks", 0, 100, {std::string(90, 'a')}, 1, 91, " z\x1b",
     {std::string(90, 'a'), "z"}, 2},
    {"split_on_line_1_gets_no_indent", 1, 0, {"  a"}, 1, 4, "\rz\x1b", {"  a", "z"}, 2},
    {"blanks_and_tabs_are_copied", 1, 0, {"x", "\t b"}, 2, 3, "\r\x1b", {"x", "\t ", "\t b"}, 1},
    {"autoindent_off", 0, 0, {"x", "  a"}, 2, 4, "\rz\x1b", {"x", "  a", "z"}, 2},
};

INSTANTIATE_TEST_SUITE_P(Insert, IndentAndWrap, ::testing::ValuesIn(indent_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A terminal without the insert-line string gets the rest of the window
// drawn again below the split.
TEST(Insert, SplitWithoutInsertLineRedrawsBelow) {
  start_with({"abcd", "next", "last"});
  // A zero first byte makes the configured string empty, which stands for a terminal that lacks
  // the function.
  config::cfg_insert_line[0] = 0;
  put_cursor(1, 3);
  ASSERT_EQ(buffer::insert_char(13), 1);
  EXPECT_EQ(screen_row(1), "ab");
  EXPECT_EQ(screen_row(2), "cd");
  EXPECT_EQ(screen_row(3), "next");
  EXPECT_EQ(screen_row(4), "last");
  // Three lines became four, so the row under them must be blank; leftovers of the old picture
  // would show here.
  EXPECT_EQ(screen_row(5), "");
}

// Where the move to the new line draws the window anew (here on a terminal
// that cannot scroll forward), the new line is already on its row and no
// row is opened for it.
TEST(Insert, SplitWhereTheWindowIsRedrawn) {
  // Once with the window as tall as the 25-line screen and once with a shorter one.
  for (int16_t window : {25, 20}) {
    start_editor();
    config::cfg_window_lines = window;
    config::cfg_scroll_forward[0] = 0;
    // The lines are loaded after both settings, since load_lines draws the window with them.
    load_lines(numbered_lines(60));
    buffer::move_lines(29);
    buffer::line_end();
    ASSERT_EQ(buffer::insert_char(13), 1);
    EXPECT_EQ(buffer::buffer_state.cur_line, 31);
    EXPECT_EQ(window_problem(), "") << "window " << window;
  }
}

// A sideways shift redraws the window, which can put the current line on
// another row: the cursor follows it there.  Line 20 stands on row 5 (the
// scroll window lets it), and a fresh window puts it on the home row.
TEST(Insert, ASidewaysShiftPutsTheCursorOnTheLinesNewRow) {
  struct shift_case {
    const char* name;
    int16_t left_column;
    int pos;
    void (*act)();
  } cases[] = {
      {"typing past the right edge",
       1,
       80,
       [] {
         platform::push_keys("xy\x1b");
         (void)buffer::insert_text(1, buffer::insert_mode::until_escape);
       }},
      {"going to the line start", 17, 90, [] { buffer::line_begin(); }},
  };
  for (const shift_case& c : cases) {
    start_editor();
    lines_t text = numbered_lines(40);
    text[19] = std::string(100, 'a');
    append_lines(text);
    screen::set_scroll_window(15);
    buffer::set_cursor(20, uint16_t(buffer::line_text(20) + c.pos - 1));
    screen::set_cur_line_row(5);
    screen::set_left_column(c.left_column);
    screen::clear_screen();
    screen::draw_lines(16, config::cfg_window_lines);
    screen::place_cursor();
    // The hand-made picture must be right before the action, or a mismatch afterwards would say
    // nothing about the shift.
    ASSERT_EQ(window_problem(), "") << c.name;
    c.act();
    // Without a shift there would be no redraw, and the window check below would pass without
    // testing the cursor's new row.
    EXPECT_NE(screen::left_column(), c.left_column) << c.name;
    EXPECT_EQ(window_problem(), "") << c.name;
  }
}

// A line with another one stored behind it has no room to grow, so the first insert moves its text
// behind "bbb" and marks the old place as free. It is then the last text in the store, and the
// second insert grows it where it is. Store order therefore need not follow line order; line_index
// alone gives that.
TEST(Insert, LineThatIsNotLastMovesOnceToTheEnd) {
  start_with({"aaa", "bbb"});
  put_cursor(1, 2);
  uint16_t first_place = buffer::buffer_state.line_index[1];
  ASSERT_EQ(buffer::insert_char('x'), 1);
  uint16_t moved_to = buffer::buffer_state.line_index[1];
  EXPECT_GT(moved_to, buffer::buffer_state.line_index[2]);
  ASSERT_EQ(buffer::insert_char('y'), 1);
  EXPECT_EQ(buffer::buffer_state.line_index[1], moved_to);
  EXPECT_EQ(buffer::buffer_state.text_store[first_place], buffer::free_mark);
  EXPECT_EQ(buffer_lines(), (lines_t{"axyaa", "bbb"}));
  EXPECT_EQ(store_problem(), "");
}

// ok is the expected result, and start_of_line the first two characters of the line afterwards,
// whether or not the x went in.
struct room_case {
  const char* name;
  int16_t line;
  int ok;
  const char* start_of_line;
};

class InsertRoom : public ::testing::TestWithParam<room_case> {};

// A 400-byte store with a 200- and a 100-character line leaves less free
// room than the first line needs to move; the last line grows in place.
TEST_P(InsertRoom, LineMovesOnlyWhenTheRoomHoldsIt) {
  const room_case& c = GetParam();
  // Each stored line takes its text plus a mark and an ending zero: 202 + 102 = 304 bytes, leaving
  // at most 96 of 400. Moving the first line would need over 200.
  start_with({std::string(200, 'a'), std::string(100, 'b')}, 400);
  put_cursor(c.line, 1);
  EXPECT_EQ(buffer::insert_char('x'), c.ok);
  EXPECT_EQ(line_string(c.line).substr(0, 2), c.start_of_line);
  // The message must appear exactly when the insert is refused.
  EXPECT_EQ(message_row().find("Can't insert that char") != std::string::npos, !c.ok);
  EXPECT_EQ(store_problem(), "");
}

const room_case room_cases[] = {
    {"first_line_cannot_move", 1, 0, "aa"},
    {"last_line_grows", 2, 1, "xb"},
};

INSTANTIATE_TEST_SUITE_P(Insert, InsertRoom, ::testing::ValuesIn(room_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Insert, NoLineSlotLeft) {
  // Line slots count from 1, so max_lines - 1 lines use them up and next_line_slot stands at
  // max_lines. The split needs one more and must fail before it changes the store.
  start_with(lines_t(buffer::max_lines - 1, "l"));
  ASSERT_EQ(buffer::buffer_state.next_line_slot, buffer::max_lines);
  EXPECT_EQ(buffer::insert_char(13), 0);
  EXPECT_EQ(message_row(), "No more free lines for insert");
  EXPECT_EQ(buffer::buffer_state.next_line_slot, buffer::max_lines);
  EXPECT_EQ(store_problem(), "");
}

struct open_case {
  const char* name;
  int16_t n;
  lines_t after;
  int pos;
};

class OpenLine : public ::testing::TestWithParam<open_case> {};

// The X typed afterwards shows that new text goes to the end of the first part, not to the line
// opened below.
TEST_P(OpenLine, BreaksTheLineAndStaysAtTheFirstPart) {
  const open_case& c = GetParam();
  start_with({"abcdef", "next"});
  config::cfg_autoindent = 1;
  put_cursor(1, 4);
  buffer::open_line(c.n);
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
  EXPECT_EQ(cursor_pos(), c.pos);
  // Opening lines must leave the user's auto-indent option as it was.
  EXPECT_EQ(int(config::cfg_autoindent), 1);
  platform::push_keys("X\x1b");
  EXPECT_EQ(buffer::insert_text(1, buffer::insert_mode::until_escape), 1);
  EXPECT_EQ(buffer_lines(), c.after);
  EXPECT_EQ(store_problem(), "");
}

// The sign of the count does not matter: 2 and -2 both make two breaks after "abc", with an empty
// line between the parts. A count of 0 breaks nothing and moves the cursor behind the f, to
// position 7.
const open_case open_cases[] = {
    {"count_2", 2, {"abcX", "", "def", "next"}, 4},
    {"count_minus_2", -2, {"abcX", "", "def", "next"}, 4},
    {"count_1", 1, {"abcX", "def", "next"}, 4},
    {"count_0_goes_to_line_end", 0, {"abcdefX", "next"}, 7},
};

INSTANTIATE_TEST_SUITE_P(Insert, OpenLine, ::testing::ValuesIn(open_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The count covers the characters removed, here "ab"; last_chars then holds the number typed, so a
// following command on the last thing sees the new text.
TEST(Change, CharactersAreKilledThenTyped) {
  start_with({"abcd"});
  platform::push_keys("XY\x1b");
  EXPECT_EQ(buffer::change_chars(2), 1);
  EXPECT_EQ(buffer_lines(), lines_t{"XYcd"});
  EXPECT_EQ(buffer::buffer_state.last_chars, 2);
}

TEST(Change, LastReplacesTheWordsMovedOver) {
  start_with({"ab, xy"});
  buffer::move_words(1);
  // The edit loop normally records the previous command; the test does it by hand because
  // change_last acts only after certain commands. The word motion passed over "ab, ", so those
  // four characters give way to the Z.
  buffer::set_prev_command(shell::cmd_word_right);
  platform::push_keys("Z\x1b");
  EXPECT_EQ(buffer::change_last(), 1);
  EXPECT_EQ(buffer_lines(), lines_t{"Zxy"});
}

// No keys are pushed: the refusal must come before the insert starts, which would otherwise wait
// for real input.
TEST(Change, LastAfterAnotherCommandStartsNoInsert) {
  start_with({"ab, xy"});
  buffer::move_words(1);
  buffer::set_prev_command(shell::cmd_right);
  EXPECT_EQ(buffer::change_last(), 0);
  EXPECT_EQ(buffer_lines(), lines_t{"ab, xy"});
  EXPECT_EQ(screen::output.insert_mode, 0);
}

struct window_case {
  const char* name;
  int16_t window_lines;
  const char* while_typing;  // the line on the screen as the ESC is awaited
};

// GoogleTest runs suites whose names end in DeathTest before the others.
class ShortWindowDeathTest : public ::testing::TestWithParam<window_case> {};

// The screen is looked at while the insert waits for its next key: the
// pushed keys run out, the wait for real input ends the child process, and
// the end handler reports what the row showed.
const window_case* current_window_case = nullptr;

// The case comes through current_window_case, as the handler is given only a string. Status 0
// means the row matched and 1 that it did not; _Exit ends the child at once, without exit handlers
// or destructors.
[[noreturn]] void report_row(const char*) {
  std::_Exit(screen_row(1) == current_window_case->while_typing ? 0 : 1);
}

TEST_P(ShortWindowDeathTest, TypedCharactersAreEchoedWithAPlus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const window_case& c = GetParam();
  // The keyboard is /dev/null, so once x and y are used up the wait for a third key meets end of
  // file and the handler runs. Status 2 would mean that the insert returned without an ESC. The
  // threadsafe style runs the test binary again for the child, so all the set-up stands inside the
  // statement.
  EXPECT_EXIT(
      {
        current_window_case = &c;
        int null_fd = open("/dev/null", O_RDONLY);
        platform::set_keyboard_fd(null_fd, 0);
        platform::set_early_end_handler(report_row);
        start_with({"abcdef"});
        config::cfg_window_lines = c.window_lines;
        put_cursor(1, 3);
        platform::push_keys("xy");
        (void)buffer::insert_text(1, buffer::insert_mode::until_escape);
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

// In the 14-row window the plus stands in for the rest of the line, "cdef", while typing goes on;
// the 24-row window shows the whole line after each key.
const window_case window_cases[] = {
    {"window_of_14_rows", 14, "abxy+"},
    {"window_of_24_rows", 24, "abxycdef"},
};

INSTANTIATE_TEST_SUITE_P(Insert, ShortWindowDeathTest, ::testing::ValuesIn(window_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Insert, ShortWindowShowsTheRestAtEsc) {
  start_with({"abcdef"});
  config::cfg_window_lines = 14;
  put_cursor(1, 3);
  platform::push_keys("xy\x1b");
  EXPECT_EQ(buffer::insert_text(1, buffer::insert_mode::until_escape), 1);
  // The ESC replaces the plus with the real rest of the line.
  EXPECT_EQ(screen_row(1), "abxycdef");
  uint8_t row, col;
  platform::screen_cursor(row, col);
  EXPECT_EQ(col, 4);  // 0-based: on the c
}

}  // namespace
