// The starting file changed by another program while it is edited: what
// counts as a change, and what becomes of the edit then.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "editor/files/input_check.h"
#include "tests/unit/files/files_fixture.h"

using namespace files_fixture;

namespace {

// Bytes written over the start of the file without changing its size; the
// time of change is then set a second later, so that it differs however
// coarse the file system's clock.
void overwrite_in_place(const char* name) {
  int fd = open(name, O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "LINE", 4), 4);
  struct stat info;
  ASSERT_EQ(fstat(fd, &info), 0);
  struct timespec times[2] = {info.st_atim, info.st_mtim};
  times[1].tv_sec += 1;
  ASSERT_EQ(futimens(fd, times), 0);
  close(fd);
}

void append_line(const char* name) {
  int fd = open(name, O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "more\r\n", 6), 6);
  close(fd);
}

void rename_over(const char* name) {
  write_file("NEW.TXT", "new\r\n");
  ASSERT_EQ(std::rename("NEW.TXT", name), 0);
}

std::string buffer_as_file() {
  std::string text;
  for (const std::string& line : edit_fixture::buffer_lines()) text += line + "\r\n";
  return text;
}

// A file renamed over is no change to the reading (the open file is still
// the one read), but the output never replaces another program's file: it
// is kept whole as a recovery file.
TEST_F(FilesTest, AnInputChangedInPlaceIsReadNoMoreAndNeverReplaced) {
  struct change_case {
    const char* what;
    std::function<void()> change;
    int changed;  // found while reading: the output is the part read so far
  } cases[] = {
      {"cut short", [] { ASSERT_EQ(truncate("F.TXT", 100), 0); }, 1},
      {"emptied", [] { ASSERT_EQ(truncate("F.TXT", 0), 0); }, 1},
      {"written over, same size", [] { overwrite_in_place("F.TXT"); }, 1},
      {"grown", [] { append_line("F.TXT"); }, 1},
      {"renamed over", [] { rename_over("F.TXT"); }, 0},
  };
  const std::string file = numbered_lines(1, 5000);
  for (const change_case& c : cases) {
    SCOPED_TRACE(c.what);
    start(20000);
    std::remove("F.BAK");
    write_file("F.TXT", file);
    ASSERT_EQ(begin({"F.TXT"}), 1);
    const std::string first_part = buffer_as_file();
    ASSERT_LT(first_part.size(), file.size());
    c.change();
    const std::string left = read_file("F.TXT");
    files::copy_rest();
    EXPECT_EQ(files::files_state.input_changed, c.changed);
    EXPECT_EXIT(files::finish_output(), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(read_file("F.TXT"), left);
    EXPECT_EQ(read_file("F.TXT.rec.1"), c.changed ? first_part : file);
    EXPECT_EQ(file_names(), (std::vector<std::string>{"F.TXT", "F.TXT.rec.1"}));
    std::remove("F.TXT.rec.1");
  }
}

// Files whose size says nothing of what they hold are read as they are.
TEST_F(FilesTest, AProcFileIsNoChangedInput) {
  ASSERT_EQ(begin({"-r", "/proc/self/status"}), 1);
  EXPECT_EQ(files::files_state.input_changed, 0);
  EXPECT_EQ(edit_fixture::line_string(1).substr(0, 5), "Name:");
}

}  // namespace
