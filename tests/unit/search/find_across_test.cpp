// Find across the file: a file several times the size of a small store.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "editor/files/reader.h"
#include "editor/files/writer.h"
#include "editor/search/matcher.h"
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
    files::set_starting_name(input.c_str());
    files::set_input_name(input.c_str());
    files::set_work_name(work.c_str());
    files::set_input_file(platform::dos_open(files::files_state.in_name));
    files::set_work_file(platform::dos_create(files::files_state.work_name));
    ASSERT_NE(files::files_state.in_file, nullptr);
    ASSERT_NE(files::files_state.out_file, nullptr);
    ASSERT_EQ(files::fill_buffer(), 1);
    screen::redraw_window();
  }

  void TearDown() override {
    if (files::files_state.in_file) (void)platform::dos_close(files::files_state.in_file);
    if (files::files_state.out_file) (void)platform::dos_close(files::files_state.out_file);
    files::set_input_file(nullptr);
    files::set_work_file(nullptr);
    fs::remove_all(dir);
  }

  std::string work_file() {
    (void)platform::dos_close(files::files_state.out_file);
    files::set_work_file(nullptr);
    return file_bytes::read_file(work.string());
  }
};

int across_typed(const std::string& keys, int16_t n = 1) {
  platform::push_keys(keys);
  int r = search::find_across(n, search::pattern::new_one);
  platform::clear_pushed_keys();
  return r;
}

TEST_F(FindAcross, FindsTextInTheThirdPartOfTheFile) {
  int per_buffer = buffer::buffer_state.next_line_slot - 1;
  ASSERT_LT(2 * per_buffer, 300);
  ASSERT_GE(3 * per_buffer, 300);

  EXPECT_EQ(across_typed("line 300\x1b"), 1);
  EXPECT_EQ(line_string(buffer::buffer_state.cur_line), numbered_line(300));
  EXPECT_EQ(cursor_pos(), 9);
  EXPECT_EQ(found(), "line 300");
  EXPECT_EQ(buffer::buffer_state.last_chars, 8);
  // Two buffers went out before the one that holds the match.
  EXPECT_EQ(line_string(1), numbered_line(2 * per_buffer + 1));
  EXPECT_EQ(screen_row(screen::cur_line_row()), numbered_line(300));
  EXPECT_EQ(work_file(), file_text(1, 2 * per_buffer));
}

TEST_F(FindAcross, FailsAtTheEndOfTheFileWithEverythingWrittenOut) {
  EXPECT_EQ(across_typed("no such text\x1b"), 0);
  EXPECT_EQ(message_row(), "Search fails");
  EXPECT_EQ(buffer::buffer_state.next_line_slot, 1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 0);
  EXPECT_EQ(found(), "");
  EXPECT_EQ(work_file(), file_text(1, file_lines));
}

TEST_F(FindAcross, NegativeCountFailsAtOnce) {
  put_cursor(3, 2);
  int16_t lines = buffer::buffer_state.next_line_slot;
  EXPECT_EQ(search::find_across(-1, search::pattern::new_one), 0);
  EXPECT_EQ(message_row(), "Search fails");
  EXPECT_EQ(buffer::buffer_state.next_line_slot, lines);
  EXPECT_EQ(buffer::buffer_state.cur_line, 3);
  EXPECT_EQ(cursor_pos(), 2);
  EXPECT_EQ(work_file(), "");
}

