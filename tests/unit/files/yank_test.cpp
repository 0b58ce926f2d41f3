// Yank a file into the save buffer and write the save buffer out: line
// counting, CR handling, the ^Z end, the half-store limit, the messages.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "editor/buffer/save.h"
#include "editor/files/yank.h"
#include "tests/unit/buffer/edit_fixture.h"
#include "tests/unit/file_bytes.h"

using namespace edit_fixture;
using lines_t = std::vector<std::string>;

namespace {

class Yank : public ::testing::Test {
 protected:
  std::string dir;

  void SetUp() override {
    char name[] = "/tmp/neb_yank_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    start_with({"one", "two"});
    // A prompt the test did not expect ends the process instead of waiting.
    platform::set_keyboard_fd(open("/dev/null", O_RDONLY), 0);
  }
  void TearDown() override {
    platform::clear_pushed_keys();
    platform::clear_faults();
    std::string command = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string path(const char* name) { return dir + "/" + name; }

  void write_file(const char* name, const std::string& bytes) {
    file_bytes::write_file(path(name), bytes);
  }
  std::string read_file(const char* name) { return file_bytes::read_file(path(name)); }
  int yank(const char* name) {
    platform::push_keys(path(name) + "\r");
    return files::yank_or_write(1);
  }
  int write_out(const char* name) {
    platform::push_keys(path(name) + "\r");
    return files::yank_or_write(-1);
  }
};

// The save buffer's bytes from its top down, as the yank stored them.
std::string save_buffer_bytes() {
  std::string bytes;
  for (int p = buffer::buffer_state.store_size; p > buffer::buffer_state.save_bottom; p--) bytes += char(buffer::buffer_state.text_store[p]);
  return bytes;
}

struct yank_case {
  const char* name;
  std::string file;
  int16_t ctrlz_eof;
  int16_t saved_lines;
  std::string stored;
  std::string written;  // the save buffer written out again
};

class YankCases : public Yank, public ::testing::WithParamInterface<yank_case> {};

TEST_P(YankCases, CountsLinesByTheirCarriageReturns) {
  const yank_case& c = GetParam();
  config::cfg_ctrlz_eof = c.ctrlz_eof;
  write_file("in.txt", c.file);
  buffer::set_last_lines(4);
  EXPECT_EQ(yank("in.txt"), 1);
  EXPECT_EQ(buffer::buffer_state.saved_lines, c.saved_lines);
  EXPECT_EQ(save_buffer_bytes(), c.stored);
  EXPECT_EQ(buffer::buffer_state.last_lines, 0);
  EXPECT_EQ(buffer_lines(), (lines_t{"one", "two"}));
  EXPECT_EQ(store_problem(), "");
  if (c.stored.empty()) return;
  EXPECT_EQ(write_out("out.txt"), 1);
  EXPECT_EQ(read_file("out.txt"), c.written);
  EXPECT_EQ(save_buffer_bytes(), c.stored);  // writing leaves it as it was
}

const yank_case yank_cases[] = {
    {"cr_lf_lines", "ab\r\ncd\r\n", 0, 2, std::string("ab\0cd\0", 6), "ab\r\ncd\r\n"},
    {"last_line_without_cr_is_not_kept", "ab\r\ncd", 0, 1, std::string("ab\0", 3), "ab\r\n"},
    {"single_line_without_cr", "ab", 0, 0, "", ""},
    {"cr_swallows_the_next_byte", "ab\rXcd\r\n", 0, 2, std::string("ab\0cd\0", 6), "ab\r\ncd\r\n"},
    {"cr_at_the_end", "ab\r", 0, 1, std::string("ab\0", 3), "ab\r\n"},
    {"ctrl_z_ends_with_the_option", "ab\r\n\x1a" "cd\r\n", 1, 1, std::string("ab\0", 3),
     "ab\r\n\x1a"},
    {"ctrl_z_after_a_lone_cr_ends_too", "ab\r\x1a" "cd\r\n", 1, 1, std::string("ab\0", 3),
     "ab\r\n\x1a"},
    {"ctrl_z_is_text_without_the_option", "ab\r\n\x1a" "cd\r\n", 0, 2,
     std::string("ab\0\x1a" "cd\0", 7), "ab\r\n\x1a" "cd\r\n"},
    {"store_bytes_are_left_out", std::string("a\xf6" "b\xf2\0c\r\n", 8), 0, 1,
     std::string("abc\0", 4), "abc\r\n"},
    {"empty_file", "", 0, 0, "", ""},
    // A file whose first line end is an LF is split at its LFs; the edit
    // writes the lines with its own line ends.
    {"lf_lines", "ab\ncd\n", 0, 2, std::string("ab\0cd\0", 6), "ab\r\ncd\r\n"},
    {"cr_is_text_after_a_first_lf", "ab\ncd\r\nef\n", 0, 3, std::string("ab\0cd\r\0ef\0", 10),
     "ab\r\ncd\r\r\nef\r\n"},
    {"lf_is_text_after_a_first_cr", "ab\r\ncd\nef\r\n", 0, 2, std::string("ab\0cd\nef\0", 9),
     "ab\r\ncd\nef\r\n"},
    {"last_line_without_lf_is_not_kept", "ab\ncd", 0, 1, std::string("ab\0", 3), "ab\r\n"},
    {"ctrl_z_ends_lf_text_with_the_option", "ab\n\x1a" "cd\n", 1, 1, std::string("ab\0", 3), "ab\r\n\x1a"},
    // The first LF decides: a bare CR before it is a character of its line.
    {"bare_cr_before_the_first_lf_is_text", "x\ry\nab\n", 0, 2, std::string("x\ry\0ab\0", 7),
     "x\ry\r\nab\r\n"},
    {"cr_lf_after_a_bare_cr_keeps_dos_rules", "a\rb\r\nc\r\n", 0, 3, std::string("a\0\0c\0", 5),
     "a\r\n\r\nc\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, YankCases, ::testing::ValuesIn(yank_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Yank, ThenGetPutsTheFileIntoTheText) {
  write_file("in.txt", "x1\r\nx2\r\n");
  ASSERT_EQ(yank("in.txt"), 1);
  put_cursor(2, 1);
  EXPECT_EQ(buffer::get_save_buffer(), 1);
  EXPECT_EQ(buffer_lines(), (lines_t{"one", "x1", "x2", "two"}));
  EXPECT_EQ(store_problem(), "");
}

// A yank after a save replaces the saved lines, and an append after the
// yank continues from the file's last whole line.
TEST_F(Yank, ReplacesTheSaveBufferAndAppendFollows) {
  start_with({std::string(60, 's'), std::string(60, 't'), "three"});
  ASSERT_EQ(buffer::save_lines(2, buffer::save_mode::replace), 1);
  write_file("in.txt", "x1\r\nx2");
  ASSERT_EQ(yank("in.txt"), 1);
  EXPECT_EQ(store_problem(), "");
  buffer::set_prev_command(shell::cmd_yank_file);
  ASSERT_EQ(buffer::save_lines(1, buffer::save_mode::append), 1);
  EXPECT_EQ(buffer::buffer_state.saved_lines, 2);
  put_cursor(1, 1);
  ASSERT_EQ(buffer::get_save_buffer(), 1);
  EXPECT_EQ(buffer_lines(), (lines_t{"x1", "three", std::string(60, 's'), std::string(60, 't'), "three"}));
  EXPECT_EQ(store_problem(), "");
}

TEST_F(Yank, IntoAnEmptyBufferThenGet) {
  start_editor();
  platform::set_keyboard_fd(open("/dev/null", O_RDONLY), 0);
  write_file("in.txt", "x1\r\nx2\r\n");
  ASSERT_EQ(yank("in.txt"), 1);
  EXPECT_EQ(store_problem(), "");
  EXPECT_EQ(buffer::get_save_buffer(), 1);
  EXPECT_EQ(buffer_lines(), (lines_t{"x1", "x2"}));
  EXPECT_EQ(store_problem(), "");
}

TEST_F(Yank, SavedLinesWrittenOut) {
  ASSERT_EQ(buffer::save_lines(2, buffer::save_mode::replace), 1);
  EXPECT_EQ(write_out("out.txt"), 1);
  EXPECT_EQ(read_file("out.txt"), "one\r\ntwo\r\n");
}

TEST_F(Yank, MissingFileKeepsTheSaveBuffer) {
  ASSERT_EQ(buffer::save_lines(1, buffer::save_mode::replace), 1);
  std::string before = save_buffer_bytes();
  EXPECT_EQ(yank("missing.txt"), 0);
  EXPECT_NE(message_row().find("Unable to open yank file"), std::string::npos);
  EXPECT_EQ(save_buffer_bytes(), before);
  EXPECT_EQ(buffer::buffer_state.saved_lines, 1);
  EXPECT_EQ(screen_row(1), "one");  // the window is back
}

TEST_F(Yank, EmptyReplyOpensNothing) {
  platform::push_keys("\r");
  EXPECT_EQ(files::yank_or_write(0), 0);
  EXPECT_NE(message_row().find("Unable to open yank file"), std::string::npos);
  platform::push_keys("\r");
  ASSERT_EQ(buffer::save_lines(1, buffer::save_mode::replace), 1);
  EXPECT_EQ(files::yank_or_write(-1), 0);
  EXPECT_NE(message_row().find("Unable to open external file"), std::string::npos);
}

// A FIFO (no writer: an open for reading would wait for one) and a device
// are neither read nor written: each is refused at once with the reason,
// the save buffer is kept, and the special file is still what it was.
TEST_F(Yank, SpecialFilesAreRefusedWithTheReason) {
  // An open that waits for the FIFO's writer ends the test (SIGALRM).
  alarm(20);
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/null", path("null").c_str()), 0);
  ASSERT_EQ(buffer::save_lines(1, buffer::save_mode::replace), 1);
  const std::string before = save_buffer_bytes();
  for (const char* name : {"pipe", "null"}) {
    EXPECT_EQ(yank(name), 0) << name;
    EXPECT_EQ(message_row(), " Unable to open yank file: not a regular file") << name;
    EXPECT_EQ(save_buffer_bytes(), before) << name;
    EXPECT_EQ(write_out(name), 0) << name;
    EXPECT_EQ(message_row(), " Unable to open external file: not a regular file") << name;
  }
  struct stat info;
  ASSERT_EQ(stat(path("pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(lstat(path("null").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  alarm(0);
}

TEST_F(Yank, WriteWithAnEmptySaveBufferAsksNothing) {
  EXPECT_EQ(files::yank_or_write(-1), 1);
  EXPECT_NE(message_row().find("Save buffer empty!"), std::string::npos);
}

TEST_F(Yank, WriteFailures) {
  ASSERT_EQ(buffer::save_lines(1, buffer::save_mode::replace), 1);
  platform::push_keys(dir + "/no/such/dir.txt\r");
  EXPECT_EQ(files::yank_or_write(-1), 0);
  EXPECT_NE(message_row().find("Unable to open external file"), std::string::npos);
  platform::fail_nth_write(1);
  EXPECT_EQ(write_out("out.txt"), 0);
  EXPECT_NE(message_row().find("Unable to write external file"), std::string::npos);
}

// A file larger than half the store: the yank stops in time, says so, and
// keeps what it read; the text is not touched.
TEST_F(Yank, LargeFileIsOnlyPartlyRead) {
  start_with({"one", "two"}, 8000);
  std::string file;
  for (int i = 0; i < 600; i++) file += "0123456789\r\n";
  write_file("big.txt", file);
  EXPECT_EQ(yank("big.txt"), 1);
  EXPECT_NE(message_row().find("File only partly read"), std::string::npos);
  // Down to 300 bytes below the middle: 4300 bytes hold 390 lines of 10
  // characters and their end bytes; the piece of the 391st is not kept.
  EXPECT_EQ(buffer::buffer_state.saved_lines, 390);
  EXPECT_GE(buffer::buffer_state.save_bottom, 8000 / 2 - 300);
  EXPECT_EQ(buffer_lines(), (lines_t{"one", "two"}));
  EXPECT_EQ(store_problem(), "");
}

// With more text than half the store, the save buffer stops 300 bytes
// above the text instead of running into it.
TEST_F(Yank, LargeFileStopsAboveALargeText) {
  lines_t text(50, std::string(98, 't'));
  start_with(text, 8000);
  ASSERT_GT(buffer::buffer_state.free_start, 8000 / 2);
  std::string file;
  for (int i = 0; i < 600; i++) file += "0123456789\r\n";
  write_file("big.txt", file);
  EXPECT_EQ(yank("big.txt"), 1);
  EXPECT_NE(message_row().find("File only partly read"), std::string::npos);
  EXPECT_GE(buffer::buffer_state.save_bottom, buffer::buffer_state.free_start + 300);
  EXPECT_EQ(buffer_lines(), text);
  EXPECT_EQ(store_problem(), "");
}

// A store whose text leaves less than 300 bytes takes nothing of the file.
TEST_F(Yank, FullStoreTakesNothing) {
  lines_t text(11, std::string(98, 't'));
  start_with(text, 1200);
  write_file("in.txt", "x1\r\nx2\r\n");
  EXPECT_EQ(yank("in.txt"), 1);
  EXPECT_NE(message_row().find("File only partly read"), std::string::npos);
  EXPECT_EQ(buffer::buffer_state.saved_lines, 0);
  EXPECT_EQ(buffer::buffer_state.save_bottom, buffer::buffer_state.store_size);
  EXPECT_EQ(buffer_lines(), text);
  EXPECT_EQ(store_problem(), "");
}

}  // namespace
