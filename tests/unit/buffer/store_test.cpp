// The store: its initial state, compaction, growth relocation, the room
// rules, and the invariant checker that every other buffer test leans on.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "editor/buffer/own_state.h"
#include "editor/buffer/save.h"
#include "tests/unit/buffer/edit_fixture.h"

using namespace edit_fixture;
using buffer::free_mark;
using buffer::buffer_state;
using buffer::line_mark;

namespace {

// A macro rather than a function, so that a failure is reported at the line of the test that used
// it; an empty string means the checker found nothing wrong.
#define EXPECT_STORE_SOUND() EXPECT_EQ(store_problem(), "")

// Moves line to the end of the used area, as the first insert into it does.
void move_to_end(int16_t line) {
  buffer::own_store.cur_line = line;
  buffer::set_cursor(buffer::buffer_state.cur_line, buffer::line_text(line));
  ASSERT_EQ(buffer::relocate_for_growth(), 1);
}

// Uses up free room until exactly room bytes are left, with one long line.
void leave_room(uint16_t room) {
  // The 2 is the filler's own line mark and end byte. With 999 bytes free and room 49, the filler
  // has 948 characters, takes 950 bytes and leaves 49. At least room + 2 bytes must be free
  // beforehand, or the length goes negative and turns into a huge string size.
  std::string filler(buffer::free_room() - room - 2, 'f');
  load_lines({filler});
  ASSERT_EQ(buffer::free_room(), room);
}

TEST(StoreStart, EmptyStoreIsAllFree) {
  start_editor(1000);
  EXPECT_EQ(buffer::buffer_state.store_size, 1000);
  for (int p = 0; p < 1000; ++p) ASSERT_EQ(buffer_state.text_store[p], free_mark) << "offset " << p;
  EXPECT_EQ(buffer_state.text_store[1000], 0);
  EXPECT_EQ(buffer::buffer_state.free_start, 1);
  EXPECT_EQ(buffer::buffer_state.save_bottom, 1000);
  EXPECT_EQ(buffer::buffer_state.next_line_slot, 1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 0);
  EXPECT_EQ(buffer::buffer_state.cur_pos, 0);
  EXPECT_EQ(buffer::buffer_state.saved_lines, 0);
  EXPECT_EQ(buffer::buffer_state.last_line_saved, 0);
  EXPECT_EQ(buffer::buffer_state.last_chars, 0);
  EXPECT_EQ(buffer::buffer_state.last_lines, -1);
  EXPECT_EQ(buffer::free_room(), 999);
  EXPECT_STORE_SOUND();
}

// A reset is the start of a new edit: whatever the last one left in the
// store, the save buffer, the last thing, the unkill line and the command
// memory, nothing of it may carry over; the arrays stay allocated.
TEST(StoreStart, AResetLeavesNothingOfTheLastEdit) {
  start_with({"alpha beta", "gamma", "delta", "omega"}, 1000);
  ASSERT_EQ(buffer::save_lines(1, buffer::save_mode::replace), 1);
  buffer::move_column(1);
  buffer::kill_lines(1);
  ASSERT_EQ(buffer::insert_char('x'), 1);
  buffer::set_prev_command(shell::cmd_save_lines);
  const uint8_t* store = buffer_state.text_store;
  const uint16_t* index = buffer_state.line_index;

  buffer::reset_buffer_state();

  const buffer::edit_store start;
  EXPECT_EQ(buffer_state.text_store, store);
  EXPECT_EQ(buffer_state.line_index, index);
  EXPECT_EQ(buffer_state.store_size, 1000);
  EXPECT_EQ(buffer_state.save_bottom, 1000);
  EXPECT_EQ(buffer_state.next_line_slot, start.next_line_slot);
  EXPECT_EQ(buffer_state.free_start, start.free_start);
  EXPECT_EQ(buffer_state.saved_lines, start.saved_lines);
  EXPECT_EQ(buffer_state.cur_line, start.cur_line);
  EXPECT_EQ(buffer_state.cur_pos, start.cur_pos);
  EXPECT_EQ(buffer_state.last_chars, start.last_chars);
  EXPECT_EQ(buffer_state.last_lines, start.last_lines);
  EXPECT_EQ(buffer_state.last_line_saved, start.last_line_saved);
  EXPECT_EQ(buffer_state.save_ended_on_last_line, start.save_ended_on_last_line);
  EXPECT_EQ(buffer_state.text_changed, start.text_changed);
  EXPECT_EQ(buffer_state.unkill_line[0], 0);
  EXPECT_EQ(buffer_state.deleted_char, start.deleted_char);
  EXPECT_EQ(buffer_state.deleted_count, start.deleted_count);
  EXPECT_EQ(buffer_state.prev_command, config::no_command);
  EXPECT_EQ(buffer_state.remembered_column, start.remembered_column);
  EXPECT_TRUE(buffer_state.show_insert_banner);
  EXPECT_STORE_SOUND();
}

TEST(StoreStart, FirstLineLandsAtOffsetOne) {
  start_editor(1000);
  ASSERT_EQ(buffer::insert_char('x'), 1);
  EXPECT_EQ(buffer_state.line_index[1], 1);
  EXPECT_EQ(buffer_state.text_store[1], line_mark);
  EXPECT_EQ(buffer_state.text_store[2], 'x');
  EXPECT_EQ(buffer_state.text_store[3], 0);
  EXPECT_EQ(buffer::buffer_state.free_start, 4);
  EXPECT_STORE_SOUND();
}

TEST(StoreHelpers, LineGeometry) {
  start_with({"abc", "", "hello"});
  EXPECT_EQ(buffer::line_text(1), 2);
  EXPECT_EQ(buffer::line_end_byte(1), 5);
  EXPECT_EQ(buffer::line_length(1), 3);
  EXPECT_EQ(buffer::line_length(2), 0);
  EXPECT_EQ(buffer::line_end_byte(2), buffer::line_text(2));
  EXPECT_EQ(buffer::line_length(3), 5);
  buffer::own_store.cur_line = 2;
  EXPECT_EQ(buffer::on_last_line(), 0);
  buffer::own_store.cur_line = 3;
  EXPECT_EQ(buffer::on_last_line(), 1);
}

TEST(StoreCompaction, NothingToMove) {
  start_with({"one", "two", "three"});
  std::vector<uint8_t> before(buffer_state.text_store, buffer_state.text_store + buffer::buffer_state.store_size + 1);
  uint16_t free_start = buffer::buffer_state.free_start;
  EXPECT_EQ(buffer::compact_store(), 1);
  EXPECT_EQ(buffer::buffer_state.free_start, free_start);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), buffer_state.text_store));
  EXPECT_EQ(message_row(), "Compactor done");
  EXPECT_STORE_SOUND();
}