TEST_F(FindAcross, AMatchInTheBufferWritesNothing) {
  EXPECT_EQ(across_typed("line 005\x1b"), 1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 5);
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
    ASSERT_EQ(buffer::buffer_state.next_line_slot - 1, part_lines);
  }

  // The work file followed by the buffer, line by line, must be the file
  // from its start: nothing lost, nothing twice.
  void expect_output_and_buffer_are_the_file_so_far() {
    if (buffer::buffer_state.next_line_slot == 1) {
      ADD_FAILURE() << "the buffer is empty";
      return;
    }
    int first = std::atoi(line_string(1).substr(0, 4).c_str());
    int lines = buffer::buffer_state.next_line_slot - 1;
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
    EXPECT_EQ(line_string(buffer::buffer_state.cur_line), short_line(c.first + c.ends));
    EXPECT_EQ(cursor_pos(), 5);
    EXPECT_EQ(found(), pattern);
    EXPECT_EQ(buffer::buffer_state.last_chars, int16_t(pattern.size()));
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
    EXPECT_EQ(buffer::buffer_state.next_line_slot, 1);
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
      EXPECT_EQ(line_string(buffer::buffer_state.cur_line), short_line(part_lines + 1));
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
  files::set_read_only(true);
  const std::string pattern = spanning_pattern(part_lines - 1, 2);
  EXPECT_EQ(across_typed(pattern + "\x1b"), 1);
  EXPECT_EQ(line_string(buffer::buffer_state.cur_line), short_line(part_lines + 1));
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
  ASSERT_LT(buffer::buffer_state.line_index[part_lines], buffer::buffer_state.line_index[part_lines - 1]) << "not out of order";
  put_cursor(1, 1);
  const std::string pattern =
      short_line(part_lines - 1) + "A\r" + short_line(part_lines) + "B\r" + short_line(part_lines + 1).substr(0, 4);
  EXPECT_EQ(across_typed(pattern + "\x1b"), 1);
  EXPECT_EQ(line_string(buffer::buffer_state.cur_line), short_line(part_lines + 1));
  EXPECT_EQ(line_string(1), short_line(part_lines - 1) + "A");
  EXPECT_EQ(line_string(2), short_line(part_lines) + "B");
  EXPECT_EQ(line_string(3), short_line(part_lines + 1));
  EXPECT_EQ(store_problem(), "");
  EXPECT_EQ(difference(work_file(), short_text(1, part_lines - 2)), "");
}

}  // namespace

namespace {

// ---- Parts searched in the read-ahead ------------------------------------

// What a find across the file leaves: its result, where the cursor is,
// what the buffer begins with, what was matched.
struct find_result {
  int result;
  int32_t input_line;
  int16_t line;
  int column;
  std::string first_line;
  int16_t last_chars;
  std::string found;
  std::string message;
  int16_t left_column = screen::left_column();
  std::string screen;  // every row
  bool operator==(const find_result&) const = default;
};

std::string show(const find_result& r) {
  return "result " + std::to_string(r.result) + ", input line " + std::to_string(r.input_line) + ", line " +
         std::to_string(r.line) + " column " + std::to_string(r.column) + ", line 1 \"" + r.first_line +
         "\", last " + std::to_string(r.last_chars) + ", found \"" + r.found + "\", message \"" + r.message + "\", left column " +
         std::to_string(r.left_column) + ", screen:\n" + r.screen;
}

find_result result_of(int found_it) {
  find_result r{found_it, files::files_state.input_line_number, buffer::buffer_state.cur_line, 0, "", buffer::buffer_state.last_chars, found(), message_row(),
                screen::left_column(), ""};
  for (int row = 1; row <= config::cfg_screen_lines; ++row) r.screen += screen_row(row) + "\n";
  if (buffer::buffer_state.next_line_slot > 1) r.first_line = line_string(1);
  if (found_it) r.column = cursor_pos();
  return r;
}

class FindAhead : public FindAcross {
 protected:
  int32_t total_sent = 0;  // parts sent from the read-ahead by expect_same_both_ways
  int tty = 0;             // 1: the edits run in tty mode, each message a teletype line
  int read_only_runs = 0;  // 1: the edits are read-only
  void SetUp() override {}
  void TearDown() override {
    FindAcross::TearDown();
    search::search_parts(search::parts_searched::in_read_ahead);
  }

  // The pattern as the find holds it: a line end as 0.
  static void set_pattern(const std::string& p) {
    search::set_pattern(reinterpret_cast<const uint8_t*>(p.data()), int16_t(p.size()));
  }

