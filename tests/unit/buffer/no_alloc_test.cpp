// Deletion, kill, the save buffer, tidy and compaction work in the store
// and line index alone: once the editor has started they allocate nothing.
#include <gtest/gtest.h>

#include "editor/buffer/save.h"
#include "editor/buffer/tidy.h"
#include "tests/unit/buffer/alloc_counter.h"
#include "tests/unit/buffer/edit_fixture.h"

using namespace edit_fixture;

namespace {

// Proves that the counter works, since a dead one would let the zero in the next test pass. 100
// characters are too many for a string's inline storage.
TEST(NoAllocation, CounterSeesAllocations) {
  alloc_counter::scope counted;
  std::string* text = new std::string(100, 'x');
  EXPECT_GE(counted.allocations(), 1);
  delete text;
}

TEST(NoAllocation, DeletionSaveAndTidyAllocateNothing) {
  std::vector<std::string> text;
  for (int i = 1; i <= 40; ++i) text.push_back("line " + std::to_string(i) + " with a few words in it");
  text.push_back(std::string(150, 'z'));
  text.push_back("last");
  start_with(text);
  config::cfg_wrap_width = 30;
  platform::push_keys("y");

  // Counting starts only now, because building the text above allocates.
  alloc_counter::scope counted;
  // Stands in for the edit loop, which would record each command; delete_last depends on the
  // previous one to know what to remove.
  auto as = [](shell::command_code code) { buffer::set_prev_command(code); };
  buffer::move_lines(5);
  buffer::move_chars(3);
  (void)buffer::delete_chars(3);
  (void)buffer::delete_chars(-2);
  buffer::line_end();
  (void)buffer::delete_chars(1);
  buffer::line_begin();
  (void)buffer::delete_chars(-1);
  buffer::kill_lines(1);
  buffer::kill_lines(-2);
  buffer::kill_lines(3);
  buffer::move_chars(4);
  buffer::delete_to_line_end();
  (void)buffer::unkill();
  buffer::move_chars(4);
  buffer::delete_to_line_begin();
  buffer::move_words(-2);
  as(shell::cmd_word_left);
  (void)buffer::delete_last();
  as(shell::cmd_delete_last);
  (void)buffer::save_lines(3, buffer::save_mode::replace);
  as(shell::cmd_save_lines);
  (void)buffer::save_lines(1, buffer::save_mode::replace);
  as(shell::cmd_save_lines);
  (void)buffer::delete_last();
  as(shell::cmd_delete_last);
  buffer::move_chars(2);
  (void)buffer::get_save_buffer();
  as(shell::cmd_get_save_buffer);
  (void)buffer::delete_last();
  as(shell::cmd_delete_last);
  (void)buffer::save_lines(0, buffer::save_mode::replace);
  as(shell::cmd_save_lines);
  (void)buffer::save_lines(2, buffer::save_mode::append);
  as(shell::cmd_append_to_save_buffer);
  (void)buffer::tidy(10);
  (void)buffer::replace_chars(1, '-');
  (void)buffer::compact_store();
  (void)buffer::relocate_for_growth();
  buffer::buffer_end();
  buffer::line_begin();
  (void)buffer::delete_chars(150);
  // Counts larger than the number of lines, in both directions, to take the paths that stop at the
  // buffer's edges.
  buffer::kill_lines(-100);
  buffer::kill_lines(100);
  (void)buffer::get_save_buffer();
  // Read before the checks, as store_problem() returns a std::string and could add to the count.
  long allocations = counted.allocations();

  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(store_problem(), "");
  // Saving 0 lines with replace and then appending 2 leaves 2, and the last get does not use them
  // up.
  EXPECT_EQ(buffer::buffer_state.saved_lines, 2);
  EXPECT_EQ(buffer::buffer_state.cur_line, 2);
}

}  // namespace
