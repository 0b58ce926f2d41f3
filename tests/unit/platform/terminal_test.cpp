// The real terminal path on a pseudo-terminal: raw keys decoded, the screen
// drawn through ncurses, the terminal given back as it was found with the
// last screen printed as plain text.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/unit/pty_output.h"

namespace {

using namespace platform;

void put_text(int row, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    bios_set_cursor(0, row, i);
    bios_write_char_attr(0, text[i], 0x07, 1);
  }
}

enum class ending { exit_status_3, terminated, aborted, crash_sent };
enum class reading { commands, replies };

// The program on the terminal: shows a line, reads `keys` keys (as command
// keys, of which ^X and ^T end an edit, or as the answers to questions) and
// writes their codes on row 1, then ends as `how` says.
[[noreturn]] void terminal_program(int keys, ending how, reading as) {
  setenv("TERM", "xterm", 1);
  setenv("LANG", "C.UTF-8", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NEB_SCREEN_DUMP");
  start(display::screen);
  put_text(0, "on screen " + std::to_string(screen_columns) + "x" + std::to_string(screen_rows));
  if (how == ending::crash_sent) {
    // SIGILL: the sanitizers leave its handling to the program.
    kill(getpid(), SIGILL);
    _exit(4);  // never reached: the signal ends the program
  }
  const uint8_t ending_keys[] = {24, 20};
  set_keys_when_too_small(ending_keys, 2);
  std::string codes = "keys";
  for (int i = 0; i < keys; ++i)
    codes += " " + std::to_string(as == reading::replies ? read_reply_key() : read_key());
  put_text(1, codes);
  bios_set_cursor(0, 2, 0);
  if (how == ending::terminated) {
    kill(getpid(), SIGTERM);
    read_key();
  }
  if (how == ending::aborted) abort();
  exit_program(3);
}

struct session {
  int master = -1;
  pid_t child = -1;
  std::string output;
  termios before{};

  // The terminal's modes are chosen here and handed to forkpty, so that they
  // are known before the program can change them.
  session(int rows, int cols, int keys, ending how = ending::exit_status_3,
          reading as = reading::commands) {
    winsize size = {};
    size.ws_row = rows;
    size.ws_col = cols;
    before = fresh_terminal_modes();
    child = forkpty(&master, nullptr, &before, &size);
    if (child == 0) terminal_program(keys, how, as);
  }
  static termios fresh_terminal_modes() {
    int m = -1, s = -1;
    termios modes{};
    if (openpty(&m, &s, nullptr, nullptr, nullptr) == 0) {
      tcgetattr(s, &modes);
      close(m);
      close(s);
    }
    return modes;
  }
  void resize(int rows, int cols) {
    winsize size = {};
    size.ws_row = rows;
    size.ws_col = cols;
    ioctl(master, TIOCSWINSZ, &size);
    kill(child, SIGWINCH);
  }
  // Reads what the program wrote until `text` appears or the time is up.
  bool wait_for(const std::string& text, int ms = 10000) {
    return pty_output::read_until(master, output, text, ms);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // The exit status, or 1000 + the signal that ended the program.
  int finish() {
    wait_for("\x01never\x01", 2000);  // reads to the end
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  void expect_modes_as_before(const char* name) {
    termios after{};
    tcgetattr(master, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << name;
    EXPECT_EQ(after.c_iflag, before.c_iflag) << name;
    EXPECT_EQ(after.c_oflag, before.c_oflag) << name;
  }
  ~session() {
    if (master >= 0) close(master);
  }
};

struct typed_case {
  const char* name;
  std::string typed;
  int keys;
  const char* shown;  // the codes the program received
};

TEST(Terminal, KeysThroughThePseudoTerminalAndTheEnd) {
  const std::vector<typed_case> cases = {
      {"arrow in normal mode", "\x1b[A", 2, "keys 0 72"},
      {"F1 and backspace", std::string("\x1bOP\x7f"), 3, "keys 0 59 8"},
      {"Enter and control keys", "\r\x03\x13\x11", 4, "keys 13 3 19 17"},
      {"lone ESC", "\x1b", 1, "keys 27"},
  };
  for (const typed_case& c : cases) {
    session run(25, 80, c.keys);
    ASSERT_TRUE(run.wait_for("on screen")) << c.name << ": the screen was not drawn";
    run.type(c.typed);
    EXPECT_EQ(run.finish(), 3) << c.name;
    // The codes, as plain text after the last ncurses output, and below them
    // the place for the prompt.
    size_t plain = run.output.rfind(std::string(c.shown) + "\r\n");
    EXPECT_NE(plain, std::string::npos) << c.name << ": " << run.output;
    EXPECT_NE(run.output.rfind("on screen 80x25\r\n", plain), std::string::npos) << c.name;
    EXPECT_EQ(run.output.find('\x1b', plain), std::string::npos) << c.name;
    run.expect_modes_as_before(c.name);
  }
}

// However the program ends, the terminal's modes are as they were.
TEST(Terminal, GivenBackOnEveryEnd) {
  const struct {
    const char* name;
    ending how;
    int status;
  } cases[] = {
      {"exit", ending::exit_status_3, 3},
      {"SIGTERM while waiting for a key", ending::terminated, 1},
      {"abort", ending::aborted, 1000 + SIGABRT},
  };
  for (const auto& c : cases) {
    session run(25, 80, 1, c.how);
    ASSERT_TRUE(run.wait_for("on screen")) << c.name;
    run.type("k");
    EXPECT_EQ(run.finish(), c.status) << c.name;
    run.expect_modes_as_before(c.name);
  }
}

// A terminal smaller than 40x12 shows only the notice and refuses keys with
// the bell until it is large enough; then the screen comes and keys count.
// The notice says which keys still get through.
TEST(Terminal, SmallTerminalRefusesKeysUntilLargeEnough) {
  session run(10, 60, 1);
  ASSERT_TRUE(run.wait_for("at least 40x12"));
  EXPECT_TRUE(run.wait_for("This one is 60x10."));
  EXPECT_TRUE(run.wait_for("meanwhile only exit, abort"));
  EXPECT_TRUE(run.wait_for("and answers are taken."));
  run.output.clear();
  run.type("x");
  EXPECT_TRUE(run.wait_for("\a")) << "no bell for a refused key";
  run.resize(25, 80);
  ASSERT_TRUE(run.wait_for("on screen 80x25"));
  run.type("k");
  EXPECT_EQ(run.finish(), 3);
  EXPECT_NE(run.output.rfind("keys 107\r\n"), std::string::npos) << run.output;
}

// Down to 40x12 the terminal is used: the screen has its rows (fewer by the
// rows that fold the message line of an 80-column screen on a narrower
// terminal), and 80 columns at least.
TEST(Terminal, EveryTerminalSizeDownToTheSmallestGivesItsScreen) {
  const struct {
    int rows, cols;
    const char* shown;
  } cases[] = {
      {24, 80, "on screen 80x24"}, {12, 80, "on screen 80x12"}, {15, 50, "on screen 80x14"},
      {12, 40, "on screen 80x11"}, {30, 79, "on screen 80x29"}, {12, 100, "on screen 100x12"},
      {11, 60, "This one is 60x11."},  {12, 39, "This one is 39x12."},
  };
  for (const auto& c : cases) {
    session run(c.rows, c.cols, 1);
    EXPECT_TRUE(run.wait_for(c.shown)) << c.rows << "x" << c.cols << ": " << run.output;
    run.type("\x18");
    EXPECT_EQ(run.finish(), 3) << c.shown;
  }
}

// On a terminal too small for the screen the keys that end an edit are taken
// (others refused with the bell), and so is every answer to a question.
TEST(Terminal, TooSmallTerminalTakesTheEndingKeysAndAnswers) {
  const struct {
    const char* name;
    reading as;
    std::string typed;
    const char* got;
  } cases[] = {
      {"^X after refused keys", reading::commands, "x[A", "keys 24"},
      {"^T", reading::commands, "k", "keys 20"},
      {"an answer", reading::replies, "y", "keys 121"},
  };
  for (const auto& c : cases) {
    session run(5, 20, 1, ending::exit_status_3, c.as);
    ASSERT_TRUE(run.wait_for("This one is 20x5.")) << c.name;
    run.type(c.typed);
    EXPECT_EQ(run.finish(), 3) << c.name;
    EXPECT_NE(run.output.rfind(std::string(c.got) + "\r\n"), std::string::npos)
        << c.name << ": " << run.output;
  }
}

// A larger terminal is a larger screen; a resize is followed.
TEST(Terminal, LargerTerminalGivesALargerScreen) {
  session run(40, 120, 1);
  ASSERT_TRUE(run.wait_for("on screen 120x40"));
  run.type("k");
  EXPECT_EQ(run.finish(), 3);
}

// Stopped and continued, the program has its raw keyboard back whatever the
// terminal was made meanwhile, and the screen is painted again.
TEST(Terminal, StopAndContinueTakeTheRawModeAgain) {
  const int stops[] = {SIGSTOP};
  for (int stop : stops) {
    session run(25, 80, 2);
    ASSERT_TRUE(run.wait_for("on screen")) << stop;
    kill(run.child, stop);
    int status = 0;
    ASSERT_EQ(waitpid(run.child, &status, WUNTRACED), run.child);
    ASSERT_TRUE(WIFSTOPPED(status)) << stop;
    // The shell's line mode while the program is stopped.
    termios cooked = run.before;
    tcsetattr(run.master, TCSANOW, &cooked);
    run.output.clear();
    kill(run.child, SIGCONT);
    EXPECT_TRUE(run.wait_for("on screen")) << stop << ": not painted again";
    termios now{};
    tcgetattr(run.master, &now);
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG), 0u) << stop;
    run.type("\x1a");  // ^Z is a key
    run.type("k");
    EXPECT_EQ(run.finish(), 3) << stop;
    EXPECT_NE(run.output.rfind("keys 26 107\r\n"), std::string::npos) << stop << run.output;
    run.expect_modes_as_before("after a stop");
  }
}

// A fatal signal sent from outside ends the program with that signal, the
// terminal given back, instead of returning into it.
TEST(Terminal, FatalSignalEndsWithItsStatus) {
  session run(25, 80, 0, ending::crash_sent);
  EXPECT_EQ(run.finish(), 1000 + SIGILL);
  run.expect_modes_as_before("SIGILL");
}

}  // namespace
