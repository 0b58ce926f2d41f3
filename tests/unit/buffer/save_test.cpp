// The save buffer: consecutive saves and appends, the last line saved only
// once, cut with delete last and paste with get, and the room limits.
#include <gtest/gtest.h>

#include "editor/buffer/save.h"
#include "tests/unit/buffer/edit_fixture.h"
#include "tests/unit/buffer/window_check.h"

using namespace edit_fixture;
using lines = std::vector<std::string>;

namespace {

#define EXPECT_STORE_SOUND() EXPECT_EQ(store_problem(), "")

// The save buffer's lines, read downward from the top of the store.
lines saved_text() {
  lines saved;
  uint16_t p = buffer::buffer_state.store_size;
  for (int16_t k = 0; k < buffer::buffer_state.saved_lines; ++k) {
    std::string text;
    while (buffer::buffer_state.text_store[p] != 0) text += char(buffer::buffer_state.text_store[p--]);
    --p;
    saved.push_back(text);
  }
  return saved;
}

// Runs an operation as the edit loop does: the next one sees it as the
// previous command.
int command(shell::command_code code, int16_t n) {
  int r = 1;
  switch (code) {
    case shell::cmd_save_lines: r = buffer::save_lines(n, buffer::save_mode::replace); break;
    case shell::cmd_append_to_save_buffer: r = buffer::save_lines(n, buffer::save_mode::append); break;
    case shell::cmd_get_save_buffer: r = buffer::get_save_buffer(); break;
    case shell::cmd_delete_last: r = buffer::delete_last(); break;
    case shell::cmd_down_line: buffer::move_lines(n); break;
    case shell::cmd_kill_line: buffer::kill_lines(n); break;
    default: ADD_FAILURE() << "no such command in this test: " << code;
  }
  buffer::set_prev_command(code);
  return r;
}

const lines six = {"L1", "L2", "L3", "L4", "L5", "L6"};

TEST(SaveLines, ThreeSavesCutThenGetPastes) {
  start_with(six);
  put_cursor(2, 1);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(command(shell::cmd_save_lines, 1), 1);
  EXPECT_EQ(saved_text(), (lines{"L2", "L3", "L4"}));
  EXPECT_EQ(buffer::buffer_state.cur_line, 5);
  EXPECT_EQ(buffer::buffer_state.last_lines, 3);

  EXPECT_EQ(command(shell::cmd_delete_last, 1), 1);
  EXPECT_EQ(buffer_lines(), (lines{"L1", "L5", "L6"}));
  EXPECT_EQ(buffer::buffer_state.cur_line, 2);
  EXPECT_EQ(buffer::buffer_state.last_lines, -1);
  EXPECT_STORE_SOUND();
  EXPECT_EQ(window_problem(), "");

  put_cursor(3, 1);
  EXPECT_EQ(command(shell::cmd_get_save_buffer, 1), 1);
  EXPECT_EQ(buffer_lines(), (lines{"L1", "L5", "L2", "L3", "L4", "L6"}));
  EXPECT_EQ(buffer::buffer_state.cur_line, 6);
  EXPECT_EQ(cursor_pos(), 1);
  EXPECT_EQ(buffer::buffer_state.last_lines, 3);
  EXPECT_STORE_SOUND();
  EXPECT_EQ(window_problem(), "");

  // The save buffer stays: the same lines come again, and delete last
  // takes back exactly the ones just got.
  EXPECT_EQ(command(shell::cmd_get_save_buffer, 1), 1);
  EXPECT_EQ(buffer::buffer_state.next_line_slot, 10);
  EXPECT_EQ(command(shell::cmd_delete_last, 1), 1);
  EXPECT_EQ(buffer_lines(), (lines{"L1", "L5", "L2", "L3", "L4", "L6"}));
  EXPECT_STORE_SOUND();
}

TEST(SaveLines, LastLineOnlyOnce) {
  start_with(six);
  put_cursor(4, 2);
  EXPECT_EQ(command(shell::cmd_save_lines, 3), 1);
  EXPECT_EQ(saved_text(), (lines{"L4", "L5", "L6"}));
  EXPECT_EQ(buffer::buffer_state.cur_line, 6);
  EXPECT_EQ(buffer::buffer_state.last_line_saved, 1);
  EXPECT_EQ(command(shell::cmd_save_lines, 1), 0);
  EXPECT_EQ(message_row(), "Can't save last line twice!");
  EXPECT_EQ(command(shell::cmd_append_to_save_buffer, 1), 0);
  EXPECT_EQ(saved_text(), (lines{"L4", "L5", "L6"}));

  // Delete last after that save takes the three lines, the cursor's one too.
  start_with(six);
  put_cursor(4, 1);
  ASSERT_EQ(command(shell::cmd_save_lines, 3), 1);
  EXPECT_EQ(command(shell::cmd_delete_last, 1), 1);
  EXPECT_EQ(buffer_lines(), (lines{"L1", "L2", "L3"}));
  EXPECT_EQ(buffer::buffer_state.cur_line, 3);
  EXPECT_STORE_SOUND();
  EXPECT_EQ(window_problem(), "");
}

TEST(SaveLines, DeleteLastAfterGetOnTheLastLineTakesTheGotLines) {
  // The last line was saved, so last_line_saved stays set; the get puts
  // its lines above the cursor, and those are what delete last removes.
  start_with({"A", "B", "C"});
  put_cursor(2, 1);
  ASSERT_EQ(command(shell::cmd_save_lines, 2), 1);
  ASSERT_EQ(buffer::buffer_state.last_line_saved, 1);
  ASSERT_EQ(command(shell::cmd_get_save_buffer, 1), 1);
  EXPECT_EQ(buffer_lines(), (lines{"A", "B", "B", "C", "C"}));
  EXPECT_EQ(command(shell::cmd_delete_last, 1), 1);
  EXPECT_EQ(buffer_lines(), (lines{"A", "B", "C"}));
  EXPECT_STORE_SOUND();
}

TEST(SaveLines, DeleteLastAfterAnAppendOntoTheLastLineTakesTheAppendedLine) {
  // The last line was saved earlier; the append takes the line above it and
  // moves the cursor onto the last line, which this append did not take.
  start_with({"A", "B", "C"});
  put_cursor(3, 1);
  ASSERT_EQ(command(shell::cmd_save_lines, 1), 1);
  command(shell::cmd_down_line, -1);
  ASSERT_EQ(command(shell::cmd_append_to_save_buffer, 1), 1);
  ASSERT_EQ(buffer::buffer_state.cur_line, 3);
  EXPECT_EQ(command(shell::cmd_delete_last, 1), 1);
  EXPECT_EQ(buffer_lines(), (lines{"A", "C"}));
  EXPECT_STORE_SOUND();
}

TEST(SaveLines, NewBufferOrAppend) {
  struct sequence_case {
    const char* name;
    shell::command_code second;
    int16_t second_count;
    lines saved;
    int16_t last_lines;
  } cases[] = {
      {"save after a motion starts again", shell::cmd_save_lines, 1, {"L3"}, 1},
      {"append adds and counts its own", shell::cmd_append_to_save_buffer, 2, {"L1", "L3", "L4"}, 2},
      {"save 0 empties", shell::cmd_save_lines, 0, {}, 0},
      {"append 0 empties", shell::cmd_append_to_save_buffer, 0, {}, 0},
      {"negative count fails", shell::cmd_save_lines, -1, {"L1"}, 1},
  };
  for (const sequence_case& c : cases) {
    start_with(six);
    ASSERT_EQ(command(shell::cmd_save_lines, 1), 1);
    command(shell::cmd_down_line, 1);
    EXPECT_EQ(command(c.second, c.second_count), c.second_count >= 0) << c.name;
    EXPECT_EQ(saved_text(), c.saved) << c.name;
    EXPECT_EQ(buffer::buffer_state.last_lines, c.last_lines) << c.name;
    EXPECT_STORE_SOUND();
  }
}

TEST(GetSaveBuffer, EmptySaveBufferDoesNothing) {
  start_with(six);
  put_cursor(2, 2);
  ASSERT_EQ(command(shell::cmd_save_lines, 0), 1);
  EXPECT_EQ(command(shell::cmd_get_save_buffer, 1), 1);
  EXPECT_EQ(buffer_lines(), six);
  EXPECT_EQ(cursor_pos(), 2);
}

TEST(GetSaveBuffer, InTheMiddleOfALineBreaksItFirst) {
  start_with({"X", "Y", "abcdef"});
  ASSERT_EQ(command(shell::cmd_save_lines, 2), 1);
  put_cursor(3, 4);
  EXPECT_EQ(command(shell::cmd_get_save_buffer, 1), 1);
  EXPECT_EQ(buffer_lines(), (lines{"X", "Y", "abc", "X", "Y", "def"}));
  EXPECT_EQ(buffer::buffer_state.cur_line, 6);
  EXPECT_EQ(cursor_pos(), 1);
  EXPECT_STORE_SOUND();
  EXPECT_EQ(window_problem(), "");
}

TEST(GetSaveBuffer, OnAnEmptyBufferMakesTheWholeBuffer) {
  start_with({"one", "two"});
  ASSERT_EQ(command(shell::cmd_save_lines, 2), 1);
  command(shell::cmd_kill_line, -1);
  command(shell::cmd_kill_line, 1);
  ASSERT_EQ(buffer::buffer_state.cur_line, 0);
  EXPECT_EQ(command(shell::cmd_get_save_buffer, 1), 1);
  EXPECT_EQ(buffer_lines(), (lines{"one", "two"}));
  EXPECT_EQ(buffer::buffer_state.cur_line, 2);
  EXPECT_EQ(cursor_pos(), 1);
  EXPECT_STORE_SOUND();
  EXPECT_EQ(window_problem(), "");
}

TEST(SaveLines, StopsWhenTheStoreIsFull) {
  // 543 bytes free: two lines of 150 go, then less than 300 is left.
  start_editor(1000);
  load_lines({std::string(150, 'a'), std::string(150, 'b'), std::string(150, 'c'), "d"});
  EXPECT_EQ(command(shell::cmd_save_lines, 3), 0);
  EXPECT_EQ(message_row(), "No save room");
  EXPECT_EQ(saved_text(), (lines{std::string(150, 'a'), std::string(150, 'b')}));
  EXPECT_EQ(buffer::buffer_state.cur_line, 3);
  EXPECT_STORE_SOUND();
}

TEST(GetSaveBuffer, RefusedWithoutRoomOrLineSlots) {
  // Not enough bytes: after one get, 89 bytes are left for 304 more.
  start_editor(1000);
  load_lines({std::string(150, 'a'), std::string(150, 'b')});
  ASSERT_EQ(command(shell::cmd_save_lines, 2), 1);
  ASSERT_EQ(command(shell::cmd_get_save_buffer, 1), 1);
  ASSERT_EQ(buffer::free_room(), 89);
  EXPECT_EQ(command(shell::cmd_get_save_buffer, 1), 0);
  EXPECT_EQ(message_row(), "No get room");
  EXPECT_EQ(buffer::buffer_state.next_line_slot, 5);
  EXPECT_STORE_SOUND();

  // Not enough line slots: one line to get, one slot left short of the limit.
  start_editor(20000);
  load_lines(lines(buffer::max_lines - 2, ""));
  ASSERT_EQ(buffer::buffer_state.next_line_slot, buffer::max_lines - 1);
  ASSERT_EQ(command(shell::cmd_save_lines, 1), 1);
  EXPECT_EQ(command(shell::cmd_get_save_buffer, 1), 0);
  EXPECT_EQ(message_row(), "No get room");
  EXPECT_EQ(buffer::buffer_state.next_line_slot, buffer::max_lines - 1);
  EXPECT_STORE_SOUND();
}

TEST(GetSaveBuffer, RoomLostToTheLineBreakLeavesTheLineBroken) {
  // The break moves "abcdef" to the end (8 bytes) and adds 2: with the room
  // 5 bytes above the need, the get no longer fits afterwards.
  start_editor(3000);
  load_lines({"abcdef", "tail", std::string(400, 's')});
  put_cursor(3, 1);
  ASSERT_EQ(command(shell::cmd_save_lines, 1), 1);
  uint16_t need = 402;
  load_lines({std::string(buffer::free_room() - need - 5 - 2, 'f')});
  ASSERT_EQ(buffer::free_room(), need + 5);
  put_cursor(1, 4);
  EXPECT_EQ(command(shell::cmd_get_save_buffer, 1), 0);
  EXPECT_EQ(message_row(), "No get room");
  lines now = buffer_lines();
  ASSERT_EQ(now.size(), 5u);
  EXPECT_EQ(now[0], "abc");
  EXPECT_EQ(now[1], "def");
  EXPECT_EQ(now[2], "tail");
  EXPECT_STORE_SOUND();
}

}  // namespace