TEST(StoreCompaction, SucceedsOnlyWithFiftyBytesLeft) {
  struct room_case {
    uint16_t room;
    int result;
  } cases[] = {{49, 0}, {50, 1}, {51, 1}};
  for (const room_case& c : cases) {
    start_editor(1000);
    leave_room(c.room);
    // The lines have no holes between them, so compaction gains nothing and the result depends on
    // the room left by the filler. The message is the same for 0 and 1: a 0 with "Compactor done"
    // means too little room, not a broken store.
    EXPECT_EQ(buffer::compact_store(), c.result) << "room " << c.room;
    EXPECT_EQ(message_row(), "Compactor done") << "room " << c.room;
    EXPECT_STORE_SOUND();
  }
}

TEST(StoreCompaction, PacksLinesStoredOutOfOrder) {
  start_with({"alpha", "beta", "gamma", "delta"});
  uint16_t used = buffer::buffer_state.free_start;  // the packed size, offset 0 included
  move_to_end(1);
  move_to_end(3);
  ASSERT_EQ(buffer::compact_store(), 1);
  EXPECT_EQ(buffer_lines(), (std::vector<std::string>{"alpha", "beta", "gamma", "delta"}));
  EXPECT_EQ(buffer::buffer_state.free_start, used);
  for (uint16_t p = buffer::buffer_state.free_start; p < buffer::buffer_state.save_bottom; ++p)
    ASSERT_EQ(buffer_state.text_store[p], free_mark) << "offset " << p;
  // Store order is now beta, delta, alpha, gamma, packed from offset 1.
  EXPECT_EQ(buffer_state.line_index[2], 1);
  EXPECT_EQ(buffer_state.line_index[4], 7);
  EXPECT_EQ(buffer_state.line_index[1], 14);
  EXPECT_EQ(buffer_state.line_index[3], 21);
  EXPECT_STORE_SOUND();
}

