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

// After the platform headers: term.h defines names like `columns` as macros.
#include <term.h>

namespace {

using namespace platform;
using platform_test::key_pipe;

struct decode_case {
  const char* name;
  std::string bytes;
  int used;  // bytes taken, key_partial or key_no_match
  key_kind kind = key_nothing;
  uint8_t code = 0;
};

decoded_key decode(const std::vector<key_sequence>& table, const std::string& bytes) {
  return decode_key(table, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void expect_cases(const std::vector<key_sequence>& table, const std::vector<decode_case>& cases) {
  for (const decode_case& c : cases) {
    decoded_key got = decode(table, c.bytes);
    EXPECT_EQ(got.used, c.used) << c.name;
    if (c.used > 0) {
      EXPECT_EQ(int(got.kind), int(c.kind)) << c.name;
      if (c.kind == key_extended || c.kind == key_byte) {
        EXPECT_EQ(int(got.code), int(c.code)) << c.name;
      }
    }
  }
}

constexpr key_kind ext = key_extended, byte = key_byte, none = key_nothing;

TEST(KeyDecode, PlainKeysInEveryConvention) {
  expect_cases({}, {
      {"up, normal mode", "\x1b[A", 3, ext, scan_up},
      {"up, keypad mode", "\x1bOA", 3, ext, scan_up},
      {"down", "\x1b[B", 3, ext, scan_down},
      {"right", "\x1bOC", 3, ext, scan_right},
      {"left", "\x1b[D", 3, ext, scan_left},
      {"home CSI H", "\x1b[H", 3, ext, scan_home},
      {"home SS3 H", "\x1bOH", 3, ext, scan_home},
      {"home VT220 (screen, tmux)", "\x1b[1~", 4, ext, scan_home},
      {"home rxvt", "\x1b[7~", 4, ext, scan_home},
      {"end CSI F", "\x1b[F", 3, ext, scan_end},
      {"end VT220", "\x1b[4~", 4, ext, scan_end},
      {"end rxvt", "\x1b[8~", 4, ext, scan_end},
      {"insert", "\x1b[2~", 4, ext, scan_insert},
      {"delete", "\x1b[3~", 4, ext, scan_delete},
      {"page up", "\x1b[5~", 4, ext, scan_page_up},
      {"page down", "\x1b[6~", 4, ext, scan_page_down},
      {"F1 VT100", "\x1bOP", 3, ext, 59},
      {"F4 VT100", "\x1bOS", 3, ext, 62},
      {"F1 rxvt", "\x1b[11~", 5, ext, 59},
      {"F5", "\x1b[15~", 5, ext, 63},
      {"F6", "\x1b[17~", 5, ext, 64},
      {"F9", "\x1b[20~", 5, ext, 67},
      {"F10", "\x1b[21~", 5, ext, scan_f10},
      {"F11", "\x1b[23~", 5, ext, scan_f11},
      {"F12", "\x1b[24~", 5, ext, scan_f12},
      {"F1 Linux console", "\x1b[[A", 4, ext, 59},
      {"F5 Linux console", "\x1b[[E", 4, ext, 63},
      {"Shift-Tab", "\x1b[Z", 3, ext, scan_back_tab},
      {"keypad Enter, application mode", "\x1bOM", 3, byte, 13},
      {"keypad 0", "\x1bOp", 3, byte, '0'},
      {"keypad +", "\x1bOk", 3, byte, '+'},
      {"a key followed by more bytes", "\x1b[Axyz", 3, ext, scan_up},
  });
}

// The xterm form, which screen and tmux send too: the modifier is the
// parameter after the key's own (1 + Shift 1, Alt 2, Ctrl 4, Meta 8).  Each
// key's row holds what the PC's BIOS gave for it plain, with Shift, Ctrl
// and Alt; 0 where it gave nothing.
TEST(KeyDecode, XtermModifiersOfEveryKey) {
  struct key_row {
    const char* name;
    std::string prefix, final;  // the sequence is prefix + modifier + final
    uint8_t plain, shift, ctrl, alt;
  };
  const std::vector<key_row> keys = {
      {"up", "\x1b[1;", "A", 72, 72, 141, 152},      {"down", "\x1b[1;", "B", 80, 80, 145, 160},
      {"right", "\x1b[1;", "C", 77, 77, 116, 157},   {"left", "\x1b[1;", "D", 75, 75, 115, 155},
      {"home", "\x1b[1;", "H", 71, 71, 119, 151},    {"end", "\x1b[1;", "F", 79, 79, 117, 159},
      {"home ~", "\x1b[1;", "~", 71, 71, 119, 151},  {"end ~", "\x1b[4;", "~", 79, 79, 117, 159},
      {"page up", "\x1b[5;", "~", 73, 73, 132, 153}, {"page down", "\x1b[6;", "~", 81, 81, 118, 161},
      {"insert", "\x1b[2;", "~", 82, 0, 146, 162},   {"delete", "\x1b[3;", "~", 83, 0, 147, 163},
      {"F1", "\x1b[1;", "P", 59, 84, 94, 104},       {"F2", "\x1b[1;", "Q", 60, 85, 95, 105},
      {"F3", "\x1b[1;", "R", 61, 86, 96, 106},       {"F4", "\x1b[1;", "S", 62, 87, 97, 107},
      {"F5", "\x1b[15;", "~", 63, 88, 98, 108},      {"F6", "\x1b[17;", "~", 64, 89, 99, 109},
      {"F7", "\x1b[18;", "~", 65, 90, 100, 110},     {"F8", "\x1b[19;", "~", 66, 91, 101, 111},
      {"F9", "\x1b[20;", "~", 67, 92, 102, 112},     {"F10", "\x1b[21;", "~", 68, 93, 103, 113},
      {"F11", "\x1b[23;", "~", 133, 135, 137, 139},  {"F12", "\x1b[24;", "~", 134, 136, 138, 140},
  };
  // Ctrl with Shift is Ctrl, Alt with Shift is Alt, Meta is Alt; Ctrl with
  // Alt gave nothing.
  const struct {
    const char* name;
    int value;
    int column;  // 0 plain, 1 shift, 2 ctrl, 3 alt, -1 nothing
  } modifiers[] = {{"none", 1, 0},      {"Shift", 2, 1},       {"Alt", 3, 3},
                   {"Shift-Alt", 4, 3}, {"Ctrl", 5, 2},        {"Ctrl-Shift", 6, 2},
                   {"Ctrl-Alt", 7, -1}, {"Ctrl-Alt-Shift", 8, -1}, {"Meta", 9, 3}};
  for (const key_row& key : keys) {
    const uint8_t codes[4] = {key.plain, key.shift, key.ctrl, key.alt};
    for (const auto& m : modifiers) {
      std::string bytes = key.prefix + std::to_string(m.value) + key.final;
      decoded_key got = decode({}, bytes);
      std::string name = std::string(m.name) + "-" + key.name;
      EXPECT_EQ(got.used, int(bytes.size())) << name;
      uint8_t want = m.column < 0 ? 0 : codes[m.column];
      if (want == 0) {
        EXPECT_EQ(int(got.kind), int(key_nothing)) << name;
      } else {
        EXPECT_EQ(int(got.kind), int(key_extended)) << name;
        EXPECT_EQ(int(got.code), int(want)) << name;
      }
    }
  }
}

TEST(KeyDecode, OtherConventionsAndCharacters) {
  expect_cases({}, {
      {"rxvt Shift-Up", "\x1b[a", 3, ext, scan_up},
      {"rxvt Ctrl-Left", "\x1bOd", 3, ext, 115},
      {"rxvt Shift-PgUp", "\x1b[5$", 4, ext, scan_page_up},
      {"rxvt Ctrl-PgUp", "\x1b[5^", 4, ext, 132},
      {"rxvt Shift-Ins", "\x1b[2$", 4, none},
      {"rxvt Ctrl-Del", "\x1b[3^", 4, ext, 147},
      {"rxvt Ctrl-Shift-Home", "\x1b[7@", 4, ext, 119},
      {"rxvt Ctrl-F1", "\x1b[11^", 5, ext, 94},
      {"rxvt Shift-F11", "\x1b[23$", 5, ext, 135},
      {"rxvt Ctrl-F12", "\x1b[24^", 5, ext, 138},
      {"Linux and rxvt Shift-F3", "\x1b[25~", 5, ext, 86},
      {"Linux and rxvt Shift-F5", "\x1b[28~", 5, ext, 88},
      {"Linux and rxvt Shift-F10", "\x1b[34~", 5, ext, 93},
      {"rxvt Ctrl-Shift-F3", "\x1b[25^", 5, ext, 96},
      {"old xterm Shift-F1", "\x1bO2P", 4, ext, 84},
      {"old xterm Ctrl-F3", "\x1bO5R", 4, ext, 96},
      {"CSI u Alt-a", "\x1b[97;3u", 7, ext, 30},
      {"CSI u Alt-m", "\x1b[109;3u", 8, ext, 50},
      {"CSI u Ctrl-a", "\x1b[97;5u", 7, byte, 1},
      {"CSI u Ctrl-Tab", "\x1b[9;5u", 6, ext, 148},
      {"CSI u Shift-Tab", "\x1b[9;2u", 6, ext, scan_back_tab},
      {"CSI u Alt-Enter", "\x1b[13;3u", 7, ext, 28},
      {"CSI u Backspace", "\x1b[127u", 6, byte, 8},
      {"CSI u Alt-1", "\x1b[49;3u", 7, ext, 120},
      {"CSI u Ctrl-Alt-a", "\x1b[97;7u", 7, none},
      {"modifyOtherKeys Ctrl-Enter", "\x1b[27;5;13~", 10, byte, 10},
      {"modifyOtherKeys Alt-x", "\x1b[27;3;120~", 11, ext, 45},
      {"paste begins", "\x1b[200~", 6, key_paste_begin},
      {"paste ends", "\x1b[201~", 6, key_paste_end},
  });
}

// Complete sequences for keys the PC lacked, or that are no keys at all,
// are taken whole and give nothing; bytes that form no sequence are left to
// go through as they are.
TEST(KeyDecode, UnknownIncompleteAndNoSequence) {
  expect_cases({}, {
      {"unknown ~ number", "\x1b[99~", 5, none},
      {"keypad 5", "\x1b[E", 3, none},
      {"Ctrl keypad 5", "\x1b[1;5E", 6, none},
      {"focus in", "\x1b[I", 3, none},
      {"device attributes reply", "\x1b[?1;2c", 7, none},
      {"an intermediate byte", "\x1b[2 q", 5, none},
      {"Linux console, no F key", "\x1b[[Z", 4, none},
      {"SS3 with an unknown final", "\x1bOz", 3, none},
      {"lone ESC", "\x1b", key_partial},
      {"ESC [", "\x1b[", key_partial},
      {"ESC [ 1", "\x1b[1", key_partial},
      {"ESC [ 1 ;", "\x1b[1;", key_partial},
      {"ESC [ 1 ; 5", "\x1b[1;5", key_partial},
      {"ESC [ 1 5", "\x1b[15", key_partial},
      {"ESC [ [", "\x1b[[", key_partial},
      {"ESC O", "\x1bO", key_partial},
      {"ESC O 5", "\x1bO5", key_partial},
      {"paste marker cut short", "\x1b[200", key_partial},
      {"rxvt form cut short", "\x1b[5", key_partial},
      {"Alt-x", "\x1bx", key_no_match},
      {"Alt-O alone is partial", "\x1bO", key_partial},
      {"ESC ESC", "\x1b\x1b", key_no_match},
      {"ESC before an arrow", "\x1b\x1b[A", key_no_match},
      {"a control byte inside", "\x1b[1\x01", key_no_match},
      {"ESC inside", "\x1b[1\x1b[A", key_no_match},
      {"far too long", "\x1b[" + std::string(70, '1') + "~", key_no_match},
      {"plain letter", "a", key_no_match},
  });
}

// A terminal's own description is taken where it names the sequence exactly;
// one that is no control sequence is matched as it stands.
TEST(KeyDecode, TerminalDescription) {
  const std::vector<key_sequence> table = {
      {"\x1b[G", scan_home}, {"\x1b" "1x", scan_f1}, {"\x1b" "1xy", scan_f10}, {"\x1b[3;2~", 0}};
  expect_cases(table, {
      {"described CSI", "\x1b[G", 3, ext, scan_home},
      {"described key the PC lacked", "\x1b[3;2~", 6, none},
      {"not described: the grammar", "\x1b[A", 3, ext, scan_up},
      {"no control sequence", "\x1b" "1x", 3, ext, scan_f1},
      {"the longest wins", "\x1b" "1xy", 4, ext, scan_f10},
      {"begun", "\x1b" "1", key_partial},
      {"not described", "\x1b" "2", key_no_match},
  });
}

// The descriptions loaded from terminfo: the plain keys and the extended
// names of the modified ones.
TEST(KeyDecode, LoadedFromTerminfo) {
  int error = 0;
  ASSERT_EQ(setupterm(const_cast<char*>("xterm"), 2, &error), 0) << "no xterm description";
  load_key_sequences();
  expect_cases(key_sequences(), {
      {"kcuu1", "\x1bOA", 3, ext, scan_up},
      {"kf1", "\x1bOP", 3, ext, 59},
      {"kUP5", "\x1b[1;5A", 6, ext, 141},
  });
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
      {"a key the PC lacked is nothing", "\x1b[2;2~q", "q"},
      {"Ctrl-PgUp", "\x1b[5;5~", std::string("\0\x84", 2)},
      {"Ctrl with a letter", "\x1b[97;5u", "\x01"},
      {"a sequence cut by a byte", "\x1b[1\x01", "\x1b[1\x01"},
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

// A paste comes as its text, marked as pasted, then its end; line ends in
// any form as one CR, ESC and other control bytes dropped.
TEST(KeyRead, PasteTextAndItsEnd) {
  const std::vector<read_case> cases = {
      {"line ends of every form", "\x1b[200~a\r\nb\nc\rd\x1b[201~q", "a\rb\rc\rd|q"},
      {"control bytes and ESC dropped, tabs kept", "\x1b[200~x\x1b\x01\x7f\ty\x1b[Az\x1b[201~",
       "x\ty[Az|"},
      {"an empty paste", "\x1b[200~\x1b[201~q", "|q"},
      {"an end without a beginning is nothing", "\x1b[201~q", "q"},
      {"a CR LF across a paste's end", "\x1b[200~a\r\x1b[201~\nq", "a\r|\nq"},
  };
  for (const read_case& c : cases) {
    reset_platform_state();
    key_pipe keys(c.typed, true, 1);
    set_early_end_handler(platform_test::throw_early_end);
    std::string got;
    try {
      while (got.size() < c.delivered.size()) {
        int key = read_key_or_paste_end();
        int pasted = key_pasted();
        if (key == paste_end) {
          got += '|';
        } else {
          got += char(key);
          // The text up to the end is pasted; what follows the end is typed.
          int before_end = c.delivered.find('|', got.size() - 1) != std::string::npos;
          EXPECT_EQ(pasted, before_end) << c.name << " at " << got;
        }
      }
    } catch (const platform_test::ended_early&) {
      ADD_FAILURE() << c.name << ": ended after " << got;
    }
    EXPECT_EQ(got, c.delivered) << c.name;
  }
}

// read_key, for readers that know nothing of pastes, gives the text only.
TEST(KeyRead, PasteEndIsNoKey) {
  reset_platform_state();
  key_pipe keys("\x1b[200~ab\x1b[201~c", true, 1);
  EXPECT_EQ(read_n(3), "abc");
}

// A running loop looks at the keyboard without waiting: ^C is taken with the
// keys typed before it, the keys after it stay; a pasted ^C is no ^C.
TEST(KeyRead, InterruptTypedDuringALoop) {
  reset_platform_state();
  {
    key_pipe keys("ab\x03z", false, 1);
    EXPECT_EQ(interrupt_typed(), 1);
    EXPECT_EQ(read_n(1), "z");
  }
  reset_platform_state();
  {
    key_pipe keys("", false, 1);
    // Nothing typed: no wait, and no ^C.
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(interrupt_typed(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));
    keys.send("\x1b[200~\x03");
    // The next look comes a loop's look later, on a clock of the test's.
    static uint64_t later = 0;
    later = clock_ms() + 1000;
    replace_clock([] { return later; });
    EXPECT_EQ(interrupt_typed(), 0);
    replace_clock(nullptr);
    keys.send("\x1b[201~k");
    EXPECT_EQ(read_n(1), "k");
  }
  reset_platform_state();
  {
    // Batch input is commands as they come: a ^C in it is the command.
    key_pipe keys("\x03", true, 0);
    EXPECT_EQ(interrupt_typed(), 0);
    EXPECT_EQ(read_n(1), "\x03");
  }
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
