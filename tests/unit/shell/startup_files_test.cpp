// The file named on the command line, as the built editor meets it in a
// batch run: a directory, a file it may not read or write, a missing
// directory, a new file in a directory it may not write, and names as long as
// the system takes.  Each case gives the message on standard error, the exit
// status and the files afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../companion_run.h"

namespace {

using companion_test::read_file;
using companion_test::write_file;

// One file to check after the run. The bytes are compared exactly, line ends included.
struct file_after {
  std::string name;
  const char* bytes;  // nullptr: there is no such file
};

struct start_case {
  const char* what;
  std::string setup;  // shell commands run in the directory first (as root)
  std::vector<std::string> args;
  std::string keys;
  int as_other_user;  // run as a user who owns none of the files (2: in group 1236 too)
  int status;
  std::vector<std::string> said;  // lines expected on standard error
  std::vector<file_after> files;  // checked afterwards
  std::string listing;            // every name in the directory afterwards
  std::string after = "";         // a shell test that must hold afterwards, or ""
};

// Root reads and writes everything; the cases about permissions run the
// editor as another user.  1 when that can be done here.
int other_user_possible() {
  // Anyone but root is already subject to the permissions, so no change of user is needed. Root
  // has to try: the command "true" is run as the other user, and the result is 1 only if that
  // succeeded.
  if (geteuid() != 0) return 1;
  return std::system("setpriv --reuid=1234 --regid=1234 --clear-groups true 2>/dev/null") == 0;
}

std::string shell_quoted(const std::string& s) {
  std::string q = "'";
  // A quote cannot stand inside single quotes, so each one closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string listing_of(const std::string& dir) {
  std::string out = dir + ".ls";
  EXPECT_EQ(std::system(("cd " + shell_quoted(dir) + " && ls -A | tr '\\n' ' ' > " + shell_quoted(out)).c_str()), 0);
  std::string text = read_file(out);
  std::remove(out.c_str());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Three names of 120 characters and two slashes make a path of 362 characters, while each single
// name stays short enough for common file systems.
const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e') + "/" + std::string(120, 'f');

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = companion_test::make_temp_dir();
    chmod(dir.c_str(), 0755);
  }
  void TearDown() override {
    EXPECT_EQ(std::system(("chmod -R u+rwx " + shell_quoted(dir)).c_str()), 0);
    companion_test::remove_dir(dir);
  }

  companion_test::run_result run(const start_case& c) {
    std::string command = "cd " + shell_quoted(dir) + " && ";
    // A run that waits for ever (an open of a FIFO) fails instead of
    // stopping the suite.
    command += "timeout 20 ";
    if (c.as_other_user && geteuid() == 0)
      command += c.as_other_user == 2 ? "setpriv --reuid=1234 --regid=1234 --groups=1236 "
                                      : "setpriv --reuid=1234 --regid=1234 --clear-groups ";
    command += shell_quoted(companion_test::binary_dir() + "/neb");
    for (const std::string& a : c.args) command.append(" ").append(shell_quoted(a));
    const std::string io = dir + ".io";
    write_file(io + ".in", c.keys);
    command += " < " + shell_quoted(io + ".in") + " > /dev/null 2> " + shell_quoted(io + ".err");
    const int raw = std::system(command.c_str());
    companion_test::run_result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", read_file(io + ".err")};
    std::remove((io + ".in").c_str());
    std::remove((io + ".err").c_str());
    return r;
  }

  std::string dir;
};