TEST(StoreCompaction, CursorStaysOnItsCharacter) {
  struct cursor_case {
    int16_t line;
    int pos;  // 1-based; one past the text is the end byte
  } cases[] = {{1, 1}, {1, 4}, {2, 3}, {2, 5}, {3, 1}};
  for (const cursor_case& c : cases) {
    start_with({"abcd", "efgh", "ijkl"});
    move_to_end(2);
    move_to_end(1);
    buffer::own_store.cur_line = c.line;
    buffer::set_cursor(buffer::buffer_state.cur_line, uint16_t(buffer::line_text(c.line) + c.pos - 1));
    uint8_t under = buffer_state.text_store[buffer::buffer_state.cur_pos];
    ASSERT_EQ(buffer::compact_store(), 1);
    EXPECT_EQ(buffer::buffer_state.cur_line, c.line);
    EXPECT_EQ(cursor_pos(), c.pos) << "line " << c.line << " pos " << c.pos;
    EXPECT_EQ(buffer_state.text_store[buffer::buffer_state.cur_pos], under);
    EXPECT_STORE_SOUND();
  }
}

TEST(StoreCompaction, BrokenStoreIsReported) {
  struct broken_case {
    const char* name;
    void (*spoil)();
  } cases[] = {
      {"free mark in text", [] { buffer_state.text_store[buffer::line_text(2) + 1] = free_mark; }},
      {"end byte in text", [] { buffer_state.text_store[buffer::line_text(2) + 1] = 0; }},
      {"stale byte in a hole", [] { buffer_state.text_store[3] = 'x'; }},
      {"unindexed line", [] { --buffer::own_store.next_line_slot; }},
  };
  for (const broken_case& c : cases) {
    start_with({"one", "two", "three", "four"});
    move_to_end(1);  // leaves a hole at offsets 1 to 5
    buffer::own_store.cur_line = 2;
    buffer::set_cursor(buffer::buffer_state.cur_line, buffer::line_text(2));
    c.spoil();
    EXPECT_NE(store_problem(), "") << c.name;
    EXPECT_EQ(buffer::compact_store(), 0) << c.name;
    EXPECT_EQ(message_row(), "Compactor lost. Quit NOW!") << c.name;
  }
}

// Lines above the cursor gone (as a write of the lines above the cursor
// leaves them): one hole at the bottom of the store, the rest whole lines
// in their order, which move down in one piece.  The result is the packed
// store, the cursor on its character; a rest that is not sound is still
// reported, as with lines moved one by one.
void kill_first_lines(int16_t n, int16_t cursor_line, int pos) {
  buffer::own_store.cur_line = int16_t(n + 1);
  buffer::set_cursor(buffer::buffer_state.cur_line, buffer::line_text(buffer::buffer_state.cur_line));
  buffer::kill_lines(int16_t(-n));
  buffer::own_store.cur_line = cursor_line;
  buffer::set_cursor(buffer::buffer_state.cur_line, uint16_t(buffer::line_text(cursor_line) + pos - 1));
}

TEST(StoreCompaction, ARestInOrderMovesDownWhole) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back("line " + std::to_string(i) + std::string(size_t(i % 37), '-'));
  for (int16_t killed : {1, 2, 120, 299}) {
    start_with(lines, 60000);
    const int16_t left = int16_t(300 - killed);
    kill_first_lines(killed, int16_t(left > 3 ? 3 : 1), 2);
    const uint8_t under = buffer_state.text_store[buffer::buffer_state.cur_pos];
    const int16_t cursor_line = buffer::buffer_state.cur_line;
    ASSERT_EQ(buffer::compact_store(), 1) << killed;
    EXPECT_EQ(buffer_lines(), std::vector<std::string>(lines.begin() + killed, lines.end())) << killed;
    uint16_t at = 1;
    for (int16_t i = 1; i <= left; ++i) {
      EXPECT_EQ(buffer_state.line_index[i], at) << killed << ", line " << i;
      at = uint16_t(at + buffer::line_length(i) + 2);
    }
    EXPECT_EQ(buffer::buffer_state.free_start, at) << killed;
    EXPECT_EQ(buffer::buffer_state.cur_line, cursor_line);
    EXPECT_EQ(cursor_pos(), 2) << killed;
    EXPECT_EQ(buffer_state.text_store[buffer::buffer_state.cur_pos], under) << killed;
    EXPECT_STORE_SOUND();
  }
}

