// Writing the buffer, the file-beginning cycle and the end of an edit: what
// the directory holds afterwards, byte for byte.
#include <algorithm>

#include "editor/shell/edit_loop.h"
#include "tests/unit/files/files_fixture.h"

using namespace files_fixture;
using edit_fixture::buffer_lines;
using edit_fixture::line_string;
using edit_fixture::message_row;
using edit_fixture::store_problem;
using lines_t = std::vector<std::string>;
using names_t = std::vector<std::string>;

namespace {

// ^W as the command runs it: write, refill, redisplay.
int write_command(int16_t n) { return shell::dispatch_command(shell::cmd_write_buffer, n); }

// Writes and fills until the last part of the input is in the buffer; 0
// when the input is still not at its end after more writes than the test's
// file has lines (a held line, or a write that frees no room).
int read_to_the_end() {
  for (int tries = 0; tries < 10000 && !files::files_state.input_eof; ++tries) write_command(1);
  return files::files_state.input_eof;
}

TEST_F(FilesTest, PartialWriteOnLineTenKeepsTheRestAndReadsOn) {
  start(4001);
  std::string file = numbered_lines(1, 300);
  write_file("F.TXT", file);
  begin({"F.TXT"});
  int16_t had = int16_t(buffer::buffer_state.next_line_slot - 1);
  ASSERT_LT(had, 300);
  buffer::move_lines(9);
  ASSERT_EQ(buffer::buffer_state.cur_line, 10);
  EXPECT_EQ(write_command(-1), 1);
  EXPECT_EQ(buffer::buffer_state.cur_line, 1);
  EXPECT_EQ(buffer::buffer_state.cur_pos, buffer::line_text(1));
  EXPECT_EQ(line_string(1), "line 0010");
  EXPECT_GT(buffer::buffer_state.next_line_slot - 1, had - 9);  // more input came in
  EXPECT_EQ(line_string(int16_t(had - 8)), "line " + std::to_string(had + 1).insert(0, 4 - std::to_string(had + 1).size(), '0'));
  EXPECT_EQ(store_problem(), "");
  finish();
  EXPECT_EQ(read_file("F.TXT"), file);
}

TEST_F(FilesTest, PartialWriteOnLineOneWritesNothingAndKeepsTheLine) {
  write_file("F.TXT", "only\r\n");
  begin({"F.TXT"});
  EXPECT_EQ(files::write_buffer(-1), 1);
  EXPECT_EQ(buffer_lines(), (lines_t{"only"}));
  finish();
  EXPECT_EQ(read_file("F.TXT"), "only\r\n");
}

TEST_F(FilesTest, ReadOnlyWriteDiscardsWithoutWriting) {
  start(4001);
  std::string file = numbered_lines(1, 300);
  write_file("F.TXT", file);
  begin({"F.TXT", "-r"});
  ASSERT_EQ(files::files_state.read_only, 1);
  (void)files::write_buffer(1);
  EXPECT_EQ(message_row().find("Empty buffer"), 0u) << message_row();
  EXPECT_EQ(buffer::buffer_state.next_line_slot, 1);
  EXPECT_EQ(files::fill_buffer(), 1);
  EXPECT_NE(line_string(1), "line 0001");  // the text that was there is gone
  buffer::move_lines(4);
  std::string fifth = line_string(5);
  (void)files::write_buffer(-1);
  EXPECT_EQ(line_string(1), fifth);
  EXPECT_EQ(files::file_beginning(), 0);
  EXPECT_EQ(message_row().find("Can't: R/O"), 0u);
  finish();
  EXPECT_EQ(file_names(), (names_t{"F.TXT"}));
  EXPECT_EQ(read_file("F.TXT"), file);
}

// What the directory holds after an edit that puts "X" before the first
// line, for each way of naming the output.
struct ending_case {
  const char* name;
  std::vector<std::string> args;
  std::map<std::string, std::string> before;  // besides F.TXT "a\r\n"
  std::map<std::string, std::string> after;
};

class Endings : public FilesTest, public ::testing::WithParamInterface<ending_case> {};

TEST_P(Endings, OutputBackupAndStartingFile) {
  const ending_case& c = GetParam();
  write_file("F.TXT", "a\r\n");
  for (auto& [name, bytes] : c.before) write_file(name, bytes);
  begin(c.args);
  (void)buffer::insert_char('X');
  finish();
  EXPECT_EQ(directory(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Endings,
    ::testing::Values(
        ending_case{"BackupKept", {"F.TXT"}, {}, {{"F.TXT", "Xa\r\n"}, {"F.BAK", "a\r\n"}}},
        ending_case{"OlderBackupReplaced",
                    {"F.TXT"},
                    {{"F.BAK", "old"}},
                    {{"F.TXT", "Xa\r\n"}, {"F.BAK", "a\r\n"}}},
        ending_case{"NoBackup", {"F.TXT", "-nob"}, {{"F.BAK", "old"}}, {{"F.TXT", "Xa\r\n"}}},
        ending_case{"OutputNamedKeepsStartingFile",
                    {"F.TXT", "-o=NEW.TXT"},
                    {},
                    {{"F.TXT", "a\r\n"}, {"NEW.TXT", "Xa\r\n"}}},
        ending_case{"OutputNamedLeavesOldBackupAlone",
                    {"-o=NEW.TXT", "F.TXT", "-nob"},
                    {{"F.BAK", "old"}},
                    {{"F.TXT", "a\r\n"}, {"F.BAK", "old"}, {"NEW.TXT", "Xa\r\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, StartingFileRemovedDuringTheEditLeavesNoBackup) {
  write_file("F.TXT", "a\r\n");
  begin({"F.TXT"});
  (void)buffer::insert_char('X');
  std::remove("F.TXT");
  finish();
  EXPECT_EQ(directory(), (std::map<std::string, std::string>{{"F.TXT", "Xa\r\n"}}));
}

// Work and backup names for names with and without an extension.
struct naming_case {
  const char* name;
  const char* file;
  const char* work;
  const char* backup;
};

class Naming : public FilesTest, public ::testing::WithParamInterface<naming_case> {};

TEST_P(Naming, WorkFileAndBackupTakeTheLastExtension) {
  const naming_case& c = GetParam();
  write_file(c.file, "text\r\n");
  begin({c.file});
  EXPECT_STREQ(files::files_state.work_name, c.work);
  names_t want = {c.file, c.work};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(file_names(), want);
  (void)buffer::insert_char('>');
  finish();
  EXPECT_EQ(directory(), (std::map<std::string, std::string>{{c.file, ">text\r\n"}, {c.backup, "text\r\n"}}));
}

INSTANTIATE_TEST_SUITE_P(Files, Naming,
                         ::testing::Values(naming_case{"NoDot", "MEMO", "MEMO.$$1", "MEMO.BAK"},
                                           naming_case{"OnlyDotFirst", ".PROFILE", ".PROFILE.$$1",
                                                       ".PROFILE.BAK"},
                                           naming_case{"Extension", "TEXT.DOC", "TEXT.$$1", "TEXT.BAK"},
                                           naming_case{"LastDotCounts", "A.B.C", "A.B.$$1", "A.B.BAK"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The output's bytes: every line ends in CR LF, and ^Z follows the last one
// only with the ^Z option; a ^Z in the input ends it only with the option.
struct bytes_case {
  const char* name;
  std::string input;
  const char* option;
  std::string output;
};

class OutputBytes : public FilesTest, public ::testing::WithParamInterface<bytes_case> {};

TEST_P(OutputBytes, UnchangedTextComesOutNormalised) {
  const bytes_case& c = GetParam();
  write_file("F.TXT", c.input);
  begin({"F.TXT", c.option});
  finish();
  EXPECT_EQ(read_file("F.TXT"), c.output);
  EXPECT_EQ(read_file("F.BAK"), c.input);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OutputBytes,
    ::testing::Values(bytes_case{"CrLfKept", "a\r\nb\r\n", "-noz", "a\r\nb\r\n"},
                      bytes_case{"LastLineGetsItsEnd", "a\r\nb", "-noz", "a\r\nb\r\n"},
                      bytes_case{"CtrlZWritten", "a\r\nb", "-z", "a\r\nb\r\n\x1a"},
                      bytes_case{"CtrlZEndsInput", "a\r\nb\x1a" "c\r\n", "-z", "a\r\nb\r\n\x1a"},
                      bytes_case{"CtrlZIsTextWithout", "a\r\nb\x1a" "c\r\n\x1a", "-noz",
                                 "a\r\nb\x1a" "c\r\n\x1a\r\n"},
                      bytes_case{"CrAloneEndsALine", "a\rb\r\r\n", "-noz", "a\r\nb\r\n\r\n"},
                      bytes_case{"EmptyFileStaysEmpty", "", "-noz", ""},
                      bytes_case{"EmptyFileGetsCtrlZ", "", "-z", "\x1a"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file many times the store, edited at its start and at its end.
TEST_F(FilesTest, LargeFileEditedAtBothEnds) {
  for (const char* option : {"-noz", "-z"}) {
    SCOPED_TRACE(option);
    start(5000);
    std::string file = numbered_lines(1, 3000);  // 33000 bytes
    write_file("F.TXT", file);
    begin({"F.TXT", option});
    (void)buffer::insert_char('<');
    ASSERT_TRUE(read_to_the_end());
    buffer::buffer_end();
    buffer::line_end();
    (void)buffer::insert_char('>');
    finish();
    std::string want = "<" + file.substr(0, file.size() - 2) + ">\r\n";
    if (option[1] == 'z') want += "\x1a";
    EXPECT_TRUE(read_file("F.TXT") == want);
    EXPECT_TRUE(read_file("F.BAK") == file);
    std::remove("F.BAK");
  }
}

// The name question at the end, and the question before replacing a file.
struct question_case {
  const char* name;
  std::string keys;
  std::map<std::string, std::string> after;
};

class OutputQuestions : public FilesTest, public ::testing::WithParamInterface<question_case> {};

TEST_P(OutputQuestions, AskedUntilAnswered) {
  const question_case& c = GetParam();
  write_file("F.TXT", "a\r\n");
  write_file("OLD.TXT", "old\r\n");
  begin({"F.TXT"});
  (void)buffer::insert_char('X');
  files::set_output_name("");
  platform::push_keys(c.keys);
  finish();
  EXPECT_EQ(directory(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OutputQuestions,
    ::testing::Values(
        question_case{"NewName",
                      "N.TXT\r",
                      {{"F.TXT", "a\r\n"}, {"OLD.TXT", "old\r\n"}, {"N.TXT", "Xa\r\n"}}},
        question_case{"EmptyReplyAskedAgain",
                      "\rN.TXT\r",
                      {{"F.TXT", "a\r\n"}, {"OLD.TXT", "old\r\n"}, {"N.TXT", "Xa\r\n"}}},
        question_case{"ExistingReplacedOnYes", "OLD.TXT\ry", {{"F.TXT", "a\r\n"}, {"OLD.TXT", "Xa\r\n"}}},
        question_case{"ExistingKeptOnNo",
                      "OLD.TXT\rnN.TXT\r",
                      {{"F.TXT", "a\r\n"}, {"OLD.TXT", "old\r\n"}, {"N.TXT", "Xa\r\n"}}},
        question_case{"WorkFileNeverOffered",
                      "F.$$1\rN.TXT\r",
                      {{"F.TXT", "a\r\n"}, {"OLD.TXT", "old\r\n"}, {"N.TXT", "Xa\r\n"}}},
        question_case{"StartingNameMakesBackup", "F.TXT\r", {{"F.TXT", "Xa\r\n"}, {"F.BAK", "a\r\n"}, {"OLD.TXT", "old\r\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, OverwriteQuestionNamesTheFile) {
  write_file("F.TXT", "a\r\n");
  write_file("OLD.TXT", "old\r\n");
  begin({"F.TXT", "-o=OLD.TXT"});
  platform::reset_screen();
  platform::push_keys("y");
  finish();
  bool asked = false;
  for (int row = 0; row < 25; ++row)
    if (platform::screen_row_text(row).find("Output file OLD.TXT already exists.  Overwrite it? (y/n) ") == 0)
      asked = true;
  EXPECT_TRUE(asked);
  EXPECT_EQ(read_file("OLD.TXT"), "a\r\n");
}

// ^B: the edits so far come back at the top; the work names alternate and
// the superseded input goes.
TEST_F(FilesTest, FileBeginningCyclesThroughTheTwoWorkFiles) {
  start(4001);
  std::string file = numbered_lines(1, 300);
  write_file("F.TXT", file);
  begin({"F.TXT"});
  (void)buffer::insert_char('1');
  EXPECT_EQ(files::file_beginning(), 1);
  EXPECT_STREQ(files::files_state.in_name, "F.$$1");
  EXPECT_STREQ(files::files_state.work_name, "F.$$2");
  EXPECT_EQ(line_string(1), "1line 0001");
  EXPECT_EQ(file_names(), (names_t{"F.$$1", "F.$$2", "F.TXT"}));
  (void)buffer::insert_char('2');
  EXPECT_EQ(files::file_beginning(), 1);
  EXPECT_STREQ(files::files_state.in_name, "F.$$2");
  EXPECT_STREQ(files::files_state.work_name, "F.$$1");
  EXPECT_EQ(line_string(1), "21line 0001");
  EXPECT_EQ(read_file("F.$$2"), "21" + file);
  EXPECT_EQ(read_file("F.$$1"), "");
  EXPECT_EQ(read_file("F.TXT"), file);
  finish();
  EXPECT_EQ(directory(), (std::map<std::string, std::string>{{"F.TXT", "21" + file}, {"F.BAK", file}}));
}

TEST_F(FilesTest, FileBeginningOnANewFile) {
  platform::push_keys("y");
  begin({"NEW.TXT"});
  (void)buffer::insert_char('n');
  EXPECT_EQ(files::file_beginning(), 1);
  EXPECT_EQ(files::files_state.new_file, 0);
  EXPECT_EQ(buffer_lines(), (lines_t{"n"}));
  finish();
  EXPECT_EQ(directory(), (std::map<std::string, std::string>{{"NEW.TXT", "n\n"}}));
}

// After two cycles the abort names F.$$2, which keeps the edits up to the
// second cycle; the work file goes; the starting file is as it was.
TEST_F(FilesTest, AbortAfterTwoCyclesNamesTheIntermediateFile) {
  write_file("F.TXT", "a\r\n");
  begin({"F.TXT"});
  (void)buffer::insert_char('1');
  (void)files::file_beginning();
  (void)buffer::insert_char('2');
  (void)files::file_beginning();
  (void)buffer::insert_char('3');
  std::string dump = dir + "/../" + dir.substr(dir.rfind('/') + 1) + ".dump";
  setenv("NEB_SCREEN_DUMP", dump.c_str(), 1);
  EXPECT_EXIT(files::abort_edit(), ::testing::ExitedWithCode(0), "");
  unsetenv("NEB_SCREEN_DUMP");
  std::string screen = read_file(dump);
  std::remove(dump.c_str());
  EXPECT_NE(screen.find("File begin used, intermediate edits in: F.$$2\n"), std::string::npos) << screen;
  EXPECT_EQ(directory(), (std::map<std::string, std::string>{{"F.TXT", "a\r\n"}, {"F.$$2", "21a\r\n"}}));
}

TEST_F(FilesTest, AbortWithoutCyclesLeavesOnlyTheStartingFile) {
  write_file("F.TXT", "a\r\n");
  begin({"F.TXT"});
  (void)buffer::insert_char('1');
  (void)files::write_buffer(1);
  EXPECT_EXIT(files::abort_edit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(directory(), (std::map<std::string, std::string>{{"F.TXT", "a\r\n"}}));
}

}  // namespace

namespace {

// A save buffer so full that an empty buffer leaves no more than the read
// reserve: the fills of the copy-through read nothing, and the rest of the
// file still reaches the output, at the end of the edit and at ^B.
TEST_F(FilesTest, AFullSaveBufferDoesNotCutTheCopyThrough) {
  for (int begin_first : {0, 1}) {
    SCOPED_TRACE(begin_first ? "after ^B" : "at the end");
    start(8000);
    std::string file = numbered_lines(1, 3000);
    write_file("F.TXT", file);
    begin({"F.TXT", "-s"});  // a reserve of 9000, more than this store holds
    ASSERT_EQ(buffer::buffer_state.next_line_slot, 1);
    if (begin_first) (void)files::file_beginning();
    finish();
    EXPECT_TRUE(read_file("F.TXT") == file);
    std::remove("F.BAK");
  }
}

}  // namespace
