// The starting file as Linux has it: reached through symbolic links, known
// by other names, owned by another user; and work files that another
// running edit holds.
#include <sys/file.h>
#include <sys/stat.h>

#include <functional>

#include "platform/internal.h"
#include "tests/unit/files/files_fixture.h"

using namespace files_fixture;
using dir_t = std::map<std::string, std::string>;

namespace {

// Every file below the current directory with its contents, read through
// links; a folder's files as "folder/name".
dir_t tree(const std::string& folder = "") {
  dir_t files;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = folder.empty() ? name : folder + "/" + name;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      dir_t inner = tree(path);
      files.insert(inner.begin(), inner.end());
    } else {
      files[path] = read_file(path);
    }
  }
  closedir(dir);
  return files;
}

std::string link_target(const std::string& name) {
  char target[4096];
  ssize_t n = readlink(name.c_str(), target, sizeof target);
  return n < 0 ? "(no link)" : std::string(target, size_t(n));
}

ino_t inode(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 ? info.st_ino : 0;
}

// An edit that puts "X" before the first line of the file it is started
// on, with the files made first.
struct place_case {
  const char* name;
  std::function<void()> make;
  std::vector<std::string> args;
  const char* keys;   // answers to the start-up questions
  const char* fault;  // as NEB_FAULT writes it, set before the end
  dir_t after;
  std::map<std::string, std::string> links;  // still links, to these targets
  const char* kept;   // rewritten in place: the same file as before the edit
  const char* other;  // a second name that must still be the same file as `kept`
};

class Places : public FilesTest, public ::testing::WithParamInterface<place_case> {};

TEST_P(Places, OutputTakesThePlaceOfTheFileItself) {
  const place_case& c = GetParam();
  c.make();
  const ino_t before = c.kept ? inode(c.kept) : 0;
  platform::push_keys(c.keys);
  begin(c.args);
  (void)buffer::insert_char('X');
  platform::set_faults_from_text(c.fault);
  finish();
  EXPECT_EQ(tree(), c.after);
  for (auto& [name, target] : c.links) EXPECT_EQ(link_target(name), target) << name;
  if (c.kept) {
    EXPECT_EQ(inode(c.kept), before);
  }
  if (c.other) {
    EXPECT_EQ(same_file(c.kept, c.other), 1);
  }
}