// A walk through a file by writes of the lines above the cursor: each time
// the first lines go, the rest stays where it lies and the store moves up
// over the freed bytes in its allocation, unless the save buffer, which
// moves with it, is the larger part; the store goes back to the start of
// its allocation when there is no more room above it.  Whichever way, the
// lines, their offsets, the cursor, the save buffer and the free room are
// those of a store packed from offset 1.
TEST(StoreCompaction, AWalkByWritesKeepsThePackedStore) {
  struct walk_case {
    const char* name;
    int16_t saved;   // lines put into the save buffer first
    int16_t kept;    // lines the buffer keeps then
    int moves_up;    // 1 when the store is to move up rather than the rest down
  } cases[] = {{"no save buffer", 0, 300, 1},
               {"a small save buffer", 3, 300, 1},
               {"a save buffer larger than the text", 240, 100, 0}};
  for (const walk_case& c : cases) {
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i) lines.push_back("walk " + std::to_string(i) + std::string(size_t(i % 29), '+'));
    start_with(lines, 16000);
    if (c.saved > 0) {
      buffer::own_store.cur_line = int16_t(300 - c.saved + 1);
      buffer::set_cursor(buffer::buffer_state.cur_line, buffer::line_text(buffer::buffer_state.cur_line));
      ASSERT_EQ(buffer::save_lines(c.saved, buffer::save_mode::replace), 1) << c.name;
    }
    if (c.kept < 300) {
      buffer::own_store.cur_line = int16_t(c.kept + 1);
      buffer::set_cursor(buffer::buffer_state.cur_line, buffer::line_text(buffer::buffer_state.cur_line));
      buffer::kill_lines(300);
      ASSERT_EQ(buffer::compact_store(), 1) << c.name;
    }
    lines = buffer_lines();
    const std::vector<uint8_t> saved(buffer_state.text_store + buffer::buffer_state.save_bottom,
                                     buffer_state.text_store + buffer::buffer_state.store_size + 2);
    int next = 300;
    int went_up = 0, went_back = 0;
    for (int pass = 0; pass < 400; ++pass) {
      const uint32_t origin = buffer_state.store_origin;
      kill_first_lines(4, 2, 3);
      const uint8_t under = buffer_state.text_store[buffer::buffer_state.cur_pos];
      ASSERT_EQ(buffer::compact_store(), 1) << c.name << ", pass " << pass;
      went_up += buffer_state.store_origin > origin;
      went_back += buffer_state.store_origin < origin;
      lines.erase(lines.begin(), lines.begin() + 4);
      ASSERT_EQ(buffer_lines(), lines) << c.name << ", pass " << pass;
      uint16_t at = 1;
      for (int16_t i = 1; i < buffer::buffer_state.next_line_slot; ++i) {
        ASSERT_EQ(buffer_state.line_index[i], at) << c.name << ", pass " << pass << ", line " << i;
        at = uint16_t(at + buffer::line_length(i) + 2);
      }
      ASSERT_EQ(buffer::buffer_state.free_start, at) << c.name << ", pass " << pass;
      ASSERT_EQ(cursor_pos(), 3) << c.name << ", pass " << pass;
      ASSERT_EQ(buffer_state.text_store[buffer::buffer_state.cur_pos], under) << c.name << ", pass " << pass;
      ASSERT_EQ(std::vector<uint8_t>(buffer_state.text_store + buffer::buffer_state.save_bottom,
                                     buffer_state.text_store + buffer::buffer_state.store_size + 2),
                saved)
          << c.name << ", pass " << pass;
      ASSERT_EQ(store_problem(), "") << c.name << ", pass " << pass;
      // As many lines come in behind, as a fill brings them.
      std::vector<std::string> more;
      for (int k = 0; k < 4; ++k, ++next) more.push_back("walk " + std::to_string(next) + std::string(size_t(next % 29), '+'));
      append_lines(more);
      lines.insert(lines.end(), more.begin(), more.end());
    }
    EXPECT_EQ(went_up > 0, c.moves_up == 1) << c.name;
    EXPECT_EQ(went_back > 0, c.moves_up == 1) << c.name;
  }
}