  // Up to `finds` finds across the file one after the other in an edit of
  // text, every part read into the buffer (every_part 1) or not; what each
  // left, and the work file at the end.
  std::vector<find_result> run(const std::string& text, uint16_t store, const std::string& pattern, int exact,
                               int every_part, int finds, std::string& output, int32_t& sent) {
    open_edit("neb_find_ahead_", "T", text, store);
    if (tty) {
      platform::reset_screen();
      screen::set_tty_mode(1);
    }
    files::set_read_only(read_only_runs);
    config::cfg_wild_cards = 1;
    std::snprintf(config::cfg_user_wild_set, sizeof config::cfg_user_wild_set, "%s", "b1.");
    search::set_exact_case(exact);
    search::search_parts(every_part ? search::parts_searched::in_buffer : search::parts_searched::in_read_ahead);
    set_pattern(pattern);
    std::vector<find_result> results;
    sent = 0;
    for (int i = 0; i < finds; ++i) {
      const int found_it = search::find_across(1, search::pattern::same);
      sent += search::parts_sent_ahead();
      results.push_back(result_of(found_it));
      if (!found_it) break;
    }
    output = work_file();
    screen::set_tty_mode(0);
    TearDown();
    return results;
  }

  // The same finds both ways must leave the same: the read-ahead way must
  // have been taken (sent > 0) where want_sent says so.
  void expect_same_both_ways(const std::string& text, uint16_t store, const std::string& pattern, int exact,
                             int finds, int want_sent) {
    std::string out_read, out_ahead;
    int32_t sent_read = 0, sent_ahead = 0;
    const std::vector<find_result> read_in = run(text, store, pattern, exact, 1, finds, out_read, sent_read);
    const std::vector<find_result> ahead = run(text, store, pattern, exact, 0, finds, out_ahead, sent_ahead);
    EXPECT_EQ(sent_read, 0);
    if (want_sent) {
      EXPECT_GT(sent_ahead, 0) << "no part was searched in the read-ahead";
    }
    total_sent += sent_ahead;
    ASSERT_EQ(read_in.size(), ahead.size());
    for (size_t i = 0; i < read_in.size(); ++i)
      EXPECT_EQ(read_in[i], ahead[i]) << "find " << i << ": read in: " << show(read_in[i])
                                      << "\n in the read-ahead: " << show(ahead[i]);
    EXPECT_EQ(difference(out_ahead, out_read), "");
  }
};

// The table of matches around the boundaries of the parts, and the
// patterns absent from the file, both ways: the parts without a match are
// sent from the read-ahead, and the buffer, the cursor and the output end
// as when every part is read in.
TEST_F(FindAhead, MatchesAroundPartBoundariesAreTheSameBothWays) {
  const int lines = 20000;
  const std::string text = short_text(1, lines);
  std::vector<std::string> patterns;
  for (int ends = 0; ends <= 2; ++ends) {
    const int boundaries[] = {3 * part_lines - 2 * ends, 4 * part_lines - 3 * ends};
    for (int boundary : boundaries)
      for (int first = boundary - 3; first <= boundary + 2; ++first) {
        std::string p = spanning_pattern(first, ends);
        for (char& c : p)
          if (c == '\r') c = 0;
        patterns.push_back(p);
      }
  }
  patterns.push_back(std::string(short_line(3 * part_lines)) + '\0' + short_line(3 * part_lines + 2).substr(0, 4));
  patterns.push_back(short_line(lines) + '\0');  // the line end at the end of the last line
  patterns.push_back("xx-");
  for (const std::string& p : patterns) {
    SCOPED_TRACE("pattern \"" + p + "\"");
    expect_same_both_ways(text, roomy_store, p, 0, 2, 1);
  }
}

// In tty mode every message is a teletype line of its own: a part sent from
// the read-ahead shows the same lines as one read in, searched and written,
// read-only too.
TEST_F(FindAhead, InTtyModeThePartsShowTheSameLinesBothWays) {
  tty = 1;
  const std::string text = short_text(1, 20000);
  const std::string patterns[] = {short_line(3 * part_lines + 5), short_line(20000) + '\0',
                                  std::string(short_line(2 * part_lines)) + '\0' + short_line(2 * part_lines + 1),
                                  "xx-"};
  for (const std::string& p : patterns) {
    SCOPED_TRACE("pattern \"" + p + "\"");
    expect_same_both_ways(text, roomy_store, p, 0, 2, 1);
  }
  // Read-only.
  std::string out_read, out_ahead;
  int32_t sent_read = 0, sent_ahead = 0;
  read_only_runs = 1;
  const auto read_in = run(text, roomy_store, short_line(4 * part_lines), 0, 1, 1, out_read, sent_read);
  const auto ahead = run(text, roomy_store, short_line(4 * part_lines), 0, 0, 1, out_ahead, sent_ahead);
  read_only_runs = 0;
  EXPECT_GT(sent_ahead, 0);
  ASSERT_EQ(read_in.size(), ahead.size());
  EXPECT_EQ(read_in[0], ahead[0]) << show(read_in[0]) << "\n" << show(ahead[0]);
  EXPECT_EQ(out_ahead, "");
}

// A file of many parts none of which holds the pattern: every part is sent
// from the read-ahead, the search fails with everything written out, and
// nothing is said of the parts on the way.
TEST_F(FindAhead, AFileWhosePartsAllLackTheMatchIsSentWhole) {
  for (const std::string& text : {file_text(1, 4000), [] {
         std::string lf = file_text(1, 4000), out;
         for (char c : lf)
           if (c != '\r') out += c;
         return out;
       }()}) {
    std::string output;
    int32_t sent = 0;
    const std::vector<find_result> results = run(text, small_store, "no such text", 0, 0, 1, output, sent);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, 0);
    EXPECT_EQ(results[0].message, "Search fails");
    EXPECT_GT(sent, 20);
    EXPECT_EQ(difference(output, text), "");
  }
}