void in_sub(const char* name) {
  mkdir("sub", 0755);
  write_file(std::string("sub/") + name, "a\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, Places,
    ::testing::Values(
        // The work file and the backup are made beside the target.
        place_case{"LinkEditsItsTarget",
                   [] {
                     in_sub("T.TXT");
                     ASSERT_EQ(symlink("sub/T.TXT", "F.TXT"), 0);
                   },
                   {"F.TXT"}, "", "",
                   {{"F.TXT", "Xa\r\n"}, {"sub/T.TXT", "Xa\r\n"}, {"sub/T.BAK", "a\r\n"}},
                   {{"F.TXT", "sub/T.TXT"}}, nullptr, nullptr},
        // A relative target is taken from the directory of its own link.
        place_case{"ChainOfLinks",
                   [] {
                     in_sub("T.TXT");
                     ASSERT_EQ(symlink("T.TXT", "sub/M.TXT"), 0);
                     ASSERT_EQ(symlink("sub/M.TXT", "F.TXT"), 0);
                   },
                   {"F.TXT"}, "", "",
                   {{"F.TXT", "Xa\r\n"}, {"sub/M.TXT", "Xa\r\n"}, {"sub/T.TXT", "Xa\r\n"},
                    {"sub/T.BAK", "a\r\n"}},
                   {{"F.TXT", "sub/M.TXT"}, {"sub/M.TXT", "T.TXT"}}, nullptr, nullptr},
        place_case{"NewFileThroughALinkToNothing",
                   [] {
                     mkdir("sub", 0755);
                     ASSERT_EQ(symlink("sub/N.TXT", "F.TXT"), 0);
                   },
                   {"F.TXT"}, "y", "",
                   {{"F.TXT", "X\n"}, {"sub/N.TXT", "X\n"}},
                   {{"F.TXT", "sub/N.TXT"}}, nullptr, nullptr},
        // A rename would leave the other name with the old text.
        place_case{"SecondNameSeesTheEdit",
                   [] {
                     write_file("F.TXT", "a\r\n");
                     ASSERT_EQ(link("F.TXT", "G.TXT"), 0);
                   },
                   {"F.TXT"}, "", "",
                   {{"F.TXT", "Xa\r\n"}, {"G.TXT", "Xa\r\n"}, {"F.BAK", "a\r\n"}},
                   {}, "F.TXT", "G.TXT"},
        place_case{"SecondNameWithoutBackup",
                   [] {
                     write_file("F.TXT", "a\r\n");
                     ASSERT_EQ(link("F.TXT", "G.TXT"), 0);
                     write_file("F.BAK", "old");
                   },
                   {"F.TXT", "-nob"}, "", "",
                   {{"F.TXT", "Xa\r\n"}, {"G.TXT", "Xa\r\n"}},
                   {}, "F.TXT", "G.TXT"},
        // A new file could not have the starting file's owner.
        place_case{"OwnerThatCannotBeGiven",
                   [] { write_file("F.TXT", "a\r\n"); },
                   {"F.TXT"}, "", "chown:1",
                   {{"F.TXT", "Xa\r\n"}, {"F.BAK", "a\r\n"}},
                   {}, "F.TXT", nullptr},
        // Written to another name: the starting file and its names stay.
        place_case{"SecondNameAndOutputNamed",
                   [] {
                     write_file("F.TXT", "a\r\n");
                     ASSERT_EQ(link("F.TXT", "G.TXT"), 0);
                   },
                   {"F.TXT", "-o=N.TXT"}, "", "",
                   {{"F.TXT", "a\r\n"}, {"G.TXT", "a\r\n"}, {"N.TXT", "Xa\r\n"}},
                   {}, "F.TXT", "G.TXT"},
        // An output named by a link goes to its target, and the link stays.
        place_case{"OutputNamedByALink",
                   [] {
                     write_file("F.TXT", "a\r\n");
                     in_sub("T.TXT");
                     ASSERT_EQ(symlink("sub/T.TXT", "O.TXT"), 0);
                   },
                   {"F.TXT", "-o=O.TXT"}, "y", "",
                   {{"F.TXT", "a\r\n"}, {"O.TXT", "Xa\r\n"}, {"sub/T.TXT", "Xa\r\n"}},
                   {{"O.TXT", "sub/T.TXT"}}, "F.TXT", nullptr},
        // The same for a link named at the end, after the first name is refused.
        place_case{"LinkNamedAtTheEnd",
                   [] {
                     write_file("F.TXT", "a\r\n");
                     write_file("E.TXT", "e");
                     in_sub("T.TXT");
                     ASSERT_EQ(symlink("sub/T.TXT", "O.TXT"), 0);
                   },
                   {"F.TXT", "-o=E.TXT"}, "nO.TXT\ry", "",
                   {{"F.TXT", "a\r\n"}, {"E.TXT", "e"}, {"O.TXT", "Xa\r\n"}, {"sub/T.TXT", "Xa\r\n"}},
                   {{"O.TXT", "sub/T.TXT"}}, "F.TXT", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Run as root on another user's file, the new file is that user's, with the
// file's permission bits; the old file, now the backup, is left as it was.
TEST_F(FilesTest, OwnerGroupAndModeKept) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  write_file("F.TXT", "a\r\n");
  ASSERT_EQ(chown("F.TXT", 1234, 1235), 0);
  ASSERT_EQ(chmod("F.TXT", 0640), 0);
  const ino_t before = inode("F.TXT");
  begin({"F.TXT"});
  (void)buffer::insert_char('X');
  finish();
  struct stat info;
  ASSERT_EQ(stat("F.TXT", &info), 0);
  EXPECT_EQ(info.st_uid, 1234u);
  EXPECT_EQ(info.st_gid, 1235u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_NE(info.st_ino, before) << "replaced by a rename, not rewritten";
  EXPECT_EQ(read_file("F.TXT"), "Xa\r\n");
  EXPECT_EQ(inode("F.BAK"), before);
}

// The names of a finished edit on the disk: a failure to flush the
// directory is told, and the edit is still complete.
TEST_F(FilesTest, DirectoryNotFlushedIsTold) {
  write_file("F.TXT", "a\r\n");
  begin({"F.TXT"});
  (void)buffer::insert_char('X');
  platform::reset_screen();
  platform::fail_nth_sync(2);  // the first is the work file's
  finish();
  EXPECT_NE(platform::screen_row_text(0).find("The directory of F.TXT could not be written to the disk."),
            std::string::npos)
      << platform::screen_row_text(0);
  EXPECT_EQ(directory(), (dir_t{{"F.TXT", "Xa\r\n"}, {"F.BAK", "a\r\n"}}));
}

// A work file of this name at the start: one that no running edit holds is
// left over and replaced; one that another running edit holds (here a lock
// taken through a descriptor of the test's own) is left alone, and this
// edit goes on read-only.
struct held_case {
  const char* name;
  int starting_file;  // 1: F.TXT exists
  int held;           // 1: F.$$1 is held by another edit
  const char* keys;
  std::vector<std::string> screen;  // lines shown at the start, in order
  int read_only;
  dir_t after;
};

class WorkFileAtTheStart : public FilesTest, public ::testing::WithParamInterface<held_case> {};

TEST_P(WorkFileAtTheStart, HeldIsLeftAloneStaleIsReplaced) {
  const held_case& c = GetParam();
  if (c.starting_file) write_file("F.TXT", "a\r\n");
  write_file("F.$$1", "other\r\n");
  int other = open("F.$$1", O_RDONLY);
  ASSERT_GE(other, 0);
  if (c.held) {
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  }
  platform::push_keys(c.keys);
  begin({"F.TXT"});
  std::string shown;
  for (int row = 0; row < 25; ++row) shown += platform::screen_row_text(row) + "\n";
  size_t at = 0;
  for (const std::string& line : c.screen) {
    at = shown.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << shown;
  }
  EXPECT_EQ(files::files_state.read_only, c.read_only);
  (void)buffer::insert_char('X');
  finish();
  close(other);
  EXPECT_EQ(directory(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WorkFileAtTheStart,
    ::testing::Values(
        held_case{"LeftOverIsReplaced", 1, 0, "", {}, 0, {{"F.TXT", "Xa\r\n"}, {"F.BAK", "a\r\n"}}},
        held_case{"HeldGoesReadOnly", 1, 1, "y",
                  {"Unable to create output work file: F.$$1", "F.$$1 is held by another running edit.",
                   "Continue in read only mode? (y/n) y"},
                  1, {{"F.TXT", "a\r\n"}, {"F.$$1", "other\r\n"}}},
        // A new file is edited read-only without the question.
        held_case{"HeldForANewFile", 0, 1, "y",
                  {"Create file F.TXT? (y/n) y", "Unable to create output work file: F.$$1",
                   "F.$$1 is held by another running edit."},
                  1, {{"F.$$1", "other\r\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program removes or replaces the work file during the edit: a
// removed one is written again from what the edit holds of it, and the
// edit ends as usual; a replaced one is not the output and is left alone.
TEST_F(FilesTest, WorkFileRemovedByAnotherProgramIsWrittenAgain) {
  write_file("F.TXT", numbered_lines(1, 3));
  begin({"F.TXT"});
  (void)buffer::insert_char('X');
  ASSERT_EQ(std::remove("F.$$1"), 0);
  finish();
  EXPECT_EQ(directory(), (dir_t{{"F.TXT", "X" + numbered_lines(1, 3)}, {"F.BAK", numbered_lines(1, 3)}}));
}

// The output of an edit whose work file was replaced is copied from the
// still open file to the first free recovery name; a copy that cannot
// reach the disk leaves no part of itself.
struct taken_case {
  const char* name;
  const char* fault;  // as NEB_FAULT writes it, set before the end
  const char* told;   // the last line of the end
  dir_t after;        // besides F.TXT, F.$$1 and an earlier F.TXT.rec.1
  int no_private = 0;  // 1: the user has no private folder either
};

class WorkFileTaken : public FilesTest, public ::testing::WithParamInterface<taken_case> {};

TEST_P(WorkFileTaken, OtherFileLeftAloneOutputKept) {
  const taken_case& c = GetParam();
  write_file("F.TXT", numbered_lines(1, 3));
  write_file("F.TXT.rec.1", "earlier");
  std::string dump = dir + ".dump";
  setenv("NEB_SCREEN_DUMP", dump.c_str(), 1);
  EXPECT_EXIT(
      {
        begin({"F.TXT"});
        (void)buffer::insert_char('X');
        std::remove("F.$$1");
        write_file("F.$$1", "theirs");
        platform::set_faults_from_text(c.fault);
        if (c.no_private) {
          setenv("XDG_STATE_HOME", "relative", 1);
          setenv("HOME", "", 1);
        }
        finish();
        platform::exit_program(0);
      },
      ::testing::ExitedWithCode(1), "");
  unsetenv("NEB_SCREEN_DUMP");
  std::string screen = read_file(dump);
  std::remove(dump.c_str());
  EXPECT_NE(screen.find(std::string("F.$$1 was replaced by another program; nothing was renamed or deleted.\n"
                                    "F.TXT is unchanged.\n") + c.told),
            std::string::npos)
      << screen;
  dir_t after = c.after;
  after.insert({{"F.TXT", numbered_lines(1, 3)}, {"F.$$1", "theirs"}, {"F.TXT.rec.1", "earlier"}});
  EXPECT_EQ(directory(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WorkFileTaken,
    ::testing::Values(
        taken_case{"KeptUnderTheNextRecoveryName", "", "The complete output is in F.TXT.rec.2",
                   {{"F.TXT.rec.2", "X" + numbered_lines(1, 3)}}},
        // The first flush is the work file's own.
        taken_case{"CopyNotOnTheDisk", "sync:2", "The output could not be kept.", {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A held file is let go when this process deletes or renames it: another
// program may then take the name.
TEST_F(FilesTest, HeldFileLetGoWhenRenamedOrDeleted) {
  auto locked_by_other = [](const char* name) {
    int fd = open(name, O_RDONLY);
    if (fd < 0) return -1;
    int held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
  };
  platform::dos_file* file = platform::dos_create_new("W.$$1");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(platform::dos_close(file), 1);
  EXPECT_EQ(locked_by_other("W.$$1"), 1) << "held after its close";
  file = platform::dos_create_new("W.$$1");
  ASSERT_NE(file, nullptr) << "this process may replace its own";
  EXPECT_EQ(platform::dos_close(file), 1);
  EXPECT_EQ(platform::dos_rename("W.$$1", "W.TXT"), 1);
  EXPECT_EQ(locked_by_other("W.TXT"), 0);
  file = platform::dos_create_new("W.$$2");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(platform::dos_close(file), 1);
  EXPECT_EQ(platform::dos_delete("W.$$2"), 1);
  int fd = open("W.$$2", O_WRONLY | O_CREAT, 0644);
  EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "a new file of the name is not held";
  close(fd);
}

}  // namespace
