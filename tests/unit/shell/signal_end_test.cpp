// The built editor on a pseudo-terminal, ended from outside by each signal
// whose usual action ends a process: the terminal's modes are given back
// every time; a signal of the ending kind keeps a changed edit in its
// recovery file as SIGTERM does, a crash ends with the signal itself.  And
// a file size limit (ulimit -f) fails the write like a full disk instead of
// killing the editor: said, the starting file intact, status non-zero.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "../companion_run.h"
#include "tests/unit/pty_output.h"

namespace {

using companion_test::read_file;
using companion_test::write_file;

// The editor on a new pseudo-terminal of 80x25, in `dir`, editing `file`.
struct editor_on_terminal {
  int master = -1;
  pid_t child = -1;
  std::string output;
  termios before{};

  editor_on_terminal(const std::string& dir, const std::string& file) {
    winsize size = {};
    size.ws_row = 25;
    size.ws_col = 80;
    int m = -1, s = -1;
    if (openpty(&m, &s, nullptr, nullptr, nullptr) == 0) {
      tcgetattr(s, &before);
      close(m);
      close(s);
    }
    const std::string program = companion_test::binary_dir() + "/neb";
    child = forkpty(&master, nullptr, &before, &size);
    if (child == 0) {
      if (chdir(dir.c_str()) != 0) _exit(120);
      setenv("TERM", "xterm", 1);
      unsetenv("NEB_SCREEN_DUMP");
      // Whatever the test runner left ignored or blocked is the default here.
      for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      execl(program.c_str(), "neb", file.c_str(), static_cast<char*>(nullptr));
      _exit(121);
    }
  }
  bool wait_for(const std::string& text, int ms = 10000) {
    return pty_output::read_until(master, output, text, ms);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // The exit status, or 1000 + the signal that ended the editor.
  int finish() {
    wait_for("\x01never\x01", 3000);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  void expect_modes_as_before(const std::string& name) {
    termios after{};
    tcgetattr(master, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << name;
    EXPECT_EQ(after.c_iflag, before.c_iflag) << name;
    EXPECT_EQ(after.c_oflag, before.c_oflag) << name;
  }
  ~editor_on_terminal() {
    if (master >= 0) close(master);
  }
};

class SignalEnd : public ::testing::Test {
 protected:
  void SetUp() override { dir = companion_test::make_temp_dir(); }
  void TearDown() override { companion_test::remove_dir(dir); }
  std::string dir;
};

TEST_F(SignalEnd, EverySignalGivesTheTerminalBackAndKeepsTheEdit) {
  const struct {
    const char* name;
    int sig;
    int crash;  // 1: ends with the signal itself, nothing kept
  } cases[] = {
      {"SIGTERM", SIGTERM, 0},     {"SIGQUIT", SIGQUIT, 0}, {"SIGUSR1", SIGUSR1, 0},
      {"SIGUSR2", SIGUSR2, 0},     {"SIGALRM", SIGALRM, 0}, {"SIGVTALRM", SIGVTALRM, 0},
      {"SIGPROF", SIGPROF, 0},     {"SIGXCPU", SIGXCPU, 0}, {"SIGIO", SIGIO, 0},
      {"SIGPWR", SIGPWR, 0},       {"SIGRTMIN", SIGRTMIN, 0}, {"SIGRTMAX", SIGRTMAX, 0},
      {"SIGTRAP", SIGTRAP, 1},     {"SIGSYS", SIGSYS, 1},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(std::system(("rm -rf '" + dir + "'/*").c_str()), 0);
    write_file(dir + "/f.txt", "abc\r\n");
    editor_on_terminal run(dir, "f.txt");
    ASSERT_TRUE(run.wait_for("abc")) << c.name << ": " << run.output;
    run.type("iX\x1b");
    ASSERT_TRUE(run.wait_for("Xabc")) << c.name;
    kill(run.child, c.sig);
    const int status = run.finish();
    run.expect_modes_as_before(c.name);
    EXPECT_EQ(read_file(dir + "/f.txt"), "abc\r\n") << c.name;
    if (c.crash) {
      EXPECT_EQ(status, 1000 + c.sig) << c.name;
      continue;
    }
    EXPECT_EQ(status, 1) << c.name;
    EXPECT_EQ(read_file(dir + "/f.txt.rec.1"), "Xabc\r\n") << c.name << ": " << run.output;
    EXPECT_NE(run.output.find("the edited text is kept in f.txt.rec.1"), std::string::npos)
        << c.name << ": " << run.output;
    EXPECT_FALSE(companion_test::file_exists(dir + "/f.$$1")) << c.name;
  }
}

// Under a file size limit the work file cannot be written whole: the write
// fails as on a full disk (SIGXFSZ is ignored), the failure is said, and
// the starting file and its backup are as they were.
TEST_F(SignalEnd, AFileSizeLimitIsAFailedWrite) {
  std::string big;
  for (int i = 0; i < 40000; ++i) big += "line " + std::to_string(i) + " of a large file\r\n";
  write_file(dir + "/big.txt", big);
  write_file(dir + "/big.BAK", "old backup\r\n");
  write_file(dir + "/keys", "iTOP\x1b\x18");
  const std::string command = "cd '" + dir + "' && ulimit -f 200 && timeout 60 '" +
                              companion_test::binary_dir() + "/neb' big.txt < keys > /dev/null 2> err";
  const int raw = std::system(command.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
  const std::string err = read_file(dir + "/err");
  EXPECT_NE(status, 0) << err;
  EXPECT_LT(status, 128) << "ended by a signal: " << err;
  EXPECT_NE(err.find("Write error"), std::string::npos) << err;
  EXPECT_EQ(read_file(dir + "/big.txt"), big);
  EXPECT_EQ(read_file(dir + "/big.BAK"), "old backup\r\n");
  // What could be written is kept and named, as after a full disk, where
  // the next edit leaves it.
  EXPECT_NE(err.find("The output written so far is in big.txt.rec.1"), std::string::npos) << err;
  EXPECT_TRUE(companion_test::file_exists(dir + "/big.txt.rec.1")) << err;
  EXPECT_FALSE(companion_test::file_exists(dir + "/big.$$1")) << err;
}

}  // namespace
