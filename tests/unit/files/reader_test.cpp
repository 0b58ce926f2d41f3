// Reading the input into the buffer: line ends, ^Z, the room and line-slot
// stops at their exact thresholds, the continuation of a later fill, and
// the lines the store cannot hold.
#include "editor/files/read_ahead.h"
#include "tests/unit/files/files_fixture.h"

using namespace files_fixture;
using edit_fixture::buffer_lines;
using edit_fixture::message_row;
using edit_fixture::store_problem;
using lines_t = std::vector<std::string>;

namespace {

struct byte_case {
  const char* name;
  std::string file;
  int16_t ctrlz_eof;
  lines_t lines;
};

class ReadBytes : public FilesTest, public ::testing::WithParamInterface<byte_case> {};

// The DOS rules, which NEB_DOS_LINES=1 applies to every file.
TEST_P(ReadBytes, LinesEndAtCarriageReturns) {
  const byte_case& c = GetParam();
  setenv("NEB_DOS_LINES", "1", 1);
  write_file("F.TXT", c.file);
  config::cfg_ctrlz_eof = c.ctrlz_eof;
  int r = begin({"F.TXT"});
  EXPECT_EQ(buffer_lines(), c.lines);
  EXPECT_EQ(r, c.lines.empty() ? 0 : 1);
  EXPECT_EQ(files::files_state.input_eof, 1);
  EXPECT_EQ(store_problem(), "");
  if (!c.lines.empty()) {
    EXPECT_EQ(buffer::buffer_state.cur_line, 1);
    EXPECT_EQ(buffer::buffer_state.cur_pos, buffer::line_text(1));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadBytes,
    ::testing::Values(
        byte_case{"Empty", "", 0, {}},
        byte_case{"CrCrLf", "a\r\r\nb", 0, {"a", "", "b"}},
        byte_case{"LfOnlyIsOneLine", "a\nb\nc\n", 0, {"a\nb\nc\n"}},
        byte_case{"LastLineWithoutCr", "one\r\ntwo", 0, {"one", "two"}},
        byte_case{"LfsAtALineStartDropped", "\n\nx\r\n\n\ny", 0, {"x", "y"}},
        byte_case{"TabsAndHighBytesKept", "\tx\x80\xff\x01\r\n", 0, {"\tx\x80\xff\x01"}},
        byte_case{"CtrlZEndsLineAndInput", "ab\x1a" "cd\r\nef\r\n", 1, {"ab"}},
        byte_case{"CtrlZAtLineStart", "a\r\n\x1a" "b\r\n", 1, {"a"}},
        byte_case{"CtrlZOrdinaryWithoutOption", "ab\x1a" "cd\r\n\x1a", 0, {"ab\x1a" "cd", "\x1a"}},
        byte_case{"EmptyLinesOnly", "\r\n\r\n", 0, {"", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first line end chooses the rules; the end of an edit with no change
// writes the lines with the chosen line end.
struct line_end_case {
  const char* name;
  std::string file;
  int16_t ctrlz_eof;
  int lf;
  lines_t lines;
  std::string written;
};

class LineEnds : public FilesTest, public ::testing::WithParamInterface<line_end_case> {};

TEST_P(LineEnds, FirstLineEndChoosesTheRules) {
  const line_end_case& c = GetParam();
  write_file("F.TXT", c.file);
  config::cfg_ctrlz_eof = c.ctrlz_eof;
  begin({"F.TXT"});
  EXPECT_EQ(files::lf_text(), c.lf);
  EXPECT_EQ(buffer_lines(), c.lines);
  EXPECT_EQ(store_problem(), "");
  finish();
  EXPECT_EQ(read_file("F.TXT"), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineEnds,
    ::testing::Values(
        line_end_case{"LfLines", "a\nb\nc\n", 0, 1, {"a", "b", "c"}, "a\nb\nc\n"},
        line_end_case{"LoneCrBeforeTheFirstLfIsText", "a\rb\n\r\n", 0, 1, {"a\rb", "\r"}, "a\rb\n\r\n"},
        line_end_case{"ProgressLineBeforeTheFirstLf", "x\ry\nab\n", 0, 1, {"x\ry", "ab"}, "x\ry\nab\n"},
        line_end_case{"LoneCrThenCrLfKeepsDosRules", "a\rb\r\nc\n", 0, 0, {"a", "b", "c\n"}, "a\r\nb\r\nc\n\r\n"},
        line_end_case{"CrsWithoutLfKeepDosRules", "a\rb\r", 0, 0, {"a", "b"}, "a\r\nb\r\n"},
        line_end_case{"LfFirstOfAll", "\na\r\n", 0, 1, {"", "a\r"}, "\na\r\n"},
        line_end_case{"CrAfterTheFirstLfIsText", "x\na\rb\n\r\n", 0, 1, {"x", "a\rb", "\r"}, "x\na\rb\n\r\n"},
        line_end_case{"EmptyLfLinesKept", "\n\nx\n\n", 0, 1, {"", "", "x", ""}, "\n\nx\n\n"},
        line_end_case{"LastLfLineWithoutLf", "one\ntwo", 0, 1, {"one", "two"}, "one\ntwo\n"},
        line_end_case{"CrLfFirstKeepsDosRules", "a\r\nb\nc\r\n", 0, 0, {"a", "b\nc"}, "a\r\nb\nc\r\n"},
        line_end_case{"NoLineEndIsLfText", "just text", 0, 1, {"just text"}, "just text\n"},
        line_end_case{"EmptyFileIsLfText", "", 0, 1, {}, ""},
        line_end_case{"CtrlZEndsLfInput", "a\nb\x1a" "c\nd\n", 1, 1, {"a", "b"}, "a\nb\n\x1a"},
        line_end_case{"CtrlZIsLfText", "a\n\x1a\n", 0, 1, {"a", "\x1a"}, "a\n\x1a\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, DosLinesSettingReadsAnLfFileAsOneLine) {
  setenv("NEB_DOS_LINES", "1", 1);
  write_file("F.TXT", "a\nb\n");
  begin({"F.TXT"});
  EXPECT_EQ(files::lf_text(), 0);
  EXPECT_EQ(buffer_lines(), (lines_t{"a\nb\n"}));
}

// New text is LF text; the setting for the original reading gives it CR LF,
// unless the older setting for LF in new files asks for LF.
struct new_file_case {
  const char* dos_lines;
  const char* new_lf;
  int lf;
};

TEST_F(FilesTest, NewFilesAreLfTextUnlessTheDosSetting) {
  const new_file_case cases[] = {{nullptr, nullptr, 1}, {nullptr, "1", 1}, {"1", nullptr, 0}, {"1", "1", 1}};
  for (const new_file_case& c : cases) {
    start(20000);
    unsetenv("NEB_DOS_LINES");
    unsetenv("NEB_NEW_LF");
    if (c.dos_lines) setenv("NEB_DOS_LINES", c.dos_lines, 1);
    if (c.new_lf) setenv("NEB_NEW_LF", c.new_lf, 1);
    platform::push_keys("y");
    begin({"NEW.TXT"});
    EXPECT_EQ(files::lf_text(), c.lf);
    ASSERT_EQ(buffer::insert_char('a'), 1);
    finish();
    EXPECT_EQ(read_file("NEW.TXT"), c.lf ? "a\n" : "a\r\n");
    std::remove("NEW.TXT");
  }
}

// The read reserve: reading stops between lines once the free room is at
// or below it.  Lines of 8 characters take 10 bytes; a store of
// reserve + 1 + 10k bytes has exactly the reserve left after k lines.
struct room_case {
  const char* name;
  const char* option;
  uint16_t store;
  int lines_read;
};

class ReadReserve : public FilesTest, public ::testing::WithParamInterface<room_case> {};

TEST_P(ReadReserve, StopsBetweenLinesAtTheReserve) {
  const room_case& c = GetParam();
  start(c.store);
  std::string file;
  for (int i = 0; i < 2000; ++i) file += "12345678\r\n";
  write_file("F.TXT", file);
  std::vector<std::string> args = {"F.TXT"};
  if (c.option[0]) args.push_back(c.option);
  EXPECT_EQ(begin(args), 1);
  EXPECT_EQ(buffer::buffer_state.next_line_slot - 1, c.lines_read);
  EXPECT_EQ(files::files_state.input_eof, 0);
  EXPECT_EQ(store_problem(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadReserve,
    ::testing::Values(room_case{"RoomEqualsReserve", "", 3001 + 1000, 100},
                      room_case{"OneByteAboveReserve", "", 3002 + 1000, 101},
                      room_case{"BigSaveBufferReserve", "-s", 9001 + 1000, 100},
                      room_case{"BigSaveBufferOneAbove", "-s", 9002 + 1000, 101}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, LineBegunAboveTheReserveIsReadToItsEnd) {
  start(3002 + 1000);
  std::string file;
  for (int i = 0; i < 100; ++i) file += "12345678\r\n";
  std::string long_line(2500, 'x');
  write_file("F.TXT", file + long_line + "\r\nnext\r\n");
  begin({"F.TXT"});
  ASSERT_EQ(buffer::buffer_state.next_line_slot, 102);
  EXPECT_EQ(edit_fixture::line_string(101), long_line);
  EXPECT_EQ(store_problem(), "");
}

// 76 free line slots are needed to start a line: 3424 lines are read, the
// next fill reads none, silently.
TEST_F(FilesTest, LineSlotsStopAtSeventyFiveLeft) {
  start(60000);
  std::string file;
  for (int i = 0; i < 4000; ++i) file += "\r\n";
  write_file("F.TXT", file);
  EXPECT_EQ(begin({"F.TXT"}), 1);
  EXPECT_EQ(buffer::buffer_state.next_line_slot, 3425);
  screen::set_message_shown(false);
  EXPECT_EQ(files::fill_buffer(), 0);
  EXPECT_EQ(buffer::buffer_state.next_line_slot, 3425);
  EXPECT_EQ(screen::output.message_shown, 0);
}

// A full buffer refuses with "Lines filled ": more than max_lines - 1 lines,
// or free_start beyond store_size - 130.
struct full_case {
  const char* name;
  int lines;
  int free_start_below_end;  // store_size - free_start, or -1 to leave it
  int refused;
};

class LinesFilled : public FilesTest, public ::testing::WithParamInterface<full_case> {};

TEST_P(LinesFilled, RefusesOnlyBeyondTheLimits) {
  const full_case& c = GetParam();
  start(60000);
  write_file("F.TXT", "more\r\n");
  begin({"F.TXT"});
  (void)files::write_buffer(1);
  edit_fixture::load_lines(lines_t(size_t(c.lines), ""));
  if (c.free_start_below_end >= 0) {
    // One long line brings free_start where the case wants it.
    uint16_t want = uint16_t(buffer::buffer_state.store_size - c.free_start_below_end);
    std::string text(size_t(want - buffer::buffer_state.free_start - 2), 'x');
    edit_fixture::load_lines({text});
    ASSERT_EQ(buffer::buffer_state.free_start, want);
  }
  buffer::set_save_buffer(buffer::buffer_state.store_size, buffer::buffer_state.saved_lines);
  platform::reset_screen();
  int r = files::fill_buffer();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(message_row().find("Lines filled") != std::string::npos, c.refused == 1) << message_row();
}

INSTANTIATE_TEST_SUITE_P(Files, LinesFilled,
                         ::testing::Values(full_case{"AllSlotsUsed", 3500, -1, 1},
                                           full_case{"OneSlotLeft", 3499, -1, 0},
                                           full_case{"Within130OfTheEnd", 0, 129, 1},
                                           full_case{"Exactly130FromTheEnd", 0, 130, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writing the buffer and filling again goes on at the next line; all the
// parts together are the file.
TEST_F(FilesTest, LaterFillsContinueAtTheNextLine) {
  start(4000);
  write_file("F.TXT", numbered_lines(1, 500));
  begin({"F.TXT"});
  std::string seen;
  int fills = 0;
  do {
    ++fills;
    EXPECT_EQ(buffer::buffer_state.cur_line, 1);
    for (const std::string& line : buffer_lines()) seen += line + "\r\n";
    (void)files::write_buffer(1);
  } while (files::fill_buffer() == 1 && fills < 1000);
  EXPECT_GT(fills, 3);
  EXPECT_EQ(seen, numbered_lines(1, 500));
}

TEST_F(FilesTest, AppendPutsTheCursorOnLineOne) {
  start(4000);
  write_file("F.TXT", numbered_lines(1, 300));
  begin({"F.TXT"});
  int16_t had = int16_t(buffer::buffer_state.next_line_slot - 1);
  buffer::move_lines(5);
  (void)files::write_buffer(-1);  // lines 1 to 5 out: room for more
  ASSERT_EQ(files::fill_buffer(), 1);
  EXPECT_GT(buffer::buffer_state.next_line_slot - 1, had - 5);
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
  EXPECT_EQ(edit_fixture::line_string(1), "line 0006");
}

TEST_F(FilesTest, NewFileReadsNothing) {
  platform::push_keys("y");
  EXPECT_EQ(begin({"NEW.TXT"}), 0);
  EXPECT_EQ(files::files_state.new_file, 1);
  EXPECT_EQ(buffer::buffer_state.next_line_slot, 1);
  EXPECT_EQ(message_row(), "");
}

TEST_F(FilesTest, ReadTextCharEndsAtCtrlZOnlyWithTheOption) {
  write_file("Z", std::string("a\x1a" "b", 3));
  for (int16_t z : {0, 1}) {
    config::cfg_ctrlz_eof = z;
    platform::dos_file* f = platform::dos_open("Z");
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) got.push_back(files::read_text_char(f));
    (void)platform::dos_close(f);
    std::vector<int> want = z ? std::vector<int>{'a', -1, 'b', -1} : std::vector<int>{'a', 26, 'b', -1};
    EXPECT_EQ(got, want) << "ctrlz " << z;
  }
}

// ---- Lines the store cannot hold ---------------------------------------

// Line 3 holds byte 0, 242 or 246; the first fill asks before editing.
struct unstorable_case {
  const char* name;
  char byte;
};

class Unstorable : public FilesTest, public ::testing::WithParamInterface<unstorable_case> {
 protected:
  std::string file() {
    return std::string("one\r\ntwo\r\nbad") + GetParam().byte + "byte\r\nfour\r\nfive";
  }
};

TEST_P(Unstorable, EditingKeepsItAndTheRestByteForByte) {
  write_file("F.TXT", file());
  platform::push_keys("n");
  begin({"F.TXT"});
  EXPECT_EQ(buffer_lines(), (lines_t{"one", "two"}));
  EXPECT_EQ(files::files_state.input_held, 1);
  EXPECT_EQ(files::files_state.read_only, 0);
  EXPECT_EQ(store_problem(), "");
  (void)buffer::insert_char('X');
  finish();
  EXPECT_EQ(read_file("F.TXT"), "Xone\r\ntwo\r\n" + file().substr(10));
  EXPECT_EQ(read_file("F.BAK"), file());
}

TEST_P(Unstorable, ReadOnlyShowsTheWholeFile) {
  write_file("F.TXT", file());
  platform::push_keys("y");
  begin({"F.TXT"});
  EXPECT_EQ(files::files_state.read_only, 1);
  EXPECT_EQ(files::files_state.work_name[0], 0);
  EXPECT_EQ(buffer_lines(), (lines_t{"one", "two", "bad\xfe" "byte", "four", "five"}));
  EXPECT_EQ(store_problem(), "");
  finish();
  EXPECT_EQ(file_names(), (std::vector<std::string>{"F.TXT"}));
  EXPECT_EQ(read_file("F.TXT"), file());
}

INSTANTIATE_TEST_SUITE_P(Files, Unstorable,
                         ::testing::Values(unstorable_case{"Nul", '\0'},
                                           unstorable_case{"FreeMark", '\xf2'},
                                           unstorable_case{"LineMark", '\xf6'}),
                         [](const auto& info) { return std::string(info.param.name); });

// Met in a later fill, when editing has begun: no question, an error on the
// message line, and the rest goes through unchanged.
TEST_F(FilesTest, UnstorableByteInALaterFillIsReportedAndKept) {
  start(4000);
  std::string tail = std::string("bad\0line\r\n", 10) + numbered_lines(900, 3) + "\x1a" + "end";
  std::string file = numbered_lines(1, 200) + tail;
  write_file("F.TXT", file);
  begin({"F.TXT"});
  int fills = 1;
  while (files::files_state.input_held == 0 && files::files_state.input_eof == 0 && fills < 1000) {
    (void)files::write_buffer(1);
    (void)files::fill_buffer();
    ++fills;
  }
  EXPECT_GT(fills, 1);
  EXPECT_EQ(files::files_state.input_held, 1);
  EXPECT_NE(message_row().find("Line 201 has a byte 0, 242 or 246; it and the rest are kept unedited"), std::string::npos) << message_row();
  // Asking for more later says it again.
  (void)files::write_buffer(1);
  platform::reset_screen();
  EXPECT_EQ(files::fill_buffer(), 0);
  EXPECT_NE(message_row().find("Line 201 has a byte"), std::string::npos) << message_row();
  finish();
  EXPECT_EQ(read_file("F.TXT"), file);
}

// A line too long for the room left waits for the next fill and comes in
// whole; one too long even for an empty buffer is kept as it is.
TEST_F(FilesTest, LongLineWaitsForAnEmptierBuffer) {
  start(8000);
  std::string long_line(4500, 'y');
  std::string file = numbered_lines(1, 400) + long_line + "\r\n" + numbered_lines(401, 3);
  write_file("F.TXT", file);
  begin({"F.TXT"});
  EXPECT_EQ(buffer::buffer_state.next_line_slot, 401);
  EXPECT_EQ(files::files_state.input_eof, 0);
  EXPECT_EQ(store_problem(), "");
  (void)files::write_buffer(1);
  EXPECT_EQ(files::fill_buffer(), 1);
  EXPECT_TRUE(buffer_lines() == (lines_t{long_line, "line 0401", "line 0402", "line 0403"}));
  finish();
  EXPECT_EQ(read_file("F.TXT"), file);
}

TEST_F(FilesTest, LineLongerThanTheStoreIsKeptOrShownInParts) {
  start(8000);
  std::string huge(20000, 'z');
  std::string file = huge + "\r\nafter\r\n";
  write_file("F.TXT", file);
  platform::push_keys("n");
  begin({"F.TXT"});
  EXPECT_EQ(buffer::buffer_state.next_line_slot, 1);
  EXPECT_EQ(files::files_state.input_held, 1);
  (void)buffer::insert_char('N');  // a new first line
  finish();
  EXPECT_TRUE(read_file("F.TXT") == "N\r\n" + file);

  start(8000);
  write_file("G.TXT", file);
  platform::push_keys("y");
  begin({"G.TXT"});
  ASSERT_EQ(files::files_state.read_only, 1);
  std::string shown;
  int parts = 0;
  do {
    for (const std::string& line : buffer_lines()) {
      EXPECT_LT(line.size(), 8000u);
      shown += line;
    }
    (void)files::write_buffer(1);
  } while (files::fill_buffer() == 1 && ++parts < 1000);
  EXPECT_TRUE(shown == huge + "after");
}

// A file whose first line the store refuses keeps the rules its first LF
// gives, whether that LF lies in the first block read or beyond it, and
// with a bare CR in that line: a line inserted before it ends the same way.
struct refused_first_case {
  size_t length;
  const char* line_end;
  int lf;
};

TEST_F(FilesTest, RefusedFirstLineKeepsItsLineEnds) {
  const refused_first_case cases[] = {
      {20000, "\n", 1}, {200000, "\n", 1}, {200000, "\r\n", 0}, {20000, "\r\n", 0}};
  for (const refused_first_case& c : cases) {
    start(8000);
    std::string huge(c.length, 'z');
    if (c.lf) huge[5] = '\r';
    const std::string file = huge + c.line_end + "after" + c.line_end;
    write_file("F.TXT", file);
    platform::push_keys("n");
    begin({"F.TXT"});
    EXPECT_EQ(files::lf_text(), c.lf) << c.length;
    EXPECT_EQ(files::files_state.input_held, 1) << c.length;
    (void)buffer::insert_char('N');
    finish();
    EXPECT_TRUE(read_file("F.TXT") == "N" + std::string(c.line_end) + file) << c.length;
  }
}

// CRs and no LF at all keep the DOS rules, also when the first block read
// holds no line end of the file's (its first line is longer than the block).
TEST_F(FilesTest, CrsWithoutAnyLfBeyondTheBlockKeepDosRules) {
  for (size_t cr_at : {size_t(100), size_t(150000), size_t(199999)}) {
    start(8000);
    std::string file(200000, 'z');
    file[cr_at] = '\r';
    write_file("F.TXT", file);
    platform::push_keys("n");
    begin({"F.TXT"});
    EXPECT_EQ(files::lf_text(), 0) << cr_at;
  }
}

}  // namespace

namespace {

// The line rules written out plainly, byte by byte: what any way of reading
// must agree with.  DOS rules: a CR ends a line, an LF where a line would
// begin is dropped.  LF text: an LF ends a line, a CR is a character.
std::vector<std::string> lines_by_the_rules(const std::string& file, int ctrlz_ends, int lf) {
  const char line_end = lf ? '\n' : '\r';
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < file.size()) {
    char c = file[i];
    if (c == '\x1a' && ctrlz_ends) break;
    if (c == '\n' && !lf) {
      ++i;
      continue;
    }
    std::string line;
    bool ended = false;
    while (i < file.size()) {
      c = file[i++];
      if (c == line_end) break;
      if (c == '\x1a' && ctrlz_ends) {
        ended = true;
        break;
      }
      line += c;
    }
    lines.push_back(line);
    if (ended) break;
  }
  return lines;
}

// A random file of short and long lines, lone CRs and LFs and ^Z bytes,
// begun so that its first line end makes it LF text (lf 1) or not.
std::string random_file(unsigned& seed, size_t size, int lf) {
  const std::string alphabet = "aaaaaaabbbbbbb      \t\r\r\r\r\n\n\n\x1a";
  auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 8; };
  std::string file = lf ? "first\n" : "first\r\n";
  while (file.size() < size) {
    if (next() % 50 == 0)
      file += std::string(next() % 3000, 'L') + (lf ? "\n" : "\r\n");  // now and then a long line
    else
      file += alphabet[next() % alphabet.size()];
  }
  return file;
}

// Random files read through a small store part by part give the lines the
// rules give, in both kinds of text.
TEST_F(FilesTest, RandomFilesReadAsTheRulesSay) {
  unsigned seed = 12345;
  for (int round = 0; round < 40; ++round) {
    int ctrlz = round % 2;
    int lf = round / 2 % 2;
    std::string file = random_file(seed, 20000 + seed % 20000, lf);
    start(6000);
    write_file("R.TXT", file);
    begin({"R.TXT", ctrlz ? "-z" : "-noz"});
    EXPECT_EQ(files::lf_text(), lf);
    std::vector<std::string> read;
    int fills = 0;
    do {
      ASSERT_EQ(store_problem(), "");
      for (const std::string& line : buffer_lines()) read.push_back(line);
      (void)files::write_buffer(1);
    } while (files::fill_buffer() == 1 && ++fills < 1000);
    std::vector<std::string> want = lines_by_the_rules(file, ctrlz, lf);
    ASSERT_TRUE(read == want) << "round " << round << ": " << read.size() << " lines, want " << want.size();
    std::remove("R.TXT");
    std::remove("R.$$1");
  }
}

// The end of an edit writes each line with the edit's line end, whether
// the lines go through the buffer or straight from the read-ahead: files of
// several blocks, so that lines, CR LF pairs and dropped LFs fall across
// the blocks' edges.
TEST_F(FilesTest, CopyThroughWritesTheLinesTheRulesGive) {
  unsigned seed = 777;
  for (int round = 0; round < 8; ++round) {
    int ctrlz = round % 2;
    int lf = round / 2 % 2;
    std::string file = random_file(seed, round < 4 ? 30000 : 300000 + seed % 100000, lf);
    start(20000);
    write_file("R.TXT", file);
    begin({"R.TXT", ctrlz ? "-z" : "-noz"});
    finish();
    std::string want;
    for (const std::string& line : lines_by_the_rules(file, ctrlz, lf)) want += line + (lf ? "\n" : "\r\n");
    if (ctrlz) want += "\x1a";
    ASSERT_TRUE(read_file("R.TXT") == want) << "round " << round;
    EXPECT_EQ(read_file("R.BAK"), file);
    std::remove("R.TXT");
    std::remove("R.BAK");
  }
}


// CR LF lines are taken a word of the stop map (64 bytes) at a time, each CR
// checked against the LF after it: lines of every length, so that CR LF
// pairs fall on every place of a word and across words, and one fault (a
// lone CR, an LF to drop, two CRs) at each place around a word's end.
TEST_F(FilesTest, CopyThroughOfCrLfLinesAroundTheWordsOfTheMap) {
  const std::pair<const char*, std::string> faults[] = {
      {"none", ""}, {"a lone CR", "x\r"}, {"an LF to drop", "\n"}, {"a CR before CR LF", "y\r"}};
  for (const auto& [name, fault] : faults) {
    for (size_t place = 120; place < 136; ++place) {
      std::string file;
      for (int i = 0; file.size() < 3 * files::ahead_size; ++i) {
        if (i == 3000) {
          // The fault at `place` bytes past a word's start.
          while (file.size() % 64 != place % 64) file += 'p';
          file += fault;
        }
        file += std::string(size_t(i % 131), 'a' + char(i % 26)) + "\r\n";
      }
      start(20000);
      write_file("W.TXT", file);
      begin({"W.TXT"});
      ASSERT_EQ(files::lf_text(), 0);
      finish();
      std::string want;
      for (const std::string& line : lines_by_the_rules(file, 0, 0)) want += line + "\r\n";
      EXPECT_TRUE(read_file("W.TXT") == want) << name << " at " << place;
      std::remove("W.TXT");
      std::remove("W.BAK");
    }
  }
}

// A line too long for the store met in the copy-through at the end of the
// edit is reported with its number, and it and the rest go out unchanged.
TEST_F(FilesTest, CopyThroughReportsALineTooLongForTheStore) {
  for (int lf : {0, 1}) {
    const std::string end = lf ? "\n" : "\r\n";
    std::string file;
    for (int i = 1; i <= 3000; ++i) file += "line " + std::to_string(i) + end;
    file += std::string(25000, 'x') + end + "after" + end;
    start(20000);
    write_file("T.TXT", file);
    begin({"T.TXT"});
    ASSERT_EQ(files::lf_text(), lf);
    platform::reset_screen();
    finish();
    EXPECT_NE(message_row().find("Line 3001 is too long"), std::string::npos) << lf << ": " << message_row();
    EXPECT_TRUE(read_file("T.TXT") == file) << lf;
    std::remove("T.TXT");
    std::remove("T.BAK");
  }
}

// Lines about as long as the longest an empty store takes (its size less
// the room kept free and the mark and end byte): those that fit go out as
// they came, without a word, whether the copy-through takes them a word of
// the map at a time or leaves them to the careful reading; only a longer
// one is reported.  Lines of every length before them put the long line's
// start on every place of a word.
TEST_F(FilesTest, CopyThroughOfLinesAsLongAsTheStoreTakes) {
  const size_t longest = 20000 - 300 - 1 - 2;
  for (int lf : {0, 1}) {
    const std::string end = lf ? "\n" : "\r\n";
    for (size_t length : {longest - 200, longest - 130, longest - 64, longest - 1, longest, longest + 1}) {
      for (size_t shift : {0, 17, 63}) {
        std::string file;
        for (int i = 1; i <= 2000; ++i) file += "line " + std::to_string(i) + end;
        file += std::string(shift, 's') + end;
        file += std::string(length, 'x') + end + "after" + end;
        for (int i = 1; i <= 2000; ++i) file += "more " + std::to_string(i) + end;
        start(20000);
        write_file("L.TXT", file);
        begin({"L.TXT"});
        ASSERT_EQ(files::lf_text(), lf);
        platform::reset_screen();
        finish();
        const bool told = message_row().find("is too long") != std::string::npos;
        EXPECT_EQ(told, length > longest) << lf << ", " << length << ", " << shift << ": " << message_row();
        EXPECT_TRUE(read_file("L.TXT") == file) << lf << ", " << length << ", " << shift;
        std::remove("L.TXT");
        std::remove("L.BAK");
      }
    }
  }
}

// The first block of the input ends at a known place: each case puts the
// bytes before "|" at the end of it and the rest after it, behind filler
// lines of the same kind of text, and the copy-through must write what the
// rules give.
struct edge_case {
  const char* name;
  int lf;
  std::string around;  // "|" marks the end of the first block
};

TEST_F(FilesTest, CopyThroughAtTheBlockEdge) {
  const std::vector<edge_case> cases = {
      {"CR last, its LF first in the next block", 0, "ab\r|\ncd\r\n"},
      {"CR LF last, an LF to drop first in the next block", 0, "ab\r\n|\ncd\r\n"},
      {"CR LF last, the file ends", 0, "ab\r\n|"},
      {"a lone CR last", 0, "ab\r|cd\r\n"},
      {"a line across the edge", 0, "ab|cd\r\nef\r\n"},
      {"an unfinished last line across the edge", 0, "ab|cd"},
      {"LF last", 1, "ab\n|cd\n"},
      {"an LF line across the edge", 1, "ab|cd\nef\n"},
      {"a CR last in LF text", 1, "ab\r|\ncd\n"},
      {"an empty LF line first in the next block", 1, "ab\n|\ncd\n"},
  };
  for (const edge_case& c : cases) {
    const size_t edge = c.around.find('|');
    const std::string after = c.around.substr(edge + 1);
    const std::string before = c.around.substr(0, edge);
    const std::string end = c.lf ? "\n" : "\r\n";
    std::string file;
    while (file.size() + 100 < files::ahead_size - before.size()) file += std::string(60, 'f') + end;
    file += std::string(files::ahead_size - before.size() - file.size() - end.size(), 'g') + end;
    file += before;
    ASSERT_EQ(file.size(), files::ahead_size) << c.name;
    file += after;
    start(20000);
    write_file("E.TXT", file);
    begin({"E.TXT"});
    ASSERT_EQ(files::lf_text(), c.lf) << c.name;
    finish();
    std::string want;
    for (const std::string& line : lines_by_the_rules(file, 0, c.lf)) want += line + end;
    EXPECT_TRUE(read_file("E.TXT") == want) << c.name;
    std::remove("E.TXT");
    std::remove("E.BAK");
  }
}
}  // namespace
