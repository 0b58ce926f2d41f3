// An edit of real files for the file layer's tests: a fresh temporary
// directory as the current directory, the editor started on a command line
// there as the option reader starts it, and views of the directory.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "editor/files/line_ends.h"
#include "editor/files/names.h"
#include "editor/files/reader.h"
#include "editor/files/writer.h"
#include "editor/input/command_log.h"
#include "editor/shell/options.h"
#include "tests/unit/buffer/edit_fixture.h"
#include "tests/unit/file_bytes.h"

namespace files_fixture {

using file_bytes::read_file;
using file_bytes::write_file;

// Every file of the current directory with its contents.
inline std::map<std::string, std::string> directory() {
  std::map<std::string, std::string> files;
  DIR* dir = opendir(".");
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") files[name] = read_file(name);
  }
  closedir(dir);
  return files;
}

// 1 when the two names are one file (hard links of each other).
inline int same_file(const std::string& a, const std::string& b) {
  struct stat x, y;
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

// The names only.
inline std::vector<std::string> file_names() {
  std::vector<std::string> names;
  for (auto& [name, bytes] : directory()) names.push_back(name);
  return names;
}

// Lines "line 0001" ... each ended by CR LF.
inline std::string numbered_lines(int first, int count) {
  std::string text;
  char line[32];
  for (int i = first; i < first + count; ++i) {
    std::snprintf(line, sizeof line, "line %04d\r\n", i);
    text += line;
  }
  return text;
}

class FilesTest : public ::testing::Test {
 protected:
  std::string dir;
  std::string old_cwd;

  void SetUp() override {
    char name[] = "/tmp/neb_files_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd = cwd;
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The user's private folder of the edits, apart from the directory.
    setenv("XDG_STATE_HOME", (dir + ".state").c_str(), 1);
    start(20000);
  }

  void TearDown() override {
    platform::clear_pushed_keys();
    platform::clear_faults();
    if (files::files_state.in_file) (void)platform::dos_close(files::files_state.in_file);
    if (files::files_state.out_file) (void)platform::dos_close(files::files_state.out_file);
    shell::reset_editor_state();
    unsetenv("NEB_DOS_LINES");
    unsetenv("NEB_NEW_LF");
    ASSERT_EQ(chdir(old_cwd.c_str()), 0);
    unsetenv("XDG_STATE_HOME");
    std::string command = "rm -rf '" + dir + "' '" + dir + ".state'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  // Everything back to start-up with a store of store_bytes.
  void start(uint16_t store_bytes) {
    if (files::files_state.in_file) (void)platform::dos_close(files::files_state.in_file);
    if (files::files_state.out_file) (void)platform::dos_close(files::files_state.out_file);
    files::set_input_file(nullptr);
    files::set_work_file(nullptr);
    edit_fixture::start_editor(store_bytes);
    files::set_input_ended();
    // A question the test did not answer ends the process rather than wait.
    platform::set_keyboard_fd(open("/dev/null", O_RDONLY), 0);
  }

  // The option reader on "neb ARGS..." and the first fill, as at start-up.
  int begin(std::vector<std::string> args) {
    args.insert(args.begin(), "neb");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    shell::read_options(int(args.size()), argv.data());
    return files::fill_buffer();
  }

  // The end of the edit as the main flow runs it.
  void finish() {
    files::copy_rest();
    files::finish_output();
  }
};

}  // namespace files_fixture
