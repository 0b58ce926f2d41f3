// Find, find again and the pattern entry, on small buffers with typed
// patterns.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/search/matcher.h"
#include "tests/unit/buffer/window_check.h"
#include "tests/unit/search/search_fixture.h"

using namespace search_fixture;

namespace {

const std::string esc = "\x1b";
std::string erase() { return std::string(1, char(config::cfg_erase_char)); }

struct case_rule {
  const char* text;
  const char* keys;
  int exact;
  int found;
  int pos;  // cursor position after the find (1-based)
};

TEST(Find, LetterCaseFollowsTheFindCaseFlag) {
  const case_rule cases[] = {
      {"The WORD here", "word\x1b", 0, 1, 9},
      {"the word", "WORD\x1b", 0, 1, 9},
      {"The WORD", "word\x1b", 1, 0, 1},
      {"The Word word", "word\x1b", 1, 1, 14},
      {"a-b -C", "-c\x1b", 0, 1, 7},
      {"a-b -C", "-c\x1b", 1, 0, 1},
      {"[x] [X]", "[X\x1b", 1, 1, 7},
      // The letter class folds the text whatever the flag says.
      {"12 ABC", "\x0c\x0c\x1b", 1, 1, 6},
  };
  for (const case_rule& c : cases) {
    SCOPED_TRACE(c.text);
    start_with({c.text});
    search::set_exact_case(c.exact);
    EXPECT_EQ(find_typed(c.keys), c.found);
    EXPECT_EQ(buffer::buffer_state.cur_line, 1);
    EXPECT_EQ(cursor_pos(), c.pos);
    if (!c.found) {
      EXPECT_EQ(message_row(), "Not found");
    }
  }
}

TEST(Find, PatternOfOneLineEndGoesToTheNextLine) {
  start_with({"abc", "def"});
  put_cursor(1, 2);
  EXPECT_EQ(find_typed("\r" + esc), 1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 2);
  EXPECT_EQ(cursor_pos(), 1);
  EXPECT_EQ(buffer::buffer_state.last_chars, 1);
  EXPECT_EQ(found(), "\r");

  // On the last line it goes to the end of the line and takes no text.
  put_cursor(2, 2);
  EXPECT_EQ(find_typed("\r" + esc), 1);
  EXPECT_EQ(cursor_pos(), 4);
  EXPECT_EQ(buffer::buffer_state.last_chars, 0);
  buffer::set_prev_command(shell::cmd_find);
  EXPECT_EQ(buffer::delete_last(), 1);
  EXPECT_EQ(buffer_lines(), (std::vector<std::string>{"abc", "def"}));
}

TEST(Find, MatchAcrossALineEndThenDeleteLastJoinsTheLines) {
  start_with({"xxab", "xyz", "ab"});
  ASSERT_EQ(find_typed("ab\rx" + esc), 1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 2);
  EXPECT_EQ(cursor_pos(), 2);
  EXPECT_EQ(buffer::buffer_state.last_chars, 4);
  EXPECT_EQ(buffer::buffer_state.last_lines, -1);
  EXPECT_EQ(found(), "ab\rx");
  buffer::set_prev_command(shell::cmd_find);
  EXPECT_EQ(buffer::delete_last(), 1);
  EXPECT_EQ(buffer_lines(), (std::vector<std::string>{"xxyz", "ab"}));
  EXPECT_EQ(cursor_pos(), 3);
  EXPECT_EQ(store_problem(), "");
}

TEST(Find, ALineEndAtTheEndOfTheLastLineMatchesNoText) {
  start_with({"abc"});
  ASSERT_EQ(find_typed("c\r" + esc), 1);
  EXPECT_EQ(cursor_pos(), 4);
  EXPECT_EQ(buffer::buffer_state.last_chars, 1);
  EXPECT_EQ(found(), "c");
  buffer::set_prev_command(shell::cmd_find);
  EXPECT_EQ(buffer::delete_last(), 1);
  EXPECT_EQ(buffer_lines(), std::vector<std::string>{"ab"});
}

TEST(Find, ChangeLastReplacesTheFoundText) {
  start_with({"one two three"});
  ASSERT_EQ(find_typed("two" + esc), 1);
  buffer::set_prev_command(shell::cmd_find);
  platform::push_keys("2" + esc);
  EXPECT_EQ(buffer::change_last(), 1);
  EXPECT_EQ(line_string(1), "one 2 three");
}

struct wild_case {
  const char* text;
  const char* keys;
  int wild_cards;
  const char* user_set;
  const char* found;  // nullptr: not found
  int pos;
};

TEST(Find, WildCardsAndPrefixes) {
  const wild_case cases[] = {
      {"  hello world", "\x17\x0c\x1b", 1, "", "hello", 8},    // ^W^L: a run of letters
      {"a.. x ;;x", "\x0e\x01x\x1b", 1, "", ".. x", 6},        // ^N^A x
      {"ab12c", "\x04\x1b", 1, "", "1", 4},                    // ^D: one digit
      {"a,b", "\x10\x1b", 1, "", ",", 3},                      // ^P
      {"ab-c", "\x0f\x1b", 1, "", "-", 4},                     // ^O
      {"Ab Cd", "\x17\x18\x1b", 1, "", "Ab Cd", 6},            // ^W^X takes blanks too
      {"\xe9" "a", "\x18\x1b", 1, "", "a", 3},                 // ^X never takes bytes above 127
      {"\x02" "a\tb", "\x17\x18\x1b", 1, "", "a\tb", 5},      // ... nor control characters but the tab
      {"aaab", "\x17\x0c" "a\x1b", 1, "", nullptr, 1},         // a run is never given back
      {"abxyxyc", "\x17\x15\x1b", 1, "xy", "xyxy", 7},         // ^W^U
      {"abc def", "\x15\x1b", 1, "", nullptr, 1},              // empty user set: ^U takes nothing
      {"abc def", "\x0e\x15\x1b", 1, "", "abc def", 8},        // ... and ^N^U the rest of the line
      {"a\x01" "b", "\x01\x1b", 0, "", "\x01", 3},             // wild cards off: ^A is the byte 1
      {"ab", "\x01\x1b", 0, "", nullptr, 1},
      {"xab", "\x17" "ab\x1b", 0, "", "ab", 4},                // ^W still takes no text
  };
  for (const wild_case& c : cases) {
    SCOPED_TRACE(c.text);
    start_with({c.text});
    config::cfg_wild_cards = uint8_t(c.wild_cards);
    std::snprintf(config::cfg_user_wild_set, sizeof config::cfg_user_wild_set, "%s", c.user_set);
    EXPECT_EQ(find_typed(c.keys), c.found ? 1 : 0);
    EXPECT_EQ(cursor_pos(), c.pos);
    EXPECT_EQ(found(), c.found ? c.found : "");
    if (c.found) {
      EXPECT_EQ(buffer::buffer_state.last_chars, int16_t(std::string(c.found).size()));
    }
  }
}

TEST(Find, WildCardRunStopsAtTheLineEnd) {
  start_with({"ab", "cd"});
  EXPECT_EQ(find_typed("\x17\x0c" + esc), 1);
  EXPECT_EQ(found(), "ab");
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
}

TEST(Find, FindAgainContinuesAfterAMatchAtALineEnd) {
  start_with({"abc", "xabc", "c"});
  ASSERT_EQ(find_typed("c" + esc), 1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
  EXPECT_EQ(cursor_pos(), 4);
  EXPECT_EQ(search::find(1, search::pattern::same), 1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 2);
  EXPECT_EQ(cursor_pos(), 5);
  EXPECT_EQ(search::find(7, search::pattern::same), 1);  // only the sign of the count counts
  EXPECT_EQ(buffer::buffer_state.cur_line, 3);
}

TEST(Find, BackwardSkipsTheCurrentLine) {
  start_with({"foo bar foo", "x", "foo here"});
  put_cursor(3, 5);
  EXPECT_EQ(find_typed("foo" + esc, -1), 1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
  EXPECT_EQ(cursor_pos(), 4);

  start_with({"a", "foo"});
  put_cursor(2, 1);
  EXPECT_EQ(find_typed("foo" + esc, -1), 0);
  EXPECT_EQ(buffer::buffer_state.cur_line, 2);
  EXPECT_EQ(cursor_pos(), 1);
  EXPECT_EQ(message_row(), "Not found");
}

TEST(Find, TheWindowFollowsTheMatch) {
  start_with(numbered_lines(60));
  const struct {
    const char* keys;
    int16_t n;
    int16_t line;
  } moves[] = {{"line 3\x1b", 1, 3}, {"line 40\x1b", 1, 40}, {"line 38\x1b", -1, 38},
               {"line 2\x1b", -1, 29}, {"line 4\x1b", -1, 4}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.keys);
    ASSERT_EQ(find_typed(m.keys, m.n), 1);
    EXPECT_EQ(buffer::buffer_state.cur_line, m.line);
    EXPECT_EQ(screen_row(screen::cur_line_row()), line_string(m.line));
    uint8_t row, col;
    platform::screen_cursor(row, col);
    EXPECT_EQ(row + 1, screen::cur_line_row());
    EXPECT_EQ(col + 1, buffer::cursor_column());
    EXPECT_EQ(window_problem(), "");
  }
}

TEST(PatternEntry, EscAloneOrAfterErasingEverythingKeepsThePattern) {
  start_with({"b1 b2 b3"});
  ASSERT_EQ(find_typed("b" + esc), 1);
  EXPECT_EQ(cursor_pos(), 2);
  EXPECT_EQ(find_typed(esc), 1);
  EXPECT_EQ(cursor_pos(), 5);
  EXPECT_EQ(find_typed("zz" + erase() + erase() + erase() + esc), 1);
  EXPECT_EQ(cursor_pos(), 8);
  EXPECT_EQ(pattern(), "b");
}

TEST(PatternEntry, ErasingALineEndTakesItOutOfThePattern) {
  start_with({"xabc"});
  EXPECT_EQ(find_typed("ab\r" + erase() + "c" + esc), 1);
  EXPECT_EQ(pattern(), "abc");
  EXPECT_EQ(search::search_state.pattern_lines, 1);
  EXPECT_EQ(search::search_state.echo_wrapped, 1);
  EXPECT_EQ(cursor_pos(), 5);
  EXPECT_EQ(screen_row(1), "xabc");
}

TEST(PatternEntry, TheCharacterAfterTheHundredthEndsTheEntryAndIsDropped) {
  start_with({std::string(100, 'a') + "b"});
  platform::push_keys(std::string(100, 'a') + "QZ");
  EXPECT_EQ(search::find(1, search::pattern::new_one), 1);
  EXPECT_EQ(search::search_state.pattern_len, 100);
  EXPECT_EQ(pattern(), std::string(100, 'a'));
  EXPECT_EQ(cursor_pos(), 101);
  EXPECT_EQ(platform::read_key(), 'Z');
  platform::clear_pushed_keys();
}

TEST(PatternEntry, AnEntryCutShortByTheEndOfALoopBodySearchesNothing) {
  start_with({"xab>", "ab"});
  platform::push_keys("1<fab>\x1b\x1br");
  ASSERT_EQ(shell::edit_pass(), 1);
  EXPECT_EQ(shell::shell_state.cmd_ok, 0);
  EXPECT_EQ(search::search_state.pattern_len, 0);
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
  EXPECT_EQ(cursor_pos(), 1);
  // The failure stops the loop; the next key is a command again.
  ASSERT_EQ(shell::edit_pass(), 1);
  platform::clear_pushed_keys();
  EXPECT_EQ(input::input_view.repeat.rpt_count[0], 0);
  EXPECT_EQ(cursor_pos(), 2);
}

TEST(InsertFoundText, NothingAfterNotFound) {
  start_with({"abc"});
  ASSERT_EQ(find_typed("b" + esc), 1);
  EXPECT_EQ(find_typed("zzz" + esc), 0);
  EXPECT_EQ(message_row(), "Not found");
  EXPECT_EQ(found(), "");
  EXPECT_EQ(search::insert_found_text(), 0);
  EXPECT_EQ(buffer_lines(), std::vector<std::string>{"abc"});
}

TEST(InsertFoundText, InsertsTheMatchWithItsLineBreak) {
  start_with({"ab", "xy"});
  ASSERT_EQ(find_typed("b\rx" + esc), 1);
  EXPECT_EQ(search::insert_found_text(), 1);
  EXPECT_EQ(buffer_lines(), (std::vector<std::string>{"ab", "xb", "xy"}));
  EXPECT_EQ(store_problem(), "");
}

TEST(FoundText, KeepsOnlyTheFirstHundredCharactersOfALongMatch) {
  std::string word;
  for (int i = 0; i < 150; ++i) word += char('a' + i % 26);
  start_with({"1 " + word + " 2"});
  ASSERT_EQ(find_typed("\x17\x0c" + esc), 1);
  EXPECT_EQ(buffer::buffer_state.last_chars, 150);
  EXPECT_EQ(cursor_pos(), 153);
  EXPECT_EQ(found(), word.substr(0, 100));
}

}  // namespace

namespace {

// A backward find starts at the end of the line, which can shift the window
// sideways; when nothing is found the window follows the cursor back.
TEST(Find, AFailedBackwardFindLeavesTheWindowOnTheCursor) {
  start_with({std::string(100, 'a'), "second"});
  ASSERT_EQ(screen::left_column(), 1);
  EXPECT_EQ(find_typed("zz\x1b", -1), 0);
  EXPECT_EQ(message_row(), "Not found");
  EXPECT_EQ(cursor_pos(), 1);
  EXPECT_EQ(screen::left_column(), 1);
  EXPECT_EQ(edit_fixture::window_problem(), "");
}

}  // namespace

namespace {

// The first two pattern characters are looked for together, sixteen bytes at
// a time: wherever the pair stands in a line, in either case, it is found,
// and a pair split by a line end is not.
TEST(Find, ThePairOfFirstCharactersAtEveryPlaceInALine) {
  for (int at = 0; at <= 40; ++at) {
    SCOPED_TRACE(at);
    std::string line = std::string(size_t(at), 'x') + "aBc" + std::string(7, 'a');
    start_with({"xa", "bc", line});
    EXPECT_EQ(find_typed("abc\x1b"), 1);
    EXPECT_EQ(buffer::buffer_state.cur_line, 3);
    EXPECT_EQ(cursor_pos(), at + 4);
    start_with({line});
    search::set_exact_case(true);
    EXPECT_EQ(find_typed("abc\x1b"), 0);
    search::set_exact_case(false);
  }
}

}  // namespace

namespace {

// The scan for the first two pattern characters, written out plainly.
const uint8_t* pair_by_hand(const uint8_t* p, const uint8_t* limit, uint8_t a, uint8_t A, uint8_t b, uint8_t B) {
  for (; p < limit; ++p) {
    if (*p == 0) return p;
    if ((*p == a || *p == A) && p + 1 < limit && (p[1] == b || p[1] == B)) return p;
  }
  return limit;
}

// Every way of the scan this build has, each forced in turn, finds what the
// plain scan finds: a pair or an end byte at every place of blocks of 16,
// 32 and 64 bytes and next to their ends, a first character alone at the
// very end, and random bytes.
TEST(FindScan, EveryWayFindsThePairsThePlainScanFinds) {
  std::vector<std::vector<uint8_t>> cases;
  for (size_t size : {size_t(2), size_t(16), size_t(17), size_t(31), size_t(32), size_t(33), size_t(63),
                      size_t(64), size_t(65), size_t(97)}) {
    for (size_t at = 0; at < size; ++at) {
      std::vector<uint8_t> pair(size, 'x');
      pair[at] = 'a';
      if (at + 1 < size) pair[at + 1] = 'B';
      cases.push_back(pair);
      std::vector<uint8_t> end(size, 'x');
      end[at] = 0;
      cases.push_back(end);
      std::vector<uint8_t> half(size, 'x');
      half[at] = 'A';  // the first without the second
      cases.push_back(half);
    }
  }
  uint32_t seed = 99;
  for (int k = 0; k < 200; ++k) {
    std::vector<uint8_t> random(size_t(k), 0);
    for (uint8_t& c : random) {
      seed = seed * 1103515245u + 12345u;
      c = "aAbBx\0"[(seed >> 16) % 6];
    }
    cases.push_back(random);
  }
  for (int way = 0; way < search::pair_scan_ways(); ++way) {
    if (!search::pair_way_runs(way)) {
      std::printf("pair scan way %d does not run on this CPU: not checked\n", way);
      continue;
    }
    search::force_pair_way(way);
    for (const std::vector<uint8_t>& c : cases) {
      const uint8_t* limit = c.data() + c.size();
      for (size_t from = 0; from < c.size(); from += 1 + from / 8) {
        const uint8_t* want = pair_by_hand(c.data() + from, limit, 'a', 'A', 'b', 'B');
        const uint8_t* got = search::next_pair(c.data() + from, limit, 'a', 'A', 'b', 'B');
        ASSERT_EQ(got - c.data(), want - c.data()) << "way " << way << ", " << c.size() << " bytes, from " << from;
      }
    }
  }
  search::force_pair_way(-1);
}

}  // namespace