// A match that begins in the last bytes of a read-ahead block (of 128 KiB),
// or runs over its end, or begins just past it.
TEST_F(FindAhead, AMatchAtTheEndOfAReadAheadBlockIsFound) {
  const size_t block = size_t(1) << 17;
  for (int lf : {0, 1}) {
    for (int before : {-3, 1, 2, 3, 5, 8, 15, 16, 17, 31, 33}) {
      SCOPED_TRACE((lf ? "LF, " : "CR LF, ") + std::to_string(before) + " bytes before the block's end");
      const std::string end = lf ? "\n" : "\r\n";
      std::string text;
      int i = 0;
      const size_t at = block - size_t(before);  // where the needle is to begin
      while (text.size() + 60 < at) text += short_line(++i) + end;
      text += std::string(at - text.size(), 'x') + "NEEDLE" + end;
      while (text.size() < 3 * block) text += short_line(++i) + end;
      ASSERT_EQ(text.substr(at, 6), "NEEDLE");
      expect_same_both_ways(text, small_store, "NEEDLE", 1, 2, 1);
      expect_same_both_ways(text, small_store, "EDLE", 1, 2, 1);
    }
  }
}

// Random text and random patterns with wild cards, runs, line ends and
// both cases: the matches, one find after another, are the same both ways.
TEST_F(FindAhead, RandomPatternsMatchTheSameBothWays) {
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const std::string letters = "abAB1 .\t-";
  const uint8_t codes[] = {search::wc_letter, search::wc_digit, search::wc_alnum, search::wc_punct,
                           search::wc_any,    search::wc_other, search::wc_user};
  for (int round = 0; round < 40; ++round) {
    const int lf = round % 2;
    std::string text;
    while (text.size() < 60000) {
      const uint32_t length = next(4) == 0 ? next(90) : next(12);
      for (uint32_t k = 0; k < length; ++k) text += letters[next(uint32_t(letters.size()))];
      text += lf ? "\n" : "\r\n";
    }
    std::string pattern;
    const uint32_t length = 1 + next(4);
    for (uint32_t k = 0; k < length; ++k) {
      switch (next(6)) {
        case 0:
          pattern += char(codes[next(7)]);
          break;
        case 1:
          pattern += char(next(2) ? search::wc_word_of : search::wc_not_word_of);
          pattern += char(codes[next(7)]);
          break;
        case 2:
          if (next(3) == 0) {
            pattern += '\0';
            break;
          }
          [[fallthrough]];
        default:
          pattern += letters[next(uint32_t(letters.size()))];
      }
    }
    std::string shown;
    for (char c : pattern) {
      char one[8];
      std::snprintf(one, sizeof one, uint8_t(c) < 32 ? "^%d" : "%c", uint8_t(c) < 32 ? int(uint8_t(c)) : c);
      shown += one;
    }
    SCOPED_TRACE("round " + std::to_string(round) + ", pattern " + shown);
    expect_same_both_ways(text, small_store, pattern, int(next(2)), 4, 0);
  }
  // Most patterns match often; enough of them are rare enough that parts
  // went out from the read-ahead.
  EXPECT_GT(total_sent, 20);
}

}  // namespace
