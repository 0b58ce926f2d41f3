// Key decoding and key reading: terminal sequences to PC keys, the lone ESC,
// bytes of unknown sequences passed through, batch input as it comes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "platform/keydecode.h"
#include "platform/platform.h"
#include "tests/unit/platform/support.h"

namespace {

using namespace platform;
using platform_test::key_pipe;

struct decode_case {
  const char* name;
  std::string bytes;
  int result;    // bytes used, key_partial or key_no_match
  uint8_t scan;  // when matched
};

TEST(KeyDecode, StandardSequences) {
  const std::vector<decode_case> cases = {
      {"up, normal mode", "\x1b[A", 3, scan_up},
      {"up, keypad mode", "\x1bOA", 3, scan_up},
      {"down", "\x1b[B", 3, scan_down},
      {"right", "\x1bOC", 3, scan_right},
      {"left", "\x1b[D", 3, scan_left},
      {"home CSI H", "\x1b[H", 3, scan_home},
      {"home SS3 H", "\x1bOH", 3, scan_home},
      {"home VT220", "\x1b[1~", 4, scan_home},
      {"home rxvt", "\x1b[7~", 4, scan_home},
      {"end CSI F", "\x1b[F", 3, scan_end},
      {"end VT220", "\x1b[4~", 4, scan_end},
      {"end rxvt", "\x1b[8~", 4, scan_end},
      {"insert", "\x1b[2~", 4, scan_insert},
      {"delete", "\x1b[3~", 4, scan_delete},
      {"page up", "\x1b[5~", 4, scan_page_up},
      {"page down", "\x1b[6~", 4, scan_page_down},
      {"F1 VT100", "\x1bOP", 3, 59},
      {"F4 VT100", "\x1bOS", 3, 62},
      {"F1 xterm R6", "\x1b[11~", 5, 59},
      {"F5", "\x1b[15~", 5, 63},
      {"F6", "\x1b[17~", 5, 64},
      {"F9", "\x1b[20~", 5, 67},
      {"F10", "\x1b[21~", 5, scan_f10},
      {"F1 Linux console", "\x1b[[A", 4, 59},
      {"F5 Linux console", "\x1b[[E", 4, 63},
      {"a key followed by more bytes", "\x1b[Axyz", 3, scan_up},
      {"lone ESC", "\x1b", key_partial, 0},
      {"ESC [", "\x1b[", key_partial, 0},
      {"ESC [ 1", "\x1b[1", key_partial, 0},
      {"ESC [ 1 5", "\x1b[15", key_partial, 0},
      {"ESC O", "\x1bO", key_partial, 0},
      {"ESC x", "\x1bx", key_no_match, 0},
      {"shift-tab", "\x1b[Z", 3, scan_back_tab},
      {"F11", "\x1b[23~", 5, scan_f11},
      {"F12", "\x1b[24~", 5, scan_f12},
      {"shift-up is up", "\x1b[1;2A", 6, scan_up},
      {"alt-left", "\x1b[1;3D", 6, 155},
      {"ctrl-up", "\x1b[1;5A", 6, 141},
      {"ctrl-end", "\x1b[1;5F", 6, 117},
      {"ESC [ 1 ;", "\x1b[1;", key_partial, 0},
      {"ESC [ 2 5 ~", "\x1b[25~", key_no_match, 0},
      {"ESC ESC", "\x1b\x1b", key_no_match, 0},
      {"plain letter", "a", key_no_match, 0},
  };
  std::vector<key_sequence> table = standard_key_sequences();
  for (const decode_case& c : cases) {
    uint8_t scan = 0;
    int result = decode_key(table, reinterpret_cast<const uint8_t*>(c.bytes.data()),
                            c.bytes.size(), scan);
    EXPECT_EQ(result, c.result) << c.name;
    if (c.result > 0) {
      EXPECT_EQ(scan, c.scan) << c.name;
    }
  }
}

// A terminal's own description comes first, and the longest sequence wins.
TEST(KeyDecode, TerminalDescriptionAndLongestMatch) {
  std::vector<key_sequence> table = {{"\x1b[G", scan_home}, {"\x1b[G5", scan_f1}};
  for (const key_sequence& key : standard_key_sequences()) table.push_back(key);
  uint8_t scan = 0;
  EXPECT_EQ(decode_key(table, reinterpret_cast<const uint8_t*>("\x1b[G"), 3, scan), 3);
  EXPECT_EQ(scan, scan_home);
  EXPECT_EQ(decode_key(table, reinterpret_cast<const uint8_t*>("\x1b[G5"), 4, scan), 4);
  EXPECT_EQ(scan, scan_f1);
}

// Every key a terminal may describe itself with is in the table in use.
TEST(KeyDecode, TableInUseHoldsEveryKey) {
  load_key_sequences();
  std::vector<uint8_t> wanted = {scan_home, scan_up,     scan_page_up,   scan_left,
                                 scan_right, scan_end,   scan_down,      scan_page_down,
                                 scan_insert, scan_delete};
  for (uint8_t f = 59; f <= 68; ++f) wanted.push_back(f);
  for (uint8_t scan : wanted) {
    bool found = false;
    for (const key_sequence& key : key_sequences()) found = found || key.scan == scan;
    EXPECT_TRUE(found) << int(scan);
  }
  for (const key_sequence& key : key_sequences()) EXPECT_EQ(key.bytes[0], '\x1b');
}

struct read_case {
  const char* name;
  std::string typed;
  std::string delivered;
};

std::string read_n(size_t n) {
  std::string keys;
  for (size_t i = 0; i < n; ++i) keys += static_cast<char>(read_key());
  return keys;
}

// Terminal reading: what the terminal sends and what the editor receives.
TEST(KeyRead, TerminalBytesToPcKeys) {
  const std::vector<read_case> cases = {
      {"letters", "ab", "ab"},
      {"up arrow", "\x1b[A", std::string("\0\x48", 2)},
      {"F1 then a letter", "\x1bOPq", std::string("\0\x3bq", 3)},
      {"backspace as DEL", "\x7f", "\x08"},
      {"backspace as BS", "\x08", "\x08"},
      {"enter", "\r", "\r"},
      {"control keys arrive as bytes", "\x03\x13\x11\x1a\x0f\x16", "\x03\x13\x11\x1a\x0f\x16"},
      {"unknown sequence unchanged", "\x1b[25~", "\x1b[25~"},
      {"unknown with DEL unchanged", "\x1bx\x7f", "\x1bx\x7f"},
      {"ESC before an arrow", "\x1b\x1b[B", std::string("\x1b\0\x50", 3)},
      {"two keys in one read", "\x1b[5~\x1b[6~", std::string("\0\x49\0\x51", 4)},
  };
  for (const read_case& c : cases) {
    reset_platform_state();
    // The pipe closes behind the typed bytes, so a case that delivers too
    // few keys fails at the end of the input instead of waiting for more.
    key_pipe keys(c.typed, true, 1);
    set_early_end_handler(platform_test::throw_early_end);
    try {
      EXPECT_EQ(read_n(c.delivered.size()), c.delivered) << c.name;
    } catch (const platform_test::ended_early&) {
      ADD_FAILURE() << c.name << ": fewer keys than " << c.delivered.size();
    }
  }
}

// ESC alone is delivered after the short wait, not after a second; a
// sequence that stops half-way is delivered as its bytes.
TEST(KeyRead, LoneEscAndStoppedSequence) {
  const std::vector<read_case> cases = {
      {"lone ESC", "\x1b", "\x1b"},
      {"ESC [ alone", "\x1b[", "\x1b["},
      {"ESC [ 1 5 alone", "\x1b[15", "\x1b[15"},
  };
  for (const read_case& c : cases) {
    reset_platform_state();
    key_pipe keys(c.typed, false, 1);
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(read_n(c.delivered.size()), c.delivered) << c.name;
    auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_LT(waited, std::chrono::milliseconds(500)) << c.name;
  }
}

TEST(KeyRead, SequenceCompletedWithinTheWait) {
  // A longer wait than the default, so that a busy machine cannot delay the
  // rest of the sequence past it.  (The wait is read once per process; ctest
  // runs each test in a process of its own.)
  setenv("ESCDELAY", "400", 1);
  reset_platform_state();
  key_pipe keys("\x1b[", false, 1);
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    keys.send("A");
  });
  EXPECT_EQ(read_n(2), std::string("\0\x48", 2));
  later.join();
}

