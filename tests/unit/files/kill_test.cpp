// SIGKILL at any moment of an edit: the editor itself runs on a file and is
// killed after a growing delay, from before the first read to after the
// end.  The starting file's bytes are never lost or changed: they are at
// F.TXT, or, for the instant between the two renames of the end, at F.BAK;
// and F.TXT, when it exists, is either the starting file or the whole
// output.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "tests/unit/files/files_fixture.h"

using namespace files_fixture;

namespace {

// Starts the editor on F.TXT with keys piped in; returns its process id.
pid_t start_editor_process(const std::string& keys) {
  int pipe_fd[2];
  if (pipe(pipe_fd) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fd[0], 0);
    close(pipe_fd[1]);
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    std::string neb = std::string(NEB_BINARY_DIR) + "/neb";
    execl(neb.c_str(), "neb", "F.TXT", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fd[0]);
  ssize_t written = write(pipe_fd[1], keys.data(), keys.size());
  (void)written;
  close(pipe_fd[1]);
  return pid;
}

TEST_F(FilesTest, KillAtAnyMomentLosesNothingOfTheStartingFile) {
  const std::string original = numbered_lines(1, 400000);  // 4.4 MB
  const std::string output = "X" + original;
  int saw_original = 0, saw_output = 0;
  double delay = 50;  // microseconds, growing until the edit ends by itself
  for (int step = 0; step < 80; ++step, delay *= 1.25) {
    ASSERT_EQ(std::system("rm -f ./*"), 0);
    write_file("F.TXT", original);
    pid_t pid = start_editor_process("iX\x1b\x18");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(long(delay)));
    int status = 0;
    int ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "no editor at " << NEB_BINARY_DIR;
    auto files = directory();
    SCOPED_TRACE("after " + std::to_string(long(delay)) + " us");
    if (files.count("F.TXT")) {
      const std::string& now = files["F.TXT"];
      EXPECT_TRUE(now == original || now == output);
      if (now == original) ++saw_original;
      if (now == output) {
        ++saw_output;
        EXPECT_TRUE(files["F.BAK"] == original);
      }
    } else {
      EXPECT_TRUE(files.count("F.BAK") && files["F.BAK"] == original);
    }
    if (ended) break;
  }
  // The delays reached from before the end to after it.
  EXPECT_GT(saw_original, 0);
  EXPECT_GT(saw_output, 0);
}

}  // namespace