TEST_F(StartUp, EachFileGetsItsReasonItsStatusAndKeepsItsFiles) {
  const start_case cases[] = {
      {"a directory", "mkdir adir", {"adir"}, "\x18", 0, 1,
       {"neb: Cannot open adir: Is a directory"}, {}, "adir"},
      {"a file it may not read", "printf 'secret\\r\\n' > sec.txt; chmod 600 sec.txt; chmod 777 .",
       {"sec.txt"}, "\x18", 1, 1,
       {"neb: Cannot open sec.txt: Permission denied"}, {{"sec.txt", "secret\r\n"}}, "sec.txt"},
      {"a file it may not write, read-only, changed",
       "printf 'a\\r\\n' > ro.txt; chmod 444 ro.txt; chmod 777 .", {"ro.txt"}, "yix\x1b\x18", 1, 1,
       {"neb: Cannot write ro.txt: Permission denied", "neb: R/O, no changes: ro.txt"},
       {{"ro.txt", "a\r\n"}}, "ro.txt"},
      {"a file it may not write, read-only, unchanged",
       "printf 'a\\r\\n' > ro.txt; chmod 444 ro.txt; chmod 777 .", {"ro.txt"}, "y\x18", 1, 0,
       {"neb: R/O, no changes: ro.txt"}, {{"ro.txt", "a\r\n"}}, "ro.txt"},
      {"a file it may not write, read-only declined",
       "printf 'a\\r\\n' > ro.txt; chmod 444 ro.txt; chmod 777 .", {"ro.txt"}, "n", 1, 100,
       {"neb: Cannot write ro.txt: Permission denied"}, {{"ro.txt", "a\r\n"}}, "ro.txt"},
      {"a file it may not write, the output elsewhere",
       "printf 'a\\r\\n' > ro.txt; chmod 444 ro.txt; chmod 777 .", {"ro.txt", "-o=out.txt"}, "ix\x1b\x18", 1, 0,
       {"neb: out.txt"}, {{"ro.txt", "a\r\n"}, {"out.txt", "xa\r\n"}}, "out.txt ro.txt"},
      {"a new file in a missing directory", "", {"nodir/new.txt"}, "yimy text\x1b\x18", 0, 1,
       {"neb: Cannot create nodir/new.txt: nodir: No such file or directory"}, {}, ""},
      {"a new file under a file", "printf 'x' > plain", {"plain/new.txt"}, "y\x18", 0, 1,
       {"neb: Cannot create plain/new.txt: plain: Not a directory"}, {{"plain", "x"}}, "plain"},
      {"a new file in a directory it may not write", "", {"new.txt"}, "yimy text\x1b\x18", 1, 1,
       {"neb: Unable to create output work file: new.$$1",
        "neb: Read only: cannot create new.$$1: Permission denied", "neb: R/O, no changes:"},
       {}, ""},
      {"a long path", "mkdir -p " + deep + " && printf 'b\\r\\n' > " + deep + "/long.txt",
       {deep + "/long.txt"}, "ia\r\x1b\x18", 0, 0, {"neb: " + deep + "/long.txt"},
       {{deep + "/long.txt", "a\r\nb\r\n"}, {deep + "/long.BAK", "b\r\n"}}, std::string(120, 'd')},
      {"the longest name the system takes", "", {"x/" + std::string(4093, 'n')}, "\x18", 0, 1,
       {"neb: Cannot create x/nnnnnnnn"}, {}, ""},
      {"a name longer than that", "", {std::string(4096, 'n')}, "", 0, 1,
       {"neb: File name too long (4095 characters at most): nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn..."}, {}, ""},
      {"a FIFO", "mkfifo pipe", {"pipe"}, "\x18", 0, 1,
       {"neb: Cannot open pipe: not a regular file"}, {}, "pipe", "test -p pipe"},
      {"a device through a link", "ln -s /dev/null dn", {"dn"}, "\x18", 0, 1,
       {"neb: Cannot open dn: not a regular file"}, {}, "dn", "test -L dn && test -c /dev/null"},
      {"a FIFO as the output", "printf 'a\\r\\n' > f.txt; mkfifo out", {"f.txt", "-o=out"}, "yix\x1b\x18", 0, 1,
       {"neb: Cannot write out: not a regular file", "neb: R/O, no changes: f.txt"},
       {{"f.txt", "a\r\n"}}, "f.txt out", "test -p out"},
      {"a FIFO named for the output at the end",
       "printf 'a\\r\\n' > f.txt; printf 'old' > NEW.TXT; mkfifo pipe", {"f.txt", "-o=NEW.TXT"},
       "ix\x1b\x18npipe\rOTHER.TXT\r", 0, 0, {"neb: Cannot write pipe: not a regular file", "neb: OTHER.TXT"},
       {{"f.txt", "a\r\n"}, {"NEW.TXT", "old"}, {"OTHER.TXT", "xa\r\n"}}, "NEW.TXT OTHER.TXT f.txt pipe",
       "test -p pipe"},
      {"a link into a missing directory", "ln -s MISSING/X.TXT DANG", {"DANG"}, "yimy text\x1b\x18", 0, 1,
       {"neb: Cannot create DANG: MISSING: No such file or directory"}, {}, "DANG", "test -L DANG"},
      {"a name that holds control bytes", "", {"e\x1b[2Jx\xc2\x9b\x9b/n.txt"}, "\x18", 0, 1,
       {"neb: Cannot create e^[[2Jx"}, {}, "", ""},
      {"a file it may not write, the keys end at the question",
       "printf 'a\\r\\n' > ro.txt; chmod 444 ro.txt; chmod 777 .", {"ro.txt"}, "", 1, 1,
       {"neb: Cannot write ro.txt: Permission denied"}, {{"ro.txt", "a\r\n"}}, "ro.txt"},
      {"a work file another edit holds, the keys end at the question",
       "printf 'one\\r\\n' > two.txt; printf 'held' > 'two.$$1';"
       " (exec 9< 'two.$$1'; flock 9; exec sleep 30) > /dev/null 2>&1 & echo $! > \"$PWD.holder\";"
       " for i in $(seq 100); do flock -n 'two.$$1' true || break; sleep 0.05; done",
       {"two.txt"}, "", 0, 1, {"neb: two.$$1 is held by another running edit."},
       {{"two.txt", "one\r\n"}, {"two.$$1", "held"}}, "two.$$1 two.txt"},
      {"a link planted as the command log", "printf 'a\\r\\n' > f.txt; printf 'keep' > victim; ln -s victim BACKUP.LOG",
       {"f.txt", "-l"}, "ix\x1b\x18", 0, 0, {"neb: f.txt"},
       {{"f.txt", "xa\r\n"}, {"victim", "keep"}}, "BACKUP.LOG f.BAK f.txt victim",
       "test ! -L BACKUP.LOG && test \"$(stat -c %a BACKUP.LOG)\" = 600 && grep -q ix BACKUP.LOG"},
      {"a file of a group the user is in: the cycle's file has its group",
       "printf 'a\\r\\n' > g.txt; chown 1234:1236 g.txt; chmod 640 g.txt; chmod 777 .", {"g.txt"},
       "ix\x1b\x02", 2, 1, {"edits up to the last file beginning in g.$$1"},
       {{"g.txt", "a\r\n"}, {"g.$$1", "xa\r\n"}}, "g.$$1 g.txt",
       "test \"$(stat -c '%a %g' 'g.$$1')\" = '640 1236'"},
      {"a file of a group the user is not in: the cycle's file is the user's alone",
       "printf 'a\\r\\n' > g.txt; chown 1234:1236 g.txt; chmod 640 g.txt; chmod 777 .", {"g.txt"},
       "ix\x1b\x02", 1, 1, {"edits up to the last file beginning in g.$$1"},
       {{"g.txt", "a\r\n"}, {"g.$$1", "xa\r\n"}}, "g.$$1 g.txt",
       "test \"$(stat -c '%a %g' 'g.$$1')\" = '600 1234'"},
  };
  const int other_user = other_user_possible();
  for (const start_case& c : cases) {
    if (c.as_other_user && !other_user) {
      std::printf("skipped, no other user to run as: %s\n", c.what);
      continue;
    }
    ASSERT_EQ(std::system(("cd " + shell_quoted(dir) + " && chmod -R u+rwx . && rm -rf ./* && chmod 755 .").c_str()), 0);
    if (!c.setup.empty()) {
      ASSERT_EQ(std::system(("cd " + shell_quoted(dir) + " && " + c.setup).c_str()), 0) << c.what;
    }
    const companion_test::run_result r = run(c);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
    for (const std::string& line : c.said)
      EXPECT_NE(r.err.find(line), std::string::npos) << c.what << ": no line " << line << "\n" << r.err;
    EXPECT_EQ(r.err.find("Create file"), std::string::npos) << c.what;
    for (const file_after& f : c.files) {
      const std::string path = dir + "/" + f.name;
      if (f.bytes == nullptr)
        EXPECT_FALSE(companion_test::file_exists(path)) << c.what << ": " << f.name;
      else
        EXPECT_EQ(read_file(path), f.bytes) << c.what << ": " << f.name;
    }
    EXPECT_EQ(listing_of(dir), c.listing) << c.what;
    if (!c.after.empty()) {
      EXPECT_EQ(std::system(("cd " + shell_quoted(dir) + " && " + c.after).c_str()), 0) << c.what;
    }
    // A name is never written raw: no escape sequence reaches the terminal.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_EQ(r.err.find('\x9b'), std::string::npos) << c.what << "\n" << r.err;
    const std::string holder = dir + ".holder";  // the process that holds a work file
    if (companion_test::file_exists(holder)) {
      // The holder may have ended already: its status says nothing here.
      if (std::system(("kill $(cat " + shell_quoted(holder) + ") 2>/dev/null").c_str()) != 0) {
      }
      std::remove(holder.c_str());
    }
  }
}

