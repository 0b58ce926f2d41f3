// Tidy: the margin, joins within a paragraph, breaks before words that
// start too far right, "." lines, the last line, and replace_chars.
#include <gtest/gtest.h>

#include "editor/buffer/tidy.h"
#include "tests/unit/buffer/edit_fixture.h"
#include "tests/unit/buffer/window_check.h"

using namespace edit_fixture;
using lines = std::vector<std::string>;

namespace {

// Each row of the table is one tidy run: the fixture loads `text`, the width and autoindent
// settings are applied, the cursor goes to the start of `line`, and tidy runs with count `n`. The
// body then compares the buffer with `after` and the cursor's line with `to_line`, and checks the
// store and the screen. Lines count from 1.
struct tidy_case {
  const char* name;
  lines text;
  int16_t line;
  int16_t wrap;
  int autoindent;
  int16_t n;
  lines after;
  int16_t to_line;
};

// googletest finds this overload by argument type and prints the row's name on failure rather than
// the bytes of the struct.
void PrintTo(const tidy_case& c, std::ostream* os) { *os << c.name; }

class Tidy : public ::testing::TestWithParam<tidy_case> {};

TEST_P(Tidy, FillsToTheMargin) {
  const tidy_case& c = GetParam();
  start_with(c.text);
  config::cfg_wrap_width = c.wrap;
  config::cfg_autoindent = c.autoindent;
  put_cursor(c.line, 1);
  // The result is 1 even for rows that leave the text alone, such as a width of 0 or a negative
  // count.
  EXPECT_EQ(buffer::tidy(c.n), 1);
  EXPECT_EQ(buffer_lines(), c.after);
  EXPECT_EQ(buffer::buffer_state.cur_line, c.to_line);
  // Screen output must be on again afterwards; window_problem() returns "" at once while it is
  // off, so the check below would then prove nothing.
  EXPECT_EQ(screen::output.screen_updates, 1);
  EXPECT_EQ(config::cfg_wrap_width, c.wrap);
  EXPECT_EQ(store_problem(), "");
  EXPECT_EQ(window_problem(), "");
}

// Serves as both input and expected text where tidy must change nothing. At width 20 the first two
// lines do join, as "one two three four" has 18 characters.
const lines two_short = {"one two", "three four", "x"};

// At width 20 a word may start at column 18 but not 19: nine a's, a blank, six b's and a blank put
// "cc" at 18, and a seventh b pushes it down. A break removes one blank, so a second stays at the
// line's end. A count past the text stops on the last line, which is never filled itself.
INSTANTIATE_TEST_SUITE_P(
    Table, Tidy,
    ::testing::Values(
        tidy_case{"width_0", two_short, 1, 0, 0, 1, two_short, 1},
        tidy_case{"width_1", two_short, 1, 1, 0, 1, two_short, 1},
        tidy_case{"count_0", two_short, 1, 20, 0, 0, two_short, 1},
        tidy_case{"negative_count", two_short, 1, 20, 0, -2, two_short, 1},
        tidy_case{"last_line", {"one", "two three four five six seven"}, 2, 20, 0, 1,
                  {"one", "two three four five six seven"}, 2},
        tidy_case{"two_short_lines_join", two_short, 1, 20, 0, 1, {"one two three four", "x"}, 2},
        tidy_case{"next_starts_with_blank", {"one", " two", "x"}, 1, 20, 0, 1, {"one", " two", "x"}, 2},
        tidy_case{"next_starts_with_tab", {"one", "\ttwo", "x"}, 1, 20, 0, 1, {"one", "\ttwo", "x"}, 2},
        tidy_case{"next_starts_with_dot", {"one", ".two", "x"}, 1, 20, 0, 1, {"one", ".two", "x"}, 2},
        tidy_case{"next_is_empty", {"one", "", "x"}, 1, 20, 0, 1, {"one", "", "x"}, 2},
        tidy_case{"dot_line_counts_as_one", {".pp", "one", "two", "x"}, 1, 20, 0, 1, {".pp", "one", "two", "x"}, 2},
        tidy_case{"dot_line_then_fill", {".pp", "one", "two", "x"}, 1, 20, 0, 2, {".pp", "one two x"}, 2},
        tidy_case{"word_at_column_18_stays", {"aaaaaaaaa bbbbbb cc", "x"}, 1, 20, 0, 1,
                  {"aaaaaaaaa bbbbbb cc", "x"}, 2},
        tidy_case{"word_at_column_19_goes_down", {"aaaaaaaaa bbbbbbb cc", "x"}, 1, 20, 0, 1,
                  {"aaaaaaaaa bbbbbbb", "cc", "x"}, 2},
        tidy_case{"double_blank_keeps_one", {"aaaaaaaaa bbbbbb  cc", "x"}, 1, 20, 0, 1,
                  {"aaaaaaaaa bbbbbb ", "cc", "x"}, 2},
        tidy_case{"break_with_autoindent", {"x", "  aaaaaa bbbbbbbb cc", "y"}, 2, 20, 1, 1,
                  {"x", "  aaaaaa bbbbbbbb", "  cc", "y"}, 3},
        tidy_case{"paragraph",
                  {"The quick brown", "fox jumps over the", "lazy dog.", "", "Next para"}, 1, 20, 0, 10,
                  {"The quick brown fox", "jumps over the lazy", "dog.", "", "Next para"}, 5},
        tidy_case{"empty_lines_to_the_end", {"one", "", "", "   "}, 1, 20, 0, 5, {"one", "", "", "   "}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TidyScreen, ManyLinesDrawOnceAtTheEnd) {
  // With a count above 1 nothing is drawn until one redraw at the end, so
  // the tidy writes exactly as many cells as a redraw of its result.
  start_with({"The quick brown", "fox jumps over the", "lazy dog.", "", "Next para"});
  config::cfg_wrap_width = 20;
  // The counter is running, so each cost is a difference from a fresh reading.
  uint32_t before = platform::screen_cells_written();
  ASSERT_EQ(buffer::tidy(10), 1);
  uint32_t tidy_cells = platform::screen_cells_written() - before;
  before = platform::screen_cells_written();
  screen::redraw_window();
  EXPECT_EQ(tidy_cells, platform::screen_cells_written() - before);
  EXPECT_EQ(window_problem(), "");
}

TEST(ReplaceChars, DeletesThenInsertsWithoutWrap) {
  struct replace_case {
    const char* name;
    lines text;
    int pos;
    int16_t n;
    uint8_t c;
    int result;
    lines after;
  } cases[] = {
      {"join with a character", {"ab", "cd"}, 3, 1, '-', 1, {"ab-cd"}},
      {"the character before", {"abc"}, 3, -1, 'X', 1, {"aXc"}},
      {"a blank far right", {std::string(30, 'a') + "b"}, 31, 1, ' ', 1, {std::string(30, 'a') + " "}},
      {"nothing to delete", {"ab"}, 3, 1, 'x', 0, {"ab"}},
  };
  // A failed deletion returns 0 and inserts nothing. The width of 20 matters for the blank at
  // column 31, which must not break the line, and the setting must survive the call.
  for (const replace_case& c : cases) {
    start_with(c.text);
    config::cfg_wrap_width = 20;
    put_cursor(1, c.pos);
    EXPECT_EQ(buffer::replace_chars(c.n, c.c), c.result) << c.name;
    EXPECT_EQ(buffer_lines(), c.after) << c.name;
    EXPECT_EQ(config::cfg_wrap_width, 20) << c.name;
    EXPECT_EQ(store_problem(), "") << c.name;
  }
}

}  // namespace
