// Running a command line through the command interpreter, as DOS ran
// COMMAND.COM /C: the terminal is the interpreter's while it runs.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

const char* interpreter() {
  const char* names[] = {"COMSPEC", "SHELL"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "/bin/sh";
}

// The child: default signal handling, then the interpreter.  If it cannot be
// started, the errno goes back through the pipe, which closes by itself on a
// successful exec.
[[noreturn]] void start_interpreter(const char* program, const char* line, int report_fd) {
  signal(SIGPIPE, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  signal(SIGWINCH, SIG_DFL);
  char* argv[] = {const_cast<char*>(program), const_cast<char*>("-c"), const_cast<char*>(line),
                  nullptr};
  execv(program, argv);
  int error = errno;
  ssize_t ignored = write(report_fd, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

}  // namespace

int run_command(const char* line) {
  const char* program = interpreter();
  std::fflush(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return 1;
  int had_display = display_active();
  display_suspend();
  keyboard_leave_raw();
  // While the command runs, ^C and ^\ on the terminal are for it: the edit
  // waiting behind it must not end or dump core.
  struct sigaction ignore = {}, old_int, old_quit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  pid_t child = fork();
  if (child == 0) start_interpreter(program, line != nullptr ? line : "", report[1]);
  close(report[1]);
  int started = 0;
  if (child > 0) {
    int error = 0;
    ssize_t got;
    do got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    started = got == 0;
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(report[0]);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  keyboard_enter_raw();
  // A paste made while the command's output is still in view must come
  // marked too.
  if (had_display) display_paste_mode(1);
  // What the command wrote stays in view until the next key; when nothing
  // ran, the screen comes back at once.
  if (had_display && !started) display_resume();
  return started ? 0 : 1;
}

}  // namespace platform
