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

struct file_after {
  std::string name;
  const char* bytes;  // nullptr: there is no such file
};

struct start_case {
  const char* what;
  std::string setup;  // shell commands run in the directory first (as root)
  std::vector<std::string> args;
  std::string keys;
  int as_other_user;  // run as a user who owns none of the files
  int status;
  std::vector<std::string> said;  // lines expected on standard error
  std::vector<file_after> files;  // checked afterwards
  std::string listing;            // every name in the directory afterwards
};

// Root reads and writes everything; the cases about permissions run the
// editor as another user.  1 when that can be done here.
int other_user_possible() {
  if (geteuid() != 0) return 1;
  return std::system("setpriv --reuid=1234 --regid=1234 --clear-groups true 2>/dev/null") == 0;
}

std::string shell_quoted(const std::string& s) {
  std::string q = "'";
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
    if (c.as_other_user && geteuid() == 0) command += "setpriv --reuid=1234 --regid=1234 --clear-groups ";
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
      {"a name longer than that", "", {std::string(4096, 'n')}, "", 0, 0,
       {"neb: File name too long (4095 characters at most): nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn..."}, {}, ""},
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
  }
}

}  // namespace
