// Find across the file: a file several times the size of a small store.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "editor/files/reader.h"
#include "editor/files/writer.h"
#include "tests/unit/file_bytes.h"
#include "tests/unit/search/search_fixture.h"

using namespace search_fixture;

namespace {

namespace fs = std::filesystem;

// A store of 8000 bytes holds a little over a hundred of these lines at a
// time, so 400 of them make several buffers' worth.
constexpr uint16_t small_store = 8000;
constexpr int file_lines = 400;

std::string numbered_line(int i) {
  char text[64];
  std::snprintf(text, sizeof text, "line %03d of the long file, some padding", i);
  return text;
}

std::string file_text(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += numbered_line(i) + "\r\n";
  return text;
}

class FindAcross : public ::testing::Test {
 protected:
  fs::path dir;
  fs::path work;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("neb_find_across_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path input = dir / "BIG.TXT";
    work = dir / "BIG.$$1";
    file_bytes::write_file(input.string(), file_text(1, file_lines));

    start_with({}, small_store);
    std::snprintf(files::orig_name, sizeof files::orig_name, "%s", input.c_str());
    std::snprintf(files::in_name, sizeof files::in_name, "%s", input.c_str());
    std::snprintf(files::work_name, sizeof files::work_name, "%s", work.c_str());
    files::in_file = platform::dos_open(files::in_name);
    files::out_file = platform::dos_create(files::work_name);
    ASSERT_NE(files::in_file, nullptr);
    ASSERT_NE(files::out_file, nullptr);
    ASSERT_EQ(files::fill_buffer(), 1);
    screen::redraw_window();
  }

  void TearDown() override {
    if (files::in_file) (void)platform::dos_close(files::in_file);
    if (files::out_file) (void)platform::dos_close(files::out_file);
    files::in_file = files::out_file = nullptr;
    fs::remove_all(dir);
  }

  std::string work_file() {
    (void)platform::dos_close(files::out_file);
    files::out_file = nullptr;
    return file_bytes::read_file(work.string());
  }
};

int across_typed(const std::string& keys, int16_t n = 1) {
  platform::push_keys(keys);
  int r = search::find_across(n, 1);
  platform::clear_pushed_keys();
  return r;
}

TEST_F(FindAcross, FindsTextInTheThirdPartOfTheFile) {
  int per_buffer = buffer::next_line_slot - 1;
  ASSERT_LT(2 * per_buffer, 300);
  ASSERT_GE(3 * per_buffer, 300);

  EXPECT_EQ(across_typed("line 300\x1b"), 1);
  EXPECT_EQ(line_string(buffer::cur_line), numbered_line(300));
  EXPECT_EQ(cursor_pos(), 9);
  EXPECT_EQ(found(), "line 300");
  EXPECT_EQ(buffer::last_chars, 8);
  // Two buffers went out before the one that holds the match.
  EXPECT_EQ(line_string(1), numbered_line(2 * per_buffer + 1));
  EXPECT_EQ(screen_row(config::cur_line_row), numbered_line(300));
  EXPECT_EQ(work_file(), file_text(1, 2 * per_buffer));
}

TEST_F(FindAcross, FailsAtTheEndOfTheFileWithEverythingWrittenOut) {
  EXPECT_EQ(across_typed("no such text\x1b"), 0);
  EXPECT_EQ(message_row(), "Search fails");
  EXPECT_EQ(buffer::next_line_slot, 1);
  EXPECT_EQ(buffer::cur_line, 0);
  EXPECT_EQ(found(), "");
  EXPECT_EQ(work_file(), file_text(1, file_lines));
}

TEST_F(FindAcross, NegativeCountFailsAtOnce) {
  put_cursor(3, 2);
  int16_t lines = buffer::next_line_slot;
  EXPECT_EQ(search::find_across(-1, 1), 0);
  EXPECT_EQ(message_row(), "Search fails");
  EXPECT_EQ(buffer::next_line_slot, lines);
  EXPECT_EQ(buffer::cur_line, 3);
  EXPECT_EQ(cursor_pos(), 2);
  EXPECT_EQ(work_file(), "");
}

TEST_F(FindAcross, AMatchInTheBufferWritesNothing) {
  EXPECT_EQ(across_typed("line 005\x1b"), 1);
  EXPECT_EQ(buffer::cur_line, 5);
  EXPECT_EQ(line_string(1), numbered_line(1));
  EXPECT_EQ(work_file(), "");
}

}  // namespace
