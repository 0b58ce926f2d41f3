// A long editing session of motions, typing, changes and open lines, with
// auto-indent and the wrap on and a short window at times: once the editor
// has started, none of it allocates memory.
#include <gtest/gtest.h>

#include "tests/unit/buffer/alloc_counter.h"
#include "tests/unit/buffer/edit_fixture.h"

using namespace edit_fixture;

namespace {

constexpr int cycles = 500;
// Typed in each cycle: a text with a line break, a tab and an erase; a
// blank past the wrap margin and a word; the replacement of a change last;
// of a change characters; the text after open line.  Each cycle leaves the
// number of lines as it was.
const char cycle_keys[] =
    "word one\rtwo\t3\b\x1b" " tail\x1b" "word \x1b" "ab\x1b" "q\x1b";
constexpr int inserts_per_cycle = 6;

TEST(NoAllocation, LongSessionOfMotionAndInsertAllocatesNothing) {
  std::vector<std::string> text;
  for (int i = 1; i <= 30; ++i) text.push_back("line " + std::to_string(i) + " with a few words in it");
  start_with(text);
  config::cfg_autoindent = 1;
  config::cfg_wrap_width = 30;
  std::string keys;
  for (int i = 0; i < cycles; i++) keys += cycle_keys;
  platform::push_keys(keys);

  int succeeded = 0;
  alloc_counter::scope counted;
  for (int i = 0; i < cycles; i++) {
    config::cfg_window_lines = int16_t(i % 2 ? 14 : 24);
    buffer::buffer_begin();
    buffer::move_lines(int16_t(i % 7 + 1));
    buffer::move_chars(3);
    succeeded += buffer::insert_text(1, buffer::insert_mode::until_escape);
    (void)buffer::delete_chars(int16_t(-buffer::buffer_state.last_chars));
    succeeded += buffer::insert_text(65, buffer::insert_mode::one_char);
    (void)buffer::delete_chars(-1);
    buffer::line_end();
    succeeded += buffer::insert_text(1, buffer::insert_mode::until_escape);  // wraps: the line is past column 30
    (void)buffer::delete_chars(int16_t(-buffer::buffer_state.last_chars));
    buffer::line_begin();
    buffer::move_words(1);
    buffer::set_prev_command(shell::cmd_word_right);
    succeeded += buffer::change_last();
    succeeded += buffer::change_chars(2);
    buffer::open_line(2);
    succeeded += buffer::insert_text(1, buffer::insert_mode::until_escape);
    buffer::move_lines(1);
    buffer::kill_lines(1);
    buffer::move_lines(-1);
    buffer::line_end();
    (void)buffer::delete_chars(1);
    buffer::set_prev_command(shell::cmd_right);
    buffer::move_column(3);
    buffer::set_prev_command(shell::cmd_down_column);
    buffer::move_column(-2);
    buffer::move_page(1, buffer::page_size::whole);
    buffer::move_page(-1, buffer::page_size::half);
    buffer::move_words(-3);
    buffer::buffer_end();
    buffer::line_begin();
  }
  long allocations = counted.allocations();

  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(succeeded, cycles * inserts_per_cycle);
  EXPECT_EQ(store_problem(), "");
  EXPECT_EQ(buffer::buffer_state.next_line_slot - 1, 30);
}

}  // namespace
