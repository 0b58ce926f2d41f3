// The command runner and the printer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "tests/unit/platform/support.h"

namespace {

using namespace platform;
using platform_test::read_file;
using platform_test::scratch_dir;
using platform_test::write_file;

// Sets or removes an environment variable for one test, then puts it back.
struct env_setting {
  std::string name;
  std::string old;
  // Tells a variable that was unset from one that was empty, since old is empty for both.
  bool had;
  // A null value removes the variable, while an empty string sets it to empty. The change lasts
  // until the object goes out of scope.
  env_setting(const char* n, const char* value) : name(n) {
    const char* current = std::getenv(n);
    had = current != nullptr;
    // Copied before setenv, which may invalidate the pointer getenv gave.
    if (had) old = current;
    if (value != nullptr) setenv(n, value, 1);
    else unsetenv(n);
  }
  ~env_setting() {
    if (had) setenv(name.c_str(), old.c_str(), 1);
    else unsetenv(name.c_str());
  }
};

// A stand-in interpreter that records who it is and its arguments.
std::string make_interpreter(const scratch_dir& dir, const std::string& name, int status) {
  std::string path = dir.at(name);
  // The script does not run the command line; it appends its name and first two arguments to the
  // log, for example comspec|-c|echo a b, then exits with the given status.
  write_file(path, "#!/bin/sh\nprintf '%s|%s|%s\\n' " + name + " \"$1\" \"$2\" >> " +
                       dir.at("log") + "\nexit " + std::to_string(status) + "\n");
  chmod(path.c_str(), 0755);
  return path;
}

TEST(RunCommand, InterpreterChoiceAndResult) {
  scratch_dir dir;
  std::string comspec = make_interpreter(dir, "comspec", 0);
  std::string shell = make_interpreter(dir, "shell", 3);
  std::string missing = dir.at("missing");
  std::string not_executable = dir.at("plain");
  // No chmod follows here, unlike in make_interpreter.
  write_file(not_executable, "#!/bin/sh\n");
  struct run_case {
    const char* name;
    const char* comspec;
    const char* shell;
    int started;
    std::string logged;
  };
  const std::vector<run_case> cases = {
      {"COMSPEC first", comspec.c_str(), shell.c_str(), 1, "comspec|-c|echo a b\n"},
      {"SHELL without COMSPEC, its status ignored", nullptr, shell.c_str(), 1,
       "shell|-c|echo a b\n"},
      {"empty COMSPEC counts as unset", "", shell.c_str(), 1, "shell|-c|echo a b\n"},
      {"missing interpreter", missing.c_str(), shell.c_str(), 0, ""},
      {"interpreter not executable", not_executable.c_str(), nullptr, 0, ""},
  };
  for (const run_case& c : cases) {
    reset_platform_state();
    // The interpreters append, so lines left by the case before would spoil the comparison.
    unlink(dir.at("log").c_str());
    env_setting set_comspec("COMSPEC", c.comspec);
    env_setting set_shell("SHELL", c.shell);
    int result = run_command("echo a b");
    // The shell script exits with 3, yet run_command must return 0: the result tells whether the
    // interpreter started.
    EXPECT_EQ(result == 0, c.started == 1) << c.name;
    EXPECT_EQ(read_file(dir.at("log")), c.logged) << c.name;
  }
}

TEST(RunCommand, BinShWhenNothingIsSet) {
  scratch_dir dir;
  env_setting set_comspec("COMSPEC", nullptr);
  env_setting set_shell("SHELL", nullptr);
  // The redirection takes effect only if a shell interprets the line.
  std::string line = "echo from sh > " + dir.at("out");
  EXPECT_EQ(run_command(line.c_str()), 0);
  EXPECT_EQ(read_file(dir.at("out")), "from sh\n");
}

// Each case prints "AB", hands it on, prints "C", and looks where the bytes
// went.  An empty setting stands for NEB_PRINTER unset.
TEST(Printer, FilePipeAndDefault) {
  scratch_dir dir;
  // The old text tells appending from truncating, which would leave just ABC.
  write_file(dir.at("printer.txt"), "old\n");
  const struct {
    const char* name;
    std::string setting;
    std::string file;
    std::string expected;
  } cases[] = {
      {"a file, appended to", dir.at("printer.txt"), "printer.txt", "old\nABC"},
      {"a command", "|cat >> " + dir.at("piped.txt"), "piped.txt", "ABC"},
      {"unset: neb.prn here", "", "neb.prn", "ABC"},
  };
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  // The unset case expects neb.prn in the current directory.
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  for (const auto& c : cases) {
    env_setting set("NEB_PRINTER", c.setting.empty() ? nullptr : c.setting.c_str());
    printer_putc('A');
    printer_putc('B');
    // The C printed after this must join the AB already handed on, not replace it.
    flush_printer();
    printer_putc('C');
    close_printer();
    EXPECT_EQ(read_file(dir.at(c.file)), c.expected) << c.name;
  }
  // Leaves the scratch directory before its destructor removes it.
  ASSERT_EQ(chdir(here), 0);
}

// The printer file made for a private file is private too; a FIFO with no
// reader is a lost copy at once, never a wait.
TEST(Printer, NewFileAfterTheModelAndNoWait) {
  scratch_dir dir;
  write_file(dir.at("model"), "m");
  chmod(dir.at("model").c_str(), 0600);
  dos_set_new_file_model(dir.at("model").c_str());
  env_setting set("NEB_PRINTER", dir.at("printed").c_str());
  printer_putc('A');
  EXPECT_EQ(printer_take_failure(), 0);
  close_printer();
  struct stat info;
  ASSERT_EQ(stat(dir.at("printed").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(read_file(dir.at("printed")), "A");

  alarm(20);  // an open that waits for a reader ends the test
  ASSERT_EQ(mkfifo(dir.at("fifo").c_str(), 0644), 0);
  env_setting to_fifo("NEB_PRINTER", dir.at("fifo").c_str());
  printer_putc('B');
  EXPECT_EQ(printer_take_failure(), 1);
  close_printer();
  alarm(0);
  dos_set_new_file_model(nullptr);
}

}  // namespace
