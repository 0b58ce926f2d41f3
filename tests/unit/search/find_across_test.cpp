// Find across the file: a file several times the size of a small store.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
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
    open_edit("neb_find_across_", "BIG", file_text(1, file_lines), small_store);
  }

  // An edit of `text` as the file NAME.TXT in a folder of its own, with
  // its first part read and shown.
  void open_edit(const std::string& folder, const std::string& name, const std::string& text,
                 uint16_t store) {
    dir = fs::temp_directory_path() / (folder + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path input = dir / (name + ".TXT");
    work = dir / (name + ".$$1");
    file_bytes::write_file(input.string(), text);
    start_with({}, store);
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

// Parts that end at known lines: the lines are so short that a part ends
// when the line slots run short, with 3424 lines in the buffer (76 slots
// must stay free), whatever room is left.  The first part is lines 1 to
// 3424; a search that keeps k lines of it for the next part reads lines
// 3425 - k to 6848 - k next.
constexpr uint16_t roomy_store = 60000;
constexpr int part_lines = 3424;
constexpr int short_file_lines = 8000;

std::string short_line(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-xx", i);
  return text;
}

std::string short_text(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += short_line(i) + "\r\n";
  return text;
}

// The pattern that runs from the start of line `first` over `ends` line
// ends to the number at the start of line first + ends (a line end as CR,
// as it is typed and as found_text holds it).
std::string spanning_pattern(int first, int ends) {
  std::string pattern;
  for (int i = first; i < first + ends; ++i) pattern += short_line(i) + "\r";
  return pattern + short_line(first + ends).substr(0, 4);
}

// "" when the texts are equal, else where they first differ: the texts are
// too long to be shown whole.
std::string difference(const std::string& got, const std::string& want) {
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  if (at == got.size() && at == want.size()) return "";
  return "differ at byte " + std::to_string(at) + " of " + std::to_string(got.size()) + " (wanted " +
         std::to_string(want.size()) + "): \"" + got.substr(at, 20) + "\" for \"" + want.substr(at, 20) + "\"";
}

class FindAcrossParts : public FindAcross {
 protected:
  void SetUp() override {}

  // An edit of the short-line file, its first part read.
  void open_short_file() {
    open_edit("neb_find_parts_", "SHORT", short_text(1, short_file_lines), roomy_store);
    ASSERT_EQ(buffer::next_line_slot - 1, part_lines);
  }

  // The work file followed by the buffer, line by line, must be the file
  // from its start: nothing lost, nothing twice.
  void expect_output_and_buffer_are_the_file_so_far() {
    if (buffer::next_line_slot == 1) {
      ADD_FAILURE() << "the buffer is empty";
      return;
    }
    int first = std::atoi(line_string(1).substr(0, 4).c_str());
    int lines = buffer::next_line_slot - 1;
    std::string buffer_text;
    for (int16_t i = 1; i <= lines; ++i) buffer_text += line_string(i) + "\r\n";
    EXPECT_EQ(difference(buffer_text, short_text(first, first + lines - 1)), "");
    EXPECT_EQ(difference(work_file(), short_text(1, first - 1)), "");
  }
};

TEST_F(FindAcrossParts, PatternsOverLineEndsAreFoundAroundEachPartBoundary) {
  struct spanning_case {
    int ends;   // line ends in the pattern
    int first;  // the line its match begins on
  };
  std::vector<spanning_case> cases;
  for (int ends = 1; ends <= 2; ++ends) {
    const int boundaries[] = {part_lines, 2 * part_lines - ends};
    for (int boundary : boundaries)
      for (int first = boundary - 3; first <= boundary + 2; ++first) cases.push_back({ends, first});
  }
  for (const spanning_case& c : cases) {
    SCOPED_TRACE("pattern of " + std::to_string(c.ends) + " line ends from line " + std::to_string(c.first));
    open_short_file();
    const std::string pattern = spanning_pattern(c.first, c.ends);
    EXPECT_EQ(across_typed(pattern + "\x1b"), 1);
    EXPECT_EQ(line_string(buffer::cur_line), short_line(c.first + c.ends));
    EXPECT_EQ(cursor_pos(), 5);
    EXPECT_EQ(found(), pattern);
    EXPECT_EQ(buffer::last_chars, int16_t(pattern.size()));
    EXPECT_EQ(store_problem(), "");
    expect_output_and_buffer_are_the_file_so_far();
    TearDown();
  }
}

TEST_F(FindAcrossParts, APatternNotInTheFileFailsWithTheWholeFileWrittenOut) {
  const std::string absent[] = {
      short_line(part_lines) + "\r" + short_line(part_lines + 2).substr(0, 4),
      short_line(part_lines - 1) + "\r" + short_line(part_lines) + "\r" + short_line(part_lines),
      short_line(short_file_lines) + "\r" + short_line(1).substr(0, 4),
  };
  for (const std::string& pattern : absent) {
    SCOPED_TRACE(pattern);
    open_short_file();
    EXPECT_EQ(across_typed(pattern + "\x1b"), 0);
    EXPECT_EQ(message_row(), "Search fails");
    EXPECT_EQ(buffer::next_line_slot, 1);
    EXPECT_EQ(difference(work_file(), short_text(1, short_file_lines)), "");
    TearDown();
  }
}

// The search begins at the cursor: in the lines kept for the next part, a
// match that begins before it is not taken.
TEST_F(FindAcrossParts, TheLinesKeptAreSearchedFromTheCursorOn) {
  struct cursor_case {
    int column;
    std::string pattern;
    int found;  // 1 when found just past the number of the first line of the next part
  } cases[] = {
      {5, "-xx\r" + short_line(part_lines + 1).substr(0, 4), 1},
      {6, "-xx\r" + short_line(part_lines + 1).substr(0, 4), 0},
      {1, short_line(part_lines) + "\r" + short_line(part_lines + 1).substr(0, 4), 1},
      {2, short_line(part_lines) + "\r" + short_line(part_lines + 1).substr(0, 4), 0},
  };
  for (const cursor_case& c : cases) {
    SCOPED_TRACE(c.pattern + " from column " + std::to_string(c.column));
    open_short_file();
    put_cursor(part_lines, c.column);
    EXPECT_EQ(across_typed(c.pattern + "\x1b"), c.found);
    if (c.found) {
      EXPECT_EQ(line_string(buffer::cur_line), short_line(part_lines + 1));
      EXPECT_EQ(cursor_pos(), 5);
      expect_output_and_buffer_are_the_file_so_far();
    } else {
      EXPECT_EQ(message_row(), "Search fails");
      EXPECT_EQ(difference(work_file(), short_text(1, short_file_lines)), "");
    }
    TearDown();
  }
}

// Read-only, the parts are dropped rather than written, and a match over a
// boundary is still found.
TEST_F(FindAcrossParts, ReadOnlyAMatchOverAPartBoundaryIsFoundWithNothingWritten) {
  open_short_file();
  files::read_only = 1;
  const std::string pattern = spanning_pattern(part_lines - 1, 2);
  EXPECT_EQ(across_typed(pattern + "\x1b"), 1);
  EXPECT_EQ(line_string(buffer::cur_line), short_line(part_lines + 1));
  EXPECT_EQ(cursor_pos(), 5);
  EXPECT_EQ(line_string(1), short_line(part_lines - 1));
  EXPECT_EQ(store_problem(), "");
  EXPECT_EQ(work_file(), "");
}

// Lines edited before the search lie out of their order in the store; the
// ones kept for the next part keep their text and their order.
TEST_F(FindAcrossParts, EditedLinesKeptForTheNextPartKeepTheirText) {
  open_short_file();
  put_cursor(part_lines, 8);
  ASSERT_EQ(buffer::insert_char('B'), 1);
  put_cursor(part_lines - 1, 8);
  ASSERT_EQ(buffer::insert_char('A'), 1);
  ASSERT_LT(buffer::line_index[part_lines], buffer::line_index[part_lines - 1]) << "not out of order";
  put_cursor(1, 1);
  const std::string pattern =
      short_line(part_lines - 1) + "A\r" + short_line(part_lines) + "B\r" + short_line(part_lines + 1).substr(0, 4);
  EXPECT_EQ(across_typed(pattern + "\x1b"), 1);
  EXPECT_EQ(line_string(buffer::cur_line), short_line(part_lines + 1));
  EXPECT_EQ(line_string(1), short_line(part_lines - 1) + "A");
  EXPECT_EQ(line_string(2), short_line(part_lines) + "B");
  EXPECT_EQ(line_string(3), short_line(part_lines + 1));
  EXPECT_EQ(store_problem(), "");
  EXPECT_EQ(difference(work_file(), short_text(1, part_lines - 2)), "");
}

}  // namespace
