// The end of an edit where the file's name, its folder or its rename stand
// in the way: the editor's own names edited, output kept where no later edit
// removes it, a copy in place that a kill cut short, a rename refused, a work
// file removed by another program, and a starting file changed underneath
// just before the rename.  Whatever happens, every file keeps its text.
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>

#include "editor/buffer/store.h"
#include "editor/files/input_check.h"
#include "editor/files/recovery.h"
#include "editor/files/yank.h"
#include "platform/internal.h"
#include "tests/unit/files/files_fixture.h"

using namespace files_fixture;
using dir_t = std::map<std::string, std::string>;

namespace {

ino_t inode(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Every row of the emulated screen, one line each.
std::string screen_text() {
  std::string shown;
  for (int row = 0; row < 25; ++row) shown += platform::screen_row_text(row) + "\n";
  return shown;
}

// The files of the user's private folder (XDG_STATE_HOME/neb), by name.
dir_t private_files() {
  dir_t files;
  std::string folder = std::string(std::getenv("XDG_STATE_HOME")) + "/neb";
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return files;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") files[name] = read_file(folder + "/" + name);
  }
  closedir(dir);
  return files;
}

// The edit that ends the process: what it shows on the way out goes to the
// screen dump, read back afterwards.
class Ending : public FilesTest {
 protected:
  std::string dump() { return dir + ".dump"; }
  void SetUp() override {
    FilesTest::SetUp();
    setenv("NEB_SCREEN_DUMP", dump().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("NEB_SCREEN_DUMP");
    std::remove(dump().c_str());
    FilesTest::TearDown();
  }
  std::string shown() { return read_file(dump()); }
};

// ---- The editor's own names ----------------------------------------------

struct own_case {
  const char* name;
  const char* edited;
  int backups;        // 0: -nob
  int begin_cycle;    // how often ^B follows a change, each with another
  dir_t before;
  dir_t after;
  const char* told;   // a line of the end, or ""
};

class OwnNames : public FilesTest, public ::testing::WithParamInterface<own_case> {};

// The edited file ends with its name and its new text; every other file
// keeps its text, except the old backup that the backup rule replaces.
TEST_P(OwnNames, EveryFileKeepsItsText) {
  const own_case& c = GetParam();
  for (auto& [name, bytes] : c.before) write_file(name, bytes);
  std::vector<std::string> args = {c.edited};
  if (!c.backups) args.push_back("-nob");
  begin(args);
  (void)buffer::insert_char('X');
  for (int cycle = 0; cycle < c.begin_cycle; ++cycle) {
    ASSERT_EQ(files::file_beginning(), 1) << screen_text();
    (void)buffer::insert_char('Y');
  }
  platform::reset_screen();
  finish();
  EXPECT_EQ(directory(), c.after);
  if (c.told[0]) {
    EXPECT_NE(screen_text().find(c.told), std::string::npos) << screen_text();
  }
}

const dir_t others = {{"n.txt", "t\r\n"}};

dir_t with(dir_t files, const dir_t& more) {
  files.insert(more.begin(), more.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(
    Files, OwnNames,
    ::testing::Values(
        // Its backup name is its own: the old text is its next recovery file.
        own_case{"Backup", "y.BAK", 1, 0, {{"y.BAK", "a\r\n"}, {"y.BAK.rec.1", "older\r\n"}},
                 {{"y.BAK", "Xa\r\n"}, {"y.BAK.rec.1", "older\r\n"}, {"y.BAK.rec.2", "a\r\n"}},
                 "The text y.BAK had is kept in y.BAK.rec.2"},
        own_case{"BackupWithoutBackups", "y.BAK", 0, 0, {{"y.BAK", "a\r\n"}}, {{"y.BAK", "Xa\r\n"}}, ""},
        own_case{"BackupThroughACycle", "y.BAK", 1, 1, {{"y.BAK", "a\r\n"}},
                 {{"y.BAK", "YXa\r\n"}, {"y.BAK.rec.1", "a\r\n"}}, "y.BAK.rec.1"},
        // The work file's name is its own: the work file takes the whole
        // name and an ending, n.$$1.$$1.
        own_case{"WorkFile", "n.$$1", 1, 0, with(others, {{"n.$$1", "a\r\n"}, {"n.BAK", "old\r\n"}}),
                 with(others, {{"n.$$1", "Xa\r\n"}, {"n.BAK", "a\r\n"}}), ""},
        own_case{"WorkFileWithoutBackups", "n.$$1", 0, 0, with(others, {{"n.$$1", "a\r\n"}}),
                 with(others, {{"n.$$1", "Xa\r\n"}}), ""},
        own_case{"WorkFileThroughACycle", "n.$$1", 1, 1, with(others, {{"n.$$1", "a\r\n"}}),
                 with(others, {{"n.$$1", "YXa\r\n"}, {"n.BAK", "a\r\n"}}), ""},
        // The cycle's second name is its own.
        own_case{"CycleFile", "n.$$2", 1, 1, with(others, {{"n.$$2", "a\r\n"}}),
                 with(others, {{"n.$$2", "YXa\r\n"}, {"n.BAK", "a\r\n"}}), ""},
        own_case{"CycleFileWithoutBackups", "n.$$2", 0, 1, with(others, {{"n.$$2", "a\r\n"}}),
                 with(others, {{"n.$$2", "YXa\r\n"}}), ""},
        // Cycles on and on: no name of the cycle is another file's (n.$$1),
        // and none is left behind.
        own_case{"CycleFileThroughThreeCycles", "n.$$2", 1, 3,
                 with(others, {{"n.$$2", "a\r\n"}, {"n.$$1", "b\r\n"}}),
                 with(others, {{"n.$$2", "YYYXa\r\n"}, {"n.$$1", "b\r\n"}, {"n.BAK", "a\r\n"}}), ""},
        // A recovery file: edited like any file, its own recovery files
        // and the file it recovers untouched.
        own_case{"RecoveryFile", "n.rec.1", 1, 0, with(others, {{"n.rec.1", "a\r\n"}, {"n.rec.2", "b\r\n"}}),
                 with(others, {{"n.rec.1", "Xa\r\n"}, {"n.rec.2", "b\r\n"}, {"n.rec.BAK", "a\r\n"}}), ""},
        own_case{"RecoveryFileWithoutBackups", "n.rec.1", 0, 1, with(others, {{"n.rec.1", "a\r\n"}}),
                 with(others, {{"n.rec.1", "YXa\r\n"}}), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Output kept where no later edit removes it --------------------------

struct kept_case {
  const char* name;
  std::string edited;
  dir_t planted;          // besides the edited file
  int beside;             // 1: kept as EDITED.rec.1 beside; 0: in the private folder
};

class KeptOutput : public Ending, public ::testing::WithParamInterface<kept_case> {};

// A rename refused at the end keeps the output as a recovery file; the next
// edit of the file names it first and leaves it, and so does every later one.
TEST_P(KeptOutput, OutlivesTheNextEdit) {
  const kept_case& c = GetParam();
  write_file(c.edited, "a\r\n");
  for (auto& [name, bytes] : c.planted) write_file(name, bytes);
  EXPECT_EXIT(
      {
        begin({c.edited});
        (void)buffer::insert_char('X');
        platform::fail_nth_rename(1);
        finish();
        platform::exit_program(0);
      },
      ::testing::ExitedWithCode(1), "");
  const std::string kept = c.beside ? c.edited + ".rec.1" : "";
  EXPECT_EQ(read_file(c.edited), "a\r\n");
  const dir_t held = c.beside ? dir_t{{kept, "Xa\r\n"}} : private_files();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held.begin()->second, "Xa\r\n");
  // A name in the private folder, too long to follow the text on its row,
  // starts a row of its own (which shows 80 columns of it).
  const std::string path = std::string(std::getenv("XDG_STATE_HOME")) + "/neb/" + held.begin()->first;
  const std::string text = "The complete output is in ";
  const std::string told = c.beside ? text + kept
                           : text.size() + path.size() <= 80
                               ? text + path + "\n"
                               : "The complete output is in\n" + path.substr(0, 80) + (path.size() <= 80 ? "\n" : "");
  EXPECT_NE(shown().find(told), std::string::npos) << shown();
  // The next edit: the recovery file is found, and stays.
  start(20000);
  begin({c.edited});
  char found[files::name_max + 16];
  ASSERT_EQ(files::find_recovery_file(found, sizeof found), 1);
  EXPECT_NE(std::string(found).find(c.beside ? kept : held.begin()->first), std::string::npos) << found;
  (void)buffer::insert_char('Z');
  finish();
  EXPECT_EQ(read_file(c.edited), "Za\r\n");
  dir_t after = with(c.planted, {{c.edited, "Za\r\n"}});
  if (c.beside) after[kept] = "Xa\r\n";
  after[c.edited.substr(0, c.edited.rfind('.')) + ".BAK"] = "a\r\n";
  EXPECT_EQ(directory(), after);
  if (!c.beside) {
    EXPECT_EQ(private_files(), held);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeptOutput,
    ::testing::Values(kept_case{"BesideTheFile", "F.TXT", {}, 1},
                      // Every number taken: the private folder.
                      kept_case{"NoNumberLeft", "F.TXT", {{"F.TXT.rec.9999", "planted"}}, 0},
                      // NAME.rec.1 would be longer than a name may be.
                      kept_case{"NameTooLong", std::string(248, 'n') + ".TXT", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A copy in place that a kill cut short -------------------------------

// Killed half-way through the copy into a file with a second name: the next
// edit tells where the old text and the new are, keeps both, and does not
// build on the half-written file; the one after goes on as usual.
TEST_F(Ending, CopyCutOffByAKillIsToldAndNotBuiltOn) {
  const std::string text = numbered_lines(1, 20000), edited = "X" + text;
  write_file("F.TXT", text);
  ASSERT_EQ(link("F.TXT", "G.TXT"), 0);
  EXPECT_EXIT(
      {
        begin({"F.TXT"});
        (void)buffer::insert_char('X');
        platform::kill_in_nth_copy(2);  // the first is the backup copy
        finish();
        platform::exit_program(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  ASSERT_NE(read_file("F.TXT"), text);
  ASSERT_EQ(read_file("F.BAK"), text);
  ASSERT_EQ(read_file("F.$$1"), edited);
  start(20000);
  platform::push_keys("y");  // read-only, when asked
  begin({"F.TXT"});
  const std::string told = screen_text();
  EXPECT_NE(told.find("F.TXT was being rewritten in place when its edit was cut off"), std::string::npos)
      << told;
  EXPECT_NE(told.find("Its text as it was is in F.BAK"), std::string::npos) << told;
  EXPECT_NE(told.find("The new text is in F.TXT.rec.1"), std::string::npos) << told;
  EXPECT_NE(told.find("Continue in read only mode? (y/n) y"), std::string::npos) << told;
  EXPECT_EQ(files::files_state.read_only, 1);
  const std::string half = read_file("F.TXT");
  finish();
  EXPECT_EQ(directory(), (dir_t{{"F.TXT", half}, {"G.TXT", half}, {"F.BAK", text}, {"F.TXT.rec.1", edited}}));
  // Told once: the next edit is an edit as any other.
  start(20000);
  begin({"F.TXT"});
  EXPECT_EQ(files::files_state.read_only, 0);
}

// ---- A rename refused -----------------------------------------------------

struct refused_case {
  const char* name;
  std::vector<std::string> args;
  const char* fault;
  dir_t after;
  int in_place;  // 1: F.TXT is the same file as before
};

class RefusedRename : public FilesTest, public ::testing::WithParamInterface<refused_case> {};

// A file that cannot be renamed over (a mount point: EBUSY; another file
// system: EXDEV) is rewritten in place; an output named on another file
// system is copied there, flushed, then put in place.
TEST_P(RefusedRename, OutputStillTakesItsPlace) {
  const refused_case& c = GetParam();
  write_file("F.TXT", "a\r\n");
  write_file("E.TXT", "e\r\n");
  const ino_t before = inode("F.TXT");
  platform::push_keys("y");  // an existing output is replaced
  begin(c.args);
  (void)buffer::insert_char('X');
  platform::set_faults_from_text(c.fault);
  finish();
  EXPECT_EQ(directory(), c.after);
  if (c.in_place) {
    EXPECT_EQ(inode("F.TXT"), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedRename,
    ::testing::Values(
        refused_case{"MountPoint", {"F.TXT"}, "busy:1",
                     {{"F.TXT", "Xa\r\n"}, {"F.BAK", "a\r\n"}, {"E.TXT", "e\r\n"}}, 1},
        refused_case{"MountPointWithoutBackups", {"F.TXT", "-nob"}, "busy:1",
                     {{"F.TXT", "Xa\r\n"}, {"E.TXT", "e\r\n"}}, 1},
        refused_case{"OtherFileSystem", {"F.TXT"}, "xdev:1",
                     {{"F.TXT", "Xa\r\n"}, {"F.BAK", "a\r\n"}, {"E.TXT", "e\r\n"}}, 1},
        // Without second names the file itself would be renamed first.
        refused_case{"MountPointWithoutLinks", {"F.TXT"}, "link:1,busy:1",
                     {{"F.TXT", "Xa\r\n"}, {"F.BAK", "a\r\n"}, {"E.TXT", "e\r\n"}}, 1},
        refused_case{"OutputOnAnotherFileSystem", {"F.TXT", "-o=N.TXT"}, "xdev:1",
                     {{"F.TXT", "a\r\n"}, {"N.TXT", "Xa\r\n"}, {"E.TXT", "e\r\n"}}, 1},
        refused_case{"ExistingOutputOnAnotherFileSystem", {"F.TXT", "-o=E.TXT"}, "xdev:1",
                     {{"F.TXT", "a\r\n"}, {"E.TXT", "Xa\r\n"}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A work file removed by another program -------------------------------

// At ^B it is written again from what the edit holds of it, and the cycle
// goes on from it.
TEST_F(FilesTest, WorkFileRemovedBeforeTheFileBeginning) {
  write_file("F.TXT", numbered_lines(1, 3));
  begin({"F.TXT"});
  (void)buffer::insert_char('X');
  ASSERT_EQ(std::remove("F.$$1"), 0);
  ASSERT_EQ(files::file_beginning(), 1) << screen_text();
  EXPECT_EQ(files::files_state.read_only, 0);
  (void)buffer::insert_char('Y');
  finish();
  EXPECT_EQ(directory(), (dir_t{{"F.TXT", "YX" + numbered_lines(1, 3)}, {"F.BAK", numbered_lines(1, 3)}}));
}

// At a signal the recovery file is made from what the edit holds.
TEST_F(FilesTest, WorkFileRemovedBeforeASignal) {
  write_file("F.TXT", numbered_lines(1, 3));
  begin({"F.TXT"});
  (void)buffer::insert_char('X');
  ASSERT_EQ(std::remove("F.$$1"), 0);
  char kept[files::name_max + 16];
  ASSERT_EQ(files::keep_recovery_file(kept, sizeof kept), 1);
  EXPECT_EQ(std::string(kept), "F.TXT.rec.1");
  EXPECT_EQ(directory(), (dir_t{{"F.TXT", numbered_lines(1, 3)}, {"F.TXT.rec.1", "X" + numbered_lines(1, 3)}}));
}

// ---- Changed underneath, up to the rename --------------------------------

struct underneath_case {
  const char* name;
  int linked;  // 1: rewritten in place
  int appended;  // 1: appended to; 0: another file renamed over it
};

class ChangedUnderneath : public Ending, public ::testing::WithParamInterface<underneath_case> {};

// After the last byte of the input was copied: an append, or another
// program's file renamed over the name, is no file to replace.  The file is
// left as the other program made it, the old backup stays, and the whole
// output is kept and named; status 1.
TEST_P(ChangedUnderneath, NothingReplacedOutputKept) {
  const underneath_case& c = GetParam();
  write_file("F.TXT", "a\r\n");
  write_file("F.BAK", "old\r\n");
  if (c.linked) {
    ASSERT_EQ(link("F.TXT", "G.TXT"), 0);
  }
  EXPECT_EXIT(
      {
        begin({"F.TXT"});
        (void)buffer::insert_char('X');
        files::copy_rest();
        if (c.appended) {
          int fd = open("F.TXT", O_WRONLY | O_APPEND);
          if (write(fd, "more\r\n", 6) != 6) std::abort();
          close(fd);
        } else {
          write_file("NEW", "theirs\r\n");
          std::rename("NEW", "F.TXT");
        }
        files::finish_output();
        platform::exit_program(0);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_NE(shown().find("F.TXT was changed by another program during the edit."), std::string::npos) << shown();
  EXPECT_NE(shown().find("The output of the edit is in F.TXT.rec.1"), std::string::npos) << shown();
  dir_t after = {{"F.TXT", c.appended ? "a\r\nmore\r\n" : "theirs\r\n"}, {"F.BAK", "old\r\n"},
                 {"F.TXT.rec.1", "Xa\r\n"}};
  if (c.linked) after["G.TXT"] = c.appended ? "a\r\nmore\r\n" : "a\r\n";
  EXPECT_EQ(directory(), after);
}

INSTANTIATE_TEST_SUITE_P(Files, ChangedUnderneath,
                         ::testing::Values(underneath_case{"Appended", 0, 1}, underneath_case{"RenamedOver", 0, 0},
                                           underneath_case{"AppendedToASecondName", 1, 1},
                                           underneath_case{"RenamedOverASecondName", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The starting file held -----------------------------------------------

// Another running edit holds the file itself (its work file may be in its
// own user's private folder): this edit is told and goes on read-only.
TEST_F(FilesTest, StartingFileHeldByAnotherEdit) {
  write_file("F.TXT", "a\r\n");
  int other = open("F.TXT", O_RDONLY);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  platform::push_keys("y");
  begin({"F.TXT"});
  EXPECT_NE(screen_text().find("F.TXT is held by another running edit."), std::string::npos) << screen_text();
  EXPECT_EQ(files::files_state.read_only, 1);
  finish();
  close(other);
  EXPECT_EQ(directory(), (dir_t{{"F.TXT", "a\r\n"}}));
}

// While the edit runs, a second edit cannot take the file.
TEST_F(FilesTest, StartingFileHeldForTheWholeEdit) {
  write_file("F.TXT", "a\r\n");
  begin({"F.TXT"});
  int other = open("F.TXT", O_RDONLY);
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  (void)buffer::insert_char('X');
  finish();
  close(other);
  other = open("F.TXT", O_RDONLY);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "let go at the end";
  close(other);
}

}  // namespace