// An edit of any kind between two such writes: the second write's
// compaction reads again only what the first did not find, so an edit that
// changed what it found must have made it forget.  Were one to slip by,
// that compaction would leave free bytes among the lines, or the checker
// (which also compares what is recorded as found) would say so.
TEST(StoreCompaction, AnEditBetweenWritesLeavesThePackedStore) {
  std::mt19937 random(2027);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<std::string> lines;
  for (int i = 0; i < 120; ++i) lines.push_back("edit " + std::to_string(i) + std::string(size_t(i % 23), '='));
  // A write of the lines above a line, then, at times, lines read in
  // behind (at the end of the file none come, and the last line found is
  // then the one that grows in place).
  int next = 0;
  auto write_above = [&](int16_t line) {
    if (line > 1) kill_first_lines(int16_t(line - 1), 1, 1);
    if (buffer::compact_store() != 1) return;
    for (uint16_t p = 1; p < buffer::buffer_state.free_start; ++p)
      ASSERT_NE(buffer_state.text_store[p], free_mark) << "a free byte among the lines at " << p;
    if (pick(0, 2) == 0) return;
    for (int k = pick(1, 5); k > 0; --k) append_lines({"more " + std::to_string(next++)});
  };
  for (int round = 0; round < 2000; ++round) {
    start_with(lines, 16000);
    write_above(int16_t(pick(2, 10)));
    const int16_t last = int16_t(buffer::buffer_state.next_line_slot - 1);
    const int16_t line = int16_t(pick(1, last));
    buffer::set_cursor(line, uint16_t(buffer::line_text(line) + pick(0, buffer::line_length(line))));
    std::string what;
    switch (pick(0, 9)) {
      case 0: what = "insert"; (void)buffer::insert_char(uint8_t('a' + pick(0, 25))); break;
      case 1: what = "line break"; (void)buffer::insert_char(13); break;
      case 2: what = "delete"; (void)buffer::delete_chars(int16_t(pick(-3, 3))); break;
      case 3: what = "join"; (void)buffer::join_next_line(); break;
      case 4: what = "kill"; buffer::kill_lines(int16_t(pick(-2, 2))); break;
      case 5: what = "delete to line end"; buffer::delete_to_line_end(); break;
      case 6: what = "delete to line begin"; buffer::delete_to_line_begin(); break;
      case 7: what = "save and get"; (void)buffer::save_lines(1, buffer::save_mode::replace); (void)buffer::get_save_buffer(); break;
      case 8: what = "kill and unkill"; buffer::kill_lines(1); (void)buffer::unkill(); break;
      default: what = "nothing"; break;
    }
    SCOPED_TRACE("round " + std::to_string(round) + ", " + what + " on line " + std::to_string(line));
    ASSERT_EQ(store_problem(), "");
    if (buffer::buffer_state.next_line_slot > 2) write_above(int16_t(pick(2, buffer::buffer_state.next_line_slot - 1)));
    ASSERT_EQ(store_problem(), "");
  }
}

TEST(StoreCompaction, ABrokenRestInOrderIsReported) {
  struct broken_case {
    const char* name;
    void (*spoil)();
  } cases[] = {
      {"free mark in text", [] { buffer_state.text_store[buffer::line_text(2) + 1] = free_mark; }},
      {"end byte in text", [] { buffer_state.text_store[buffer::line_text(2) + 1] = 0; }},
      {"mark in text", [] { buffer_state.text_store[buffer::line_text(2) + 1] = line_mark; }},
      {"unindexed line", [] { --buffer::own_store.next_line_slot; }},
      {"two slots for one line", [] { buffer_state.line_index[3] = buffer_state.line_index[2]; }},
  };
  for (const broken_case& c : cases) {
    start_with({"one", "two", "three", "four", "five", "a longer sixth line to go past sixteen bytes"});
    kill_first_lines(1, 1, 1);
    c.spoil();
    EXPECT_NE(store_problem(), "") << c.name;
    EXPECT_EQ(buffer::compact_store(), 0) << c.name;
    EXPECT_EQ(message_row(), "Compactor lost. Quit NOW!") << c.name;
  }
}

