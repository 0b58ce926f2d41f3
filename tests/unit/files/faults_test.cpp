// Injected failures of writes, closes, renames and re-opens: whatever
// fails, the starting file is intact, the user is told, and the directory
// holds what the messages say.
#include "editor/files/input_check.h"
#include "editor/shell/edit_loop.h"
#include "platform/internal.h"
#include "tests/unit/files/files_fixture.h"

using namespace files_fixture;
using dir_t = std::map<std::string, std::string>;

namespace {

// Closes are counted from the fault on: the input is closed first, so the
// work file's close is the second.
enum class moment { at_start, at_end, during_write, during_begin };

struct fault_case {
  const char* name;
  std::vector<std::string> args;
  moment when;
  const char* fault;  // as NEB_FAULT writes it
  int status;         // the program's exit status
  const char* told;   // on the screen at the end
  dir_t after;
  // 1: F.TXT has a second name, G.TXT, so the output is copied into it in
  // place; 0: it is replaced by a rename.
  int linked = 0;
};

// The faults as NEB_FAULT gives them, items separated by commas.
void set_fault(const char* fault) { platform::set_faults_from_text(fault); }

class Faults : public FilesTest, public ::testing::WithParamInterface<fault_case> {
 protected:
  // One whole edit that puts "X" before "a", with the fault set at its
  // moment; it ends the process as the editor would.
  [[noreturn]] void edit(const fault_case& c) {
    if (c.when == moment::at_start) {
      set_fault(c.fault);
      platform::push_keys("y");  // the edit goes on read-only when asked
    }
    begin(c.args);
    (void)buffer::insert_char('X');
    if (c.when == moment::during_write || c.when == moment::during_begin) {
      set_fault(c.fault);
      if (c.when == moment::during_write)
        (void)shell::dispatch_command(shell::cmd_write_buffer, 1);
      else
        (void)files::file_beginning();
      // The edit goes on: the buffer is still there or can be read again.
      (void)buffer::insert_char('Y');
    } else if (c.when == moment::at_end) {
      set_fault(c.fault);
    }
    finish();
    platform::exit_program(0);
  }
};

TEST_P(Faults, StartingFileIsAlwaysIntact) {
  const fault_case& c = GetParam();
  write_file("F.TXT", "a\r\n");
  if (c.linked) {
    ASSERT_EQ(link("F.TXT", "G.TXT"), 0);
  }
  std::string dump = dir + ".dump";
  setenv("NEB_SCREEN_DUMP", dump.c_str(), 1);
  EXPECT_EXIT(edit(c), ::testing::ExitedWithCode(c.status), "");
  unsetenv("NEB_SCREEN_DUMP");
  std::string screen = read_file(dump);
  std::remove(dump.c_str());
  EXPECT_EQ(read_file("F.TXT"), "a\r\n");
  EXPECT_EQ(directory(), c.after);
  // The other name is still the same file, whatever happened to its text.
  if (c.linked) {
    EXPECT_EQ(same_file("F.TXT", "G.TXT"), 1);
  }
  EXPECT_NE(screen.find(c.told), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Files, Faults,
    ::testing::Values(
        fault_case{"WriteAtTheEnd", {"F.TXT"}, moment::at_end, "write:1", 1,
                   "output written so far is in F.TXT.rec.1", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", ""}}},
        fault_case{"CloseAtTheEnd", {"F.TXT"}, moment::at_end, "close:2", 1,
                   "F.TXT is unchanged.", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        fault_case{"OutputReplace", {"F.TXT"}, moment::at_end, "rename:1", 1,
                   "F.$$1 not renamed to F.TXT", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        fault_case{"BackupRenameWithoutLinks", {"F.TXT"}, moment::at_end, "link:1,rename:1", 1,
                   "F.TXT not renamed to F.BAK", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        fault_case{"OutputRenameWithoutLinks", {"F.TXT"}, moment::at_end, "link:1,rename:2", 1,
                   "F.$$1 not renamed to F.TXT", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        fault_case{"OutputReplaceWithoutBackups", {"F.TXT", "-nob"}, moment::at_end, "rename:1", 1,
                   "complete output is in F.TXT.rec.1", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        fault_case{"NamedOutputRename", {"F.TXT", "-o=N.TXT"}, moment::at_end, "rename:1", 1,
                   "F.$$1 not renamed to N.TXT", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        fault_case{"WriteDuringW", {"F.TXT"}, moment::during_write, "write:1", 1,
                   "F.TXT is unchanged.", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", ""}}},
        fault_case{"WriteDuringB", {"F.TXT"}, moment::during_begin, "write:1", 1,
                   "F.TXT is unchanged.", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", ""}}},
        fault_case{"CloseDuringB", {"F.TXT"}, moment::during_begin, "close:2", 1,
                   "F.TXT is unchanged.", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        fault_case{"ReopenOfInputDuringB", {"F.TXT"}, moment::during_begin, "open:.$$1", 0,
                   "last file beginning are in F.TXT.rec.1", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        fault_case{"CreateOfWorkFileDuringB", {"F.TXT"}, moment::during_begin, "open:.$$2", 0,
                   "last file beginning are in F.TXT.rec.1", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        // The work file held by another running edit: at the start the
        // edit goes on read-only; at ^B the cycle's next file is left to
        // the other edit and this one goes on read-only with its edits in
        // the file it has.
        fault_case{"WorkFileHeldAtTheStart", {"F.TXT"}, moment::at_start, "lock:1", 0,
                   "F.$$1 is held by another running edit.", {{"F.TXT", "a\r\n"}}},
        fault_case{"WorkFileHeldDuringB", {"F.TXT"}, moment::during_begin, "lock:1", 0,
                   "last file beginning are in F.TXT.rec.1", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        // The work file never reaches the disk: nothing takes its place.
        fault_case{"SyncOfWorkFile", {"F.TXT"}, moment::at_end, "sync:1", 1,
                   "nothing was renamed or deleted", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        fault_case{"SyncDuringB", {"F.TXT"}, moment::during_begin, "sync:1", 1,
                   "F.TXT is unchanged.", {{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}},
        // Copied in place (a second name, or an owner a new file cannot
        // have): the backup copy first, then the output into the file; a
        // copy that fails part of the way is undone from the backup.
        fault_case{"BackupCopy", {"F.TXT"}, moment::at_end, "copy:1", 1,
                   "F.TXT not copied to F.BAK",
                   {{"F.TXT", "a\r\n"}, {"G.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}, 1},
        fault_case{"SyncOfBackupCopy", {"F.TXT"}, moment::at_end, "sync:2", 1,
                   "F.TXT not copied to F.BAK",
                   {{"F.TXT", "a\r\n"}, {"G.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}, 1},
        fault_case{"SyncOfTheBackupsName", {"F.TXT"}, moment::at_end, "sync:3", 1,
                   "F.TXT not copied to F.BAK",
                   {{"F.TXT", "a\r\n"}, {"G.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}, 1},
        fault_case{"CopyIntoTheStartingFile", {"F.TXT"}, moment::at_end, "copy:2", 1,
                   "F.$$1 not copied to F.TXT",
                   {{"F.TXT", "a\r\n"}, {"G.TXT", "a\r\n"}, {"F.BAK", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}},
                   1},
        // The undoing fails too (its flush here, after the backup's two and
        // the mark of the copy): the backup is named.
        fault_case{"RestoreFromTheBackup", {"F.TXT"}, moment::at_end, "copy:2,sync:5", 1,
                   "The text of F.TXT as it was is in F.BAK",
                   {{"F.TXT", "a\r\n"}, {"G.TXT", "a\r\n"}, {"F.BAK", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}},
                   1},
        fault_case{"SyncOfCopyIntoTheStartingFile", {"F.TXT", "-nob"}, moment::at_end, "sync:5", 1,
                   "F.TXT is unchanged.",
                   {{"F.TXT", "a\r\n"}, {"G.TXT", "a\r\n"}, {"F.BAK", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}},
                   1},
        fault_case{"CopyWhenTheOwnerCannotBeGiven", {"F.TXT"}, moment::at_end, "chown:1,copy:2", 1,
                   "F.$$1 not copied to F.TXT",
                   {{"F.TXT", "a\r\n"}, {"F.BAK", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed write keeps the buffer: nothing that exists only there is lost,
// and the work file is given up for good.
TEST_F(FilesTest, FailedWriteKeepsTheBufferAndRefusesMore) {
  write_file("F.TXT", "a\r\nb\r\n");
  begin({"F.TXT"});
  platform::fail_nth_write(1);
  EXPECT_EQ(files::write_buffer(1), 0);
  EXPECT_EQ(edit_fixture::buffer_lines(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(files::files_state.output_failed, 1);
  EXPECT_NE(edit_fixture::message_row().find("Write error"), std::string::npos);
  EXPECT_EQ(files::write_buffer(1), 0);  // no second try on a broken file
  EXPECT_EQ(files::file_beginning(), 0);
  EXPECT_EQ(edit_fixture::buffer_lines(), (std::vector<std::string>{"a", "b"}));
}

// The message says why ^B could not go on, and where the edits are.
TEST_F(FilesTest, HeldCycleFileIsNamedAtTheFileBeginning) {
  write_file("F.TXT", "a\r\n");
  begin({"F.TXT"});
  platform::fail_nth_lock(1);
  EXPECT_EQ(files::file_beginning(), 0);
  EXPECT_EQ(edit_fixture::message_row().find(
                "Error re-opening F.$$2, held by another edit: read only, edits in F.$$1"),
            0u)
      << edit_fixture::message_row();
}

// After "Error re-opening" the edit goes on read-only: ^W writes nothing,
// ^B is refused, and nothing is deleted at the end.
TEST_F(FilesTest, AfterErrorReopeningNothingTouchesTheFailedFile) {
  write_file("F.TXT", "a\r\n");
  begin({"F.TXT"});
  (void)buffer::insert_char('X');
  platform::fail_open_of(".$$2");
  EXPECT_EQ(files::file_beginning(), 0);
  platform::clear_faults();
  EXPECT_NE(edit_fixture::message_row().find("Error re-opening F.$$2"), std::string::npos)
      << edit_fixture::message_row();
  EXPECT_EQ(files::files_state.read_only, 1);
  EXPECT_EQ(edit_fixture::buffer_lines(), (std::vector<std::string>{"Xa"}));  // the edited file
  (void)files::write_buffer(1);
  EXPECT_EQ(files::file_beginning(), 0);
  finish();
  // The edits the cycle finished are kept where no later edit removes them.
  EXPECT_EQ(directory(), (dir_t{{"F.TXT", "a\r\n"}, {"F.TXT.rec.1", "Xa\r\n"}}));
}

}  // namespace

namespace {

// A read error in the input is no end of the file: the output would lack
// the rest of it, so it never takes the starting file's place.
TEST_F(FilesTest, ReadErrorNeverPassesForTheEnd) {
  start(4001);
  std::string file = numbered_lines(1, 5000);
  write_file("F.TXT", file);
  begin({"F.TXT"});
  // From here on the input fails: reading a process's memory at offset 0
  // is an I/O error.
  (void)platform::dos_close(files::files_state.in_file);
  files::set_input_file(platform::dos_open("/proc/self/mem"));
  ASSERT_NE(files::files_state.in_file, nullptr);
  // Another file put in the input's place is a changed input; here it is
  // to be read as the input itself.
  files::forget_input_state();
  for (int i = 0; i < 100 && !files::files_state.input_eof; ++i)
    (void)shell::dispatch_command(shell::cmd_write_buffer, 1);
  EXPECT_EQ(files::files_state.output_failed, 1);
  EXPECT_EQ(files::file_beginning(), 0);
  EXPECT_EXIT(finish(), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(read_file("F.TXT"), file);
  EXPECT_EQ(file_names(), (std::vector<std::string>{"F.TXT", "F.TXT.rec.1"}));
}

}  // namespace
