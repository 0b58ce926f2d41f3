// The DOS shell command with a stand-in interpreter: the line it is given,
// "!" for another command, the screen afterwards, and a missing interpreter.
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

#include "editor/files/dos_shell.h"
#include "tests/unit/buffer/edit_fixture.h"
#include "tests/unit/file_bytes.h"

using namespace edit_fixture;

namespace {

class DosShell : public ::testing::Test {
 protected:
  std::string dir;
  std::string old_comspec;
  int had_comspec = 0;

  void SetUp() override {
    char name[] = "/tmp/neb_shell_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    if (const char* c = std::getenv("COMSPEC")) {
      had_comspec = 1;
      old_comspec = c;
    }
    // The stand-in records each argument it is started with.
    std::string script = dir + "/command.com";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << dir << "/ran'\n";
    chmod(script.c_str(), 0755);
    setenv("COMSPEC", script.c_str(), 1);
    start_with({"first line", "second line"});
    platform::set_keyboard_fd(open("/dev/null", O_RDONLY), 0);
  }
  void TearDown() override {
    if (had_comspec) setenv("COMSPEC", old_comspec.c_str(), 1);
    else unsetenv("COMSPEC");
    platform::clear_pushed_keys();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string ran() { return file_bytes::read_file(dir + "/ran"); }
};

TEST_F(DosShell, RunsTheLineAndGivesTheWindowBack) {
  platform::push_keys("echo hi > out\rx");
  files::dos_shell();
  EXPECT_EQ(ran(), "-c|echo hi > out|");
  EXPECT_EQ(screen_row(1), "first line");
  EXPECT_EQ(screen_row(2), "second line");
  EXPECT_EQ(buffer_lines(), (std::vector<std::string>{"first line", "second line"}));
}

TEST_F(DosShell, ExclamationMarkAsksForAnotherCommand) {
  platform::push_keys("one\r!two\rq");
  files::dos_shell();
  EXPECT_EQ(ran(), "-c|one|-c|two|");
  EXPECT_EQ(screen_row(1), "first line");
}

// What the screen shows while the editor waits for the key after the
// command: the pushed keys run out there, and the end handler reports.
const char* expected_prompt = nullptr;

// The death test's child set up a directory of its own; it goes with it.
std::string child_dir;

[[noreturn]] void report_top_row(const char*) {
  int status = screen_row(1).find(expected_prompt) != std::string::npos ? 0 : 1;
  std::error_code ignored;
  if (!child_dir.empty()) std::filesystem::remove_all(child_dir, ignored);
  std::_Exit(status);
}

struct wait_case {
  const char* name;
  const char* comspec;  // nullptr: the stand-in
  const char* prompt;
};

class DosShellWaitDeathTest : public DosShell, public ::testing::WithParamInterface<wait_case> {};

TEST_P(DosShellWaitDeathTest, PromptsForAKeyAtTheTop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const wait_case& c = GetParam();
  EXPECT_EXIT(
      {
        if (c.comspec) setenv("COMSPEC", c.comspec, 1);
        expected_prompt = c.prompt;
        child_dir = dir;
        platform::set_early_end_handler(report_top_row);
        platform::push_keys("dir\r");
        files::dos_shell();
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

const wait_case wait_cases[] = {
    {"missing_interpreter", "/no/such/command.com", "Sorry, but couldn't find COMMAND.COM."},
    {"command_ran", nullptr, "DOS command (any key to resume edit when done): dir"},
};

INSTANTIATE_TEST_SUITE_P(Files, DosShellWaitDeathTest, ::testing::ValuesIn(wait_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DosShell, MissingInterpreterReturnsToTheEdit) {
  setenv("COMSPEC", "/no/such/command.com", 1);
  platform::push_keys("dir\r!");
  files::dos_shell();
  EXPECT_EQ(screen_row(1), "first line");
  EXPECT_EQ(ran(), "");
}

}  // namespace