// From a pipe the bytes come exactly as they are: no decoding at all.
TEST(KeyRead, BatchBytesAsTheyCome) {
  reset_platform_state();
  std::string bytes("\x1b[A\x7f\r\n\0\x48\x1b", 9);
  key_pipe keys(bytes, true, 0);
  EXPECT_EQ(read_n(bytes.size()), bytes);
  EXPECT_EQ(keyboard_is_terminal(), 0);
}

TEST(KeyRead, PushedKeysComeFirst) {
  reset_platform_state();
  key_pipe keys("z", true, 0);
  push_keys(std::string("a\0b", 3));
  EXPECT_EQ(read_n(4), std::string("a\0bz", 4));
  push_keys("xy");
  clear_pushed_keys();
  set_early_end_handler(platform_test::throw_early_end);
  EXPECT_THROW(read_key(), platform_test::ended_early);
}

// Without a keyboard (no start(), as in unit tests) the end of the pushed
// keys is the end of the input.
TEST(KeyRead, NoKeyboardEndsWhenPushedKeysRunOut) {
  reset_platform_state();
  set_keyboard_fd(-1, 0);
  push_keys("a");
  EXPECT_EQ(read_key(), 'a');
  set_early_end_handler(platform_test::throw_early_end);
  EXPECT_THROW(read_key(), platform_test::ended_early);
}

// The end of batch input ends the run through the early-end handler, every
// time it is reached, and never waits.
TEST(KeyRead, EndOfBatchInputRunsTheEarlyEnd) {
  reset_platform_state();
  key_pipe keys("k", true, 0);
  EXPECT_EQ(read_key(), 'k');
  set_early_end_handler(platform_test::throw_early_end);
  try {
    read_key();
    ADD_FAILURE() << "read_key returned at the end of input";
  } catch (const platform_test::ended_early& end) {
    EXPECT_NE(end.why.find("input"), std::string::npos) << end.why;
  }
}

TEST(KeyReadDeathTest, EndOfBatchInputWithoutHandlerExits) {
  reset_platform_state();
  EXPECT_EXIT(
      {
        key_pipe keys("", true, 0);
        read_key();
      },
      ::testing::ExitedWithCode(1), "input ended");
}

}  // namespace