// The per-user configuration file as another user meets it: a folder on
// the way that the user may not search (a HOME left behind by su) hides
// whatever is there, so there is no configuration and nothing to say; a
// file that is there but may not be read is said, as -c= says it, and the
// edit goes on with the configuration it has.
TEST_F(StartUp, AConfigurationFileTheUserCannotReachOrRead) {
  if (!other_user_possible() || geteuid() != 0) GTEST_SKIP() << "needs root and another user to run as";
  struct config_case {
    const char* what;
    const char* setup;
    int status;
    bool said;
  };
  const config_case cases[] = {
      {"a folder on the way it may not search",
       "mkdir -p locked/conf/neb && printf 'x' > locked/conf/neb/config.neb && chmod 700 locked", 0, false},
      {"a file it may not read",
       "mkdir -p locked/conf/neb && printf 'x' > locked/conf/neb/config.neb && chmod 600 locked/conf/neb/config.neb",
       0, true},
  };
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string kept_before = before ? before : "";
  setenv("XDG_CONFIG_HOME", (dir + "/locked/conf").c_str(), 1);
  for (const config_case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(std::system(("cd " + shell_quoted(dir) + " && chmod -R u+rwx . && rm -rf ./* && " + c.setup +
                           " && printf 'a\\r\\n' > f.txt").c_str()), 0);
    const companion_test::run_result r =
        run({c.what, "", {"f.txt", "-r"}, "\x18", 1, c.status, {}, {}, ""});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.find("Can't open configuration file.") != std::string::npos, c.said) << r.err;
    EXPECT_EQ(read_file(dir + "/f.txt"), "a\r\n");
  }
  if (before) setenv("XDG_CONFIG_HOME", kept_before.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

// The per-user configuration file as a link: one that leads round in a
// circle is there but cannot be opened, and is said as -c= says it; one
// that leads nowhere, like no file at all, is no configuration and says
// nothing.  The edit goes on either way.
TEST_F(StartUp, AConfigurationFileThatIsALink) {
  struct config_case {
    const char* what;
    const char* setup;
    bool said;
  };
  const config_case cases[] = {
      {"a link to itself", "mkdir -p conf/neb && ln -s config.neb conf/neb/config.neb", true},
      {"two links to each other", "mkdir -p conf/neb && ln -s other conf/neb/config.neb && ln -s config.neb conf/neb/other",
       true},
      {"a link to nothing", "mkdir -p conf/neb && ln -s missing conf/neb/config.neb", false},
      {"no file", "mkdir -p conf/neb", false},
  };
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string kept_before = before ? before : "";
  setenv("XDG_CONFIG_HOME", (dir + "/conf").c_str(), 1);
  for (const config_case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(std::system(("cd " + shell_quoted(dir) + " && rm -rf ./* && " + c.setup +
                           " && printf 'a\\r\\n' > f.txt").c_str()), 0);
    const companion_test::run_result r = run({c.what, "", {"f.txt", "-r"}, "\x18", 0, 0, {}, {}, ""});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("Can't open configuration file.") != std::string::npos, c.said) << r.err;
    EXPECT_EQ(read_file(dir + "/f.txt"), "a\r\n");
  }
  if (before) setenv("XDG_CONFIG_HOME", kept_before.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

// A file the user may write, in a folder the user may not: the work file
// and the backup go to the user's private folder, and the output is copied
// into the file, which keeps its inode and its owner.  A copy that fails is
// undone: the file keeps its text, the output is kept, status 1.
TEST_F(StartUp, WritableFileInAFolderItMayNotWrite) {
  if (!other_user_possible() || geteuid() != 0) GTEST_SKIP() << "needs root and another user to run as";
  struct folder_case {
    const char* what;
    const char* fault;  // NEB_FAULT
    int status;
    const char* text;   // w.txt afterwards
    const char* said;   // on standard error
    const char* kept;   // the private folder holds a file ending so, with the edit's output
  } cases[] = {
      {"saved", "", 0, "xa\r\n", "neb: The text w.txt had is kept in ", ".BAK"},
      {"the copy fails", "copy:2", 1, "a\r\n", "neb: The complete output is in ", ".rec.1"},
  };
  const std::string state = dir + ".state";
  for (const folder_case& c : cases) {
    ASSERT_EQ(std::system(("rm -rf " + shell_quoted(state) + " " + shell_quoted(dir) + "/*").c_str()), 0);
    ASSERT_EQ(std::system(("mkdir " + shell_quoted(state) + " && chown 1234:1234 " + shell_quoted(state) +
                           " && cd " + shell_quoted(dir) + " && printf 'a\\r\\n' > w.txt && chmod 666 w.txt")
                              .c_str()),
              0);
    struct stat before;
    ASSERT_EQ(stat((dir + "/w.txt").c_str(), &before), 0);
    const std::string io = dir + ".io";
    write_file(io + ".in", "ix\x1b\x18");
    const std::string command = "cd " + shell_quoted(dir) + " && XDG_STATE_HOME=" + shell_quoted(state) +
                                " NEB_FAULT=" + c.fault + " setpriv --reuid=1234 --regid=1234 --clear-groups " +
                                shell_quoted(companion_test::binary_dir() + "/neb") + " w.txt < " +
                                shell_quoted(io + ".in") + " > /dev/null 2> " + shell_quoted(io + ".err");
    const int raw = std::system(command.c_str());
    const std::string err = read_file(io + ".err");
    std::remove((io + ".in").c_str());
    std::remove((io + ".err").c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << c.what << "\n" << err;
    EXPECT_EQ(read_file(dir + "/w.txt"), c.text) << c.what;
    EXPECT_NE(err.find(c.said + state + "/neb/w.txt-"), std::string::npos) << c.what << "\n" << err;
    struct stat after;
    ASSERT_EQ(stat((dir + "/w.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
    EXPECT_EQ(after.st_uid, 0u) << c.what;
    EXPECT_EQ(after.st_mode & 07777, 0666u) << c.what;
    EXPECT_EQ(listing_of(dir), "w.txt") << c.what;
    // The private folder is the user's alone, and holds the old text or
    // the output, and nothing of a work file.
    const std::string listing = listing_of(state + "/neb");
    EXPECT_NE(listing.find(c.kept), std::string::npos) << c.what << ": " << listing;
    EXPECT_EQ(listing.find("$$"), std::string::npos) << c.what << ": " << listing;
    struct stat folder;
    ASSERT_EQ(stat((state + "/neb").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_uid, 1234u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
  }
  EXPECT_EQ(std::system(("rm -rf " + shell_quoted(state)).c_str()), 0);
}

}  // namespace