// The messages of one compaction in the order shown: in tty mode each
// message is a teletype line of its own, from the top of the cleared screen.
std::vector<std::string> messages_of_compaction(int& result) {
  platform::reset_screen();
  screen::set_tty_mode(1);
  result = buffer::compact_store();
  screen::set_tty_mode(0);
  std::vector<std::string> shown;
  for (int row = 1; row <= 25 && !screen_row(row).empty(); ++row) shown.push_back(screen_row(row));
  return shown;
}

TEST(StoreCompaction, MessagesInOrder) {
  struct message_case {
    const char* name;
    void (*prepare)();
    int result;
    std::vector<std::string> shown;
  } cases[] = {
      {"nothing to move", [] {}, 1, {">Compacting buffer <", ">Compactor done<"}},
      {"lines moved", [] { move_to_end(1); }, 1, {">Compacting buffer <", ">Compactor done<"}},
      {"too little room", [] { leave_room(20); }, 0, {">Compacting buffer <", ">Compactor done<"}},
      {"broken store", [] { buffer_state.text_store[buffer::line_text(2)] = free_mark; }, 0,
       {">Compacting buffer <", ">Compactor lost. Quit NOW! <"}},
  };
  for (const message_case& c : cases) {
    start_with({"one", "two", "three"});
    c.prepare();
    int result = -1;
    EXPECT_EQ(messages_of_compaction(result), c.shown) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
}

TEST(StoreGrowth, LineMovesToTheEndAndFreesItsOldBytes) {
  start_with({"first", "second", "third"});
  uint16_t old_mark = buffer_state.line_index[2];
  uint16_t old_free = buffer::buffer_state.free_start;
  buffer::own_store.cur_line = 2;
  buffer::set_cursor(buffer::buffer_state.cur_line, uint16_t(buffer::line_text(2) + 3));
  ASSERT_EQ(buffer::relocate_for_growth(), 1);
  EXPECT_EQ(buffer_state.line_index[2], old_free);
  EXPECT_EQ(buffer::buffer_state.free_start, old_free + 8);
  EXPECT_EQ(buffer::line_end_byte(2), buffer::buffer_state.free_start - 1);
  EXPECT_EQ(cursor_pos(), 4);
  for (uint16_t p = old_mark; p < old_mark + 8; ++p) EXPECT_EQ(buffer_state.text_store[p], free_mark) << "offset " << p;
  EXPECT_EQ(buffer_lines(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_STORE_SOUND();

  // Already the last run: nothing moves.
  uint16_t mark = buffer_state.line_index[2];
  ASSERT_EQ(buffer::relocate_for_growth(), 1);
  EXPECT_EQ(buffer_state.line_index[2], mark);
  EXPECT_EQ(buffer::buffer_state.free_start, old_free + 8);
}

TEST(StoreGrowth, RefusedWithoutRoomForLineAndTwoMore) {
  // A line of 300 characters is 302 bytes and moves only with 304 free.
  struct growth_case {
    uint16_t room;
    int result;
  } cases[] = {{303, 0}, {304, 1}};
  for (const growth_case& c : cases) {
    start_editor(2000);
    load_lines({std::string(300, 's'), "x"});
    leave_room(c.room);
    buffer::own_store.cur_line = 1;
    buffer::set_cursor(buffer::buffer_state.cur_line, buffer::line_text(1));
    EXPECT_EQ(buffer::relocate_for_growth(), c.result) << "room " << c.room;
    if (!c.result) {
      EXPECT_EQ(message_row(), "Can't insert that char");
    }
    EXPECT_EQ(line_string(1), std::string(300, 's'));
    EXPECT_STORE_SOUND();
  }
}

TEST(StoreRoom, CompactsOnlyBelowThreeHundredBytes) {
  struct room_case {
    uint16_t room;
    int compacts;
  } cases[] = {{299, 1}, {300, 0}};
  for (const room_case& c : cases) {
    start_editor(2000);
    // The second line is needed: without it "hole" would be the last run already and would not
    // move.
    load_lines({"hole", "x"});
    move_to_end(1);  // leaves a hole of six bytes at offset 1
    leave_room(c.room);
    EXPECT_EQ(buffer::ensure_room(), 1);
    // A hole does not count as free room until compaction closes it. With 299 bytes the six are
    // won back, giving 305; with 300 nothing is packed and the hole remains.
    EXPECT_EQ(buffer::free_room(), c.compacts ? c.room + 6 : c.room) << "room " << c.room;
    EXPECT_STORE_SOUND();
  }
}

TEST(StoreFree, FreeLineAndCopyRun) {
  start_with({"abc", "de"});
  uint16_t to = buffer::buffer_state.free_start;
  buffer::copy_run(buffer_state.line_index[1], to);
  EXPECT_EQ(buffer_state.text_store[to], 0);
  EXPECT_EQ(to, buffer::buffer_state.free_start + 4);
  // A second copy appends over the end byte.
  buffer::copy_run(buffer::line_text(2), to);
  EXPECT_EQ(0, std::memcmp(buffer_state.text_store + buffer::buffer_state.free_start, "\xf6" "abcde", 6));
  EXPECT_EQ(buffer_state.text_store[to], 0);
  EXPECT_EQ(to, buffer::buffer_state.free_start + 6);

  uint16_t mark = buffer_state.line_index[1];
  buffer::free_line_bytes(mark);
  for (uint16_t p = mark; p < mark + 5; ++p) EXPECT_EQ(buffer_state.text_store[p], free_mark);
  EXPECT_EQ(buffer_state.text_store[mark + 5], line_mark);
}

TEST(StoreInvariants, EachViolationIsNamed) {
  struct violation_case {
    const char* name;
    void (*spoil)();
  } cases[] = {
      {"index outside the used area", [] { buffer_state.line_index[2] = buffer::buffer_state.free_start; }},
      {"index not on a mark", [] { buffer_state.line_index[2] = uint16_t(buffer_state.line_index[2] + 1); }},
      {"two entries on one line", [] { buffer_state.line_index[2] = buffer_state.line_index[1]; }},
      {"line mark inside text", [] { buffer_state.text_store[buffer::line_text(1)] = line_mark; }},
      {"free mark inside text", [] { buffer_state.text_store[buffer::line_text(1)] = free_mark; }},
      {"stale byte below free_start", [] { --buffer::own_store.next_line_slot; }},
      {"byte in the free area", [] { buffer_state.text_store[buffer::buffer_state.free_start + 3] = 'x'; }},
      {"line count over the limit", [] { buffer::own_store.next_line_slot = buffer::max_lines + 1; }},
      {"cursor line beyond the buffer", [] { buffer::own_store.cur_line = 4; }},
      {"cursor before its line", [] { buffer::set_cursor(buffer::buffer_state.cur_line, buffer::buffer_state.line_index[1]); }},
      {"cursor past the end byte", [] { buffer::set_cursor(buffer::buffer_state.cur_line, uint16_t(buffer::line_end_byte(1) + 1)); }},
      {"cursor on an empty buffer", [] {
         buffer::own_store.next_line_slot = 1;
         for (uint16_t p = 1; p < buffer::buffer_state.free_start; ++p) buffer_state.text_store[p] = free_mark;
       }},
      {"free area overrun", [] { buffer::own_store.save_bottom = uint16_t(buffer::own_store.free_start - 1); }},
      {"saved line count wrong", [] { buffer::own_store.saved_lines = 1; }},
      {"offset 0 used", [] { buffer_state.text_store[0] = 'x'; }},
  };
  for (const violation_case& c : cases) {
    start_with({"one", "two", "three"});
    ASSERT_EQ(store_problem(), "");
    c.spoil();
    std::string why;
    EXPECT_EQ(buffer::check_store_invariants(&why), 0) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
    EXPECT_EQ(buffer::check_store_invariants(nullptr), 0) << c.name;
  }
}

}  // namespace
