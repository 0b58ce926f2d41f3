// A signal ends the whole run of several edits: the edit it meets keeps its
// text in a recovery file as a single edit would, the edits before it stay
// done, and no later file is opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "../companion_run.h"

namespace {

using companion_test::file_exists;
using companion_test::read_file;
using companion_test::write_file;

struct signal_case {
  const char* what;
  std::string keys;     // typed before the signal
  std::string started;  // the work file that shows the edit the signal meets has begun
  std::string a_after;  // A.TXT afterwards
  std::string kept;     // the recovery file and its text
  std::string kept_text;
};

class RunSignal : public ::testing::Test {
 protected:
  void SetUp() override { dir = companion_test::make_temp_dir(); }
  void TearDown() override { companion_test::remove_dir(dir); }

  // Starts the editor on A.TXT, B.TXT and C.TXT with the keys piped in and
  // the pipe left open, so that it waits for more; SIGTERM once the edit
  // the keys lead to has begun and taken them.  The exit status.
  int run_until_signal(const signal_case& c) {
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      dup2(pipe_fd[0], 0);
      close(pipe_fd[1]);
      int null_fd = open("/dev/null", O_WRONLY);
      dup2(null_fd, 1);
      dup2(null_fd, 2);
      if (chdir(dir.c_str()) != 0) _exit(126);
      const std::string neb = companion_test::binary_dir() + "/neb";
      execl(neb.c_str(), "neb", "A.TXT", "B.TXT", "C.TXT", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipe_fd[0]);
    ssize_t written = write(pipe_fd[1], c.keys.data(), c.keys.size());
    (void)written;
    for (int i = 0; i < 400 && !file_exists(dir + "/" + c.started); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(pipe_fd[1]);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string dir;
};

TEST_F(RunSignal, EndsTheWholeRunKeepingTheEditItMeets) {
  const signal_case cases[] = {
      {"in the first edit", "iX\x1b", "A.$$1", "a\n", "A.TXT.rec.1", "Xa\n"},
      {"in the second edit", "iX\x1b\x18iY\x1b", "B.$$1", "Xa\n", "B.TXT.rec.1", "Yb\n"},
  };
  for (const signal_case& c : cases) {
    ASSERT_EQ(std::system(("rm -f '" + dir + "'/*").c_str()), 0);
    write_file(dir + "/A.TXT", "a\n");
    write_file(dir + "/B.TXT", "b\n");
    write_file(dir + "/C.TXT", "c\n");
    EXPECT_EQ(run_until_signal(c), 1) << c.what;
    EXPECT_EQ(read_file(dir + "/A.TXT"), c.a_after) << c.what;
    EXPECT_EQ(read_file(dir + "/B.TXT"), "b\n") << c.what;
    EXPECT_EQ(read_file(dir + "/C.TXT"), "c\n") << c.what;
    EXPECT_EQ(read_file(dir + "/" + c.kept), c.kept_text) << c.what;
    EXPECT_FALSE(file_exists(dir + "/C.$$1")) << c.what;
    EXPECT_FALSE(file_exists(dir + "/C.BAK")) << c.what;
  }
}

}  // namespace
