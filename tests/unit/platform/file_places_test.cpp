// The user's private folder for the files of edits that cannot be made
// beside the file, and a move onto another file system.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "tests/unit/platform/support.h"

using namespace platform;
using platform_test::file_exists;
using platform_test::read_file;
using platform_test::scratch_dir;
using platform_test::write_file;

namespace {

struct folder_case {
  const char* what;
  std::function<void(const scratch_dir&)> set;  // the environment and the folders before
  const char* folder;                           // expected, below the scratch folder; "" for none
};

// The folder is the user's alone, or there is none: never a link, another
// user's, or one that others may open.
TEST(FilePlaces, PrivateFolderIsTheUsersAlone) {
  const folder_case cases[] = {
      {"state home set", [](const scratch_dir& d) { setenv("XDG_STATE_HOME", d.at("st").c_str(), 1); },
       "st/neb"},
      {"state home unset: under the home",
       [](const scratch_dir& d) {
         unsetenv("XDG_STATE_HOME");
         setenv("HOME", d.path.c_str(), 1);
       },
       ".local/state/neb"},
      {"a relative state home is passed over",
       [](const scratch_dir& d) {
         setenv("XDG_STATE_HOME", "st", 1);
         setenv("HOME", d.path.c_str(), 1);
       },
       ".local/state/neb"},
      {"no home at all",
       [](const scratch_dir&) {
         unsetenv("XDG_STATE_HOME");
         setenv("HOME", "", 1);
       },
       ""},
      {"a folder others may write",
       [](const scratch_dir& d) {
         setenv("XDG_STATE_HOME", d.path.c_str(), 1);
         mkdir(d.at("neb").c_str(), 0700);
         chmod(d.at("neb").c_str(), 0777);
       },
       ""},
      {"a link in its place",
       [](const scratch_dir& d) {
         setenv("XDG_STATE_HOME", d.path.c_str(), 1);
         mkdir(d.at("elsewhere").c_str(), 0700);
         ASSERT_EQ(symlink(d.at("elsewhere").c_str(), d.at("neb").c_str()), 0);
       },
       ""},
  };
  const char* home = std::getenv("HOME");
  const std::string saved_home = home != nullptr ? home : "";
  for (const folder_case& c : cases) {
    scratch_dir d;
    c.set(d);
    const std::string made = dos_private_dir(1);
    EXPECT_EQ(made, c.folder[0] ? d.at(c.folder) : "") << c.what;
    if (c.folder[0]) {
      struct stat info;
      ASSERT_EQ(lstat(made.c_str(), &info), 0) << c.what;
      EXPECT_TRUE(S_ISDIR(info.st_mode)) << c.what;
      EXPECT_EQ(info.st_mode & 0777, 0700u) << c.what;
    }
  }
  unsetenv("XDG_STATE_HOME");
  setenv("HOME", saved_home.c_str(), 1);
}

// A rename refused as by a mount point or another file system says so in
// errno, so that the end of an edit can take the in-place path.
TEST(FilePlaces, RefusedRenameTellsWhy) {
  for (int error : {EBUSY, EXDEV}) {
    scratch_dir d;
    write_file(d.at("a"), "a");
    write_file(d.at("b"), "b");
    fail_nth_rename_with(1, error);
    errno = 0;
    EXPECT_EQ(dos_replace(d.at("a").c_str(), d.at("b").c_str()), 0);
    EXPECT_EQ(errno, error);
    EXPECT_EQ(read_file(d.at("b")), "b");
    clear_faults();
  }
}

// The reason of a failed file service, as the layers above ask for it: each
// reason they act on by its name, any other one as "other".
TEST(FilePlaces, ExtendedErrorNamesTheReasonsActedOn) {
  const struct {
    int error;
    dos_error why;
  } cases[] = {
      {EBUSY, dos_error::sharing},     {EEXIST, dos_error::file_exists},
      {EXDEV, dos_error::not_same_device}, {ENOSPC, dos_error::disk_full},
      {EDQUOT, dos_error::disk_full},  {EIO, dos_error::write_fault},
      {EACCES, dos_error::other},      {ENOENT, dos_error::other},
  };
  for (const auto& c : cases) {
    scratch_dir d;
    write_file(d.at("a"), "a");
    fail_nth_rename_with(1, c.error);
    EXPECT_EQ(dos_rename(d.at("a").c_str(), d.at("b").c_str()), 0);
    EXPECT_EQ(int(dos_extended_error()), int(c.why)) << c.error;
    clear_faults();
  }
}

// A directory's file found in any case of its name, but only a regular file;
// the permission bits taken from another file, none from a missing one.
TEST(FilePlaces, FileInAnyCaseAndPermissions) {
  scratch_dir d;
  EXPECT_EQ(file_in_any_case(d.at("none"), "NEB.EXE"), "");
  EXPECT_EQ(mkdir(d.at("neb.exe").c_str(), 0755), 0);
  EXPECT_EQ(file_in_any_case(d.path, "NEB.EXE"), "") << "a directory is no file";
  write_file(d.at("Neb.Exe"), "x");
  EXPECT_EQ(file_in_any_case(d.path, "NEB.EXE"), d.at("Neb.Exe"));

  write_file(d.at("like"), "l");
  write_file(d.at("file"), "f");
  ASSERT_EQ(chmod(d.at("like").c_str(), 0751), 0);
  ASSERT_EQ(chmod(d.at("file").c_str(), 0600), 0);
  take_permissions(d.at("file").c_str(), d.at("missing").c_str());
  struct stat info;
  ASSERT_EQ(stat(d.at("file").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  take_permissions(d.at("file").c_str(), d.at("like").c_str());
  ASSERT_EQ(stat(d.at("file").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0751u);
}

// Moved onto another file system: the target names the old file or the
// whole new one, never a part; the source goes only after.
TEST(FilePlaces, MoveAcrossReplacesOnlyWhenAsked) {
  scratch_dir d;
  write_file(d.at("from"), "new text");
  write_file(d.at("to"), "old");
  EXPECT_EQ(dos_move_across(d.at("from").c_str(), d.at("to").c_str(), 0), 0) << "exists";
  EXPECT_EQ(read_file(d.at("to")), "old");
  EXPECT_TRUE(file_exists(d.at("from")));
  EXPECT_EQ(dos_move_across(d.at("from").c_str(), d.at("to").c_str(), 1), 1);
  EXPECT_EQ(read_file(d.at("to")), "new text");
  EXPECT_FALSE(file_exists(d.at("from")));
  // A copy that fails part of the way leaves nothing of itself.
  write_file(d.at("from"), "again");
  fail_nth_copy(1);
  EXPECT_EQ(dos_move_across(d.at("from").c_str(), d.at("new").c_str(), 0), 0);
  clear_faults();
  EXPECT_FALSE(file_exists(d.at("new")));
  EXPECT_TRUE(file_exists(d.at("from")));
  std::string listing;
  for (const char* name : {"from", "to"}) listing += file_exists(d.at(name)) ? name : "";
  EXPECT_EQ(listing, "fromto");
}

}  // namespace
