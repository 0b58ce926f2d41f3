// DOS files: bytes through untranslated, backslash names, DOS rename rules,
// write errors found on write and on close, and each injected fault.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "tests/unit/platform/support.h"

namespace {

using namespace platform;
using platform_test::file_exists;
using platform_test::read_file;
using platform_test::scratch_dir;
using platform_test::write_file;

int write_text(dos_file* file, const std::string& text) {
  return dos_write(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(Files, EveryByteValueRoundTrips) {
  reset_platform_state();
  scratch_dir dir;
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  all += "\r\n\x1a\r\n";
  dos_file* out = dos_create(dir.at("bytes").c_str());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(write_text(out, all), 1);
  EXPECT_EQ(dos_close(out), 1);
  EXPECT_EQ(read_file(dir.at("bytes")), all);

  dos_file* in = dos_open(dir.at("bytes").c_str());
  ASSERT_NE(in, nullptr);
  std::string back;
  for (int ch; (ch = dos_read_byte(in)) != -1;) back += static_cast<char>(ch);
  EXPECT_EQ(back, all);
  EXPECT_EQ(dos_read_byte(in), -1);
  EXPECT_EQ(dos_read_failed(in), 0);
  EXPECT_EQ(dos_close(in), 1);
}

// Blocks and single bytes mixed in any order deliver the file's bytes in
// order, whether a block is served from the file's buffer or read directly.
TEST(Files, BlockReadsAndByteReadsAgree) {
  reset_platform_state();
  scratch_dir dir;
  std::string all;
  for (size_t i = 0; i < 700000; ++i) all += static_cast<char>((i * 7919) % 251);
  write_file(dir.at("big"), all);
  const size_t blocks[] = {0, 1, 5, 4096, 65535, 65536, 131072, 300000, 1000000};
  for (size_t first : blocks) {
    dos_file* in = dos_open(dir.at("big").c_str());
    ASSERT_NE(in, nullptr);
    std::string back;
    std::vector<uint8_t> block(1000000);
    int step = 0;
    for (;;) {
      size_t want = step++ == 0 ? first : blocks[step % 9];
      if (step % 3 == 0) {
        int ch = dos_read_byte(in);
        if (ch < 0) break;
        back += static_cast<char>(ch);
        continue;
      }
      size_t got = dos_read_block(in, block.data(), want);
      back.append(reinterpret_cast<const char*>(block.data()), got);
      if (got < want) break;
    }
    EXPECT_EQ(back.size(), all.size()) << "first block " << first;
    EXPECT_TRUE(back == all) << "first block " << first;
    EXPECT_EQ(dos_read_block(in, block.data(), 10), 0u);
    EXPECT_EQ(dos_read_failed(in), 0);
    EXPECT_EQ(dos_close(in), 1);
  }
}

// The output takes the starting file's place in one step and keeps its
// permission bits; the backup is a second name of the starting file.
TEST(Files, ReplaceKeepsThePermissionsAndLinkGivesASecondName) {
  reset_platform_state();
  scratch_dir dir;
  write_file(dir.at("start"), "old");
  chmod(dir.at("start").c_str(), 0750);
  write_file(dir.at("work"), "new");
  chmod(dir.at("work").c_str(), 0600);
  EXPECT_EQ(dos_link(dir.at("start").c_str(), dir.at("start.BAK").c_str()), 1);
  EXPECT_EQ(dos_link(dir.at("start").c_str(), dir.at("start.BAK").c_str()), 0);  // exists
  EXPECT_EQ(dos_replace(dir.at("work").c_str(), dir.at("start").c_str()), 1);
  EXPECT_EQ(read_file(dir.at("start")), "new");
  EXPECT_EQ(read_file(dir.at("start.BAK")), "old");
  struct stat info;
  ASSERT_EQ(stat(dir.at("start").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0750u);
  EXPECT_EQ(dos_replace(dir.at("work").c_str(), dir.at("start").c_str()), 0);  // gone
  fail_nth_link(1);
  EXPECT_EQ(dos_link(dir.at("start").c_str(), dir.at("other").c_str()), 0);
  clear_faults();
}

// Bytes made in the file's own buffer and handed over arrive in order with
// those written by copy, across many refills of the buffer; a failed
// hand-over marks the file incomplete.
TEST(Files, WritingInPlaceAndByCopyAgree) {
  reset_platform_state();
  scratch_dir dir;
  dos_file* out = dos_create(dir.at("out").c_str());
  ASSERT_NE(out, nullptr);
  std::string want;
  for (int round = 0; round < 40; ++round) {
    size_t room = 0;
    uint8_t* space = dos_write_room(out, room);
    ASSERT_NE(space, nullptr);
    ASSERT_GT(room, 0u);
    size_t n = std::min<size_t>(room, 30000 + size_t(round) * 977);
    for (size_t i = 0; i < n; ++i) space[i] = uint8_t('a' + (round + i) % 26);
    want.append(reinterpret_cast<const char*>(space), n);
    ASSERT_EQ(dos_commit(out, n), 1);
    // Now and then a block large enough to go out directly, past the bytes
    // still held.
    std::string copied = round % 5 == 0 ? std::string(70000 + size_t(round), char('A' + round % 26))
                                        : "<" + std::to_string(round) + ">";
    ASSERT_EQ(write_text(out, copied), 1);
    want += copied;
  }
  EXPECT_EQ(dos_close(out), 1);
  EXPECT_TRUE(read_file(dir.at("out")) == want);

  dos_file* failing = dos_create(dir.at("failing").c_str());
  ASSERT_NE(failing, nullptr);
  size_t room = 0;
  ASSERT_NE(dos_write_room(failing, room), nullptr);
  fail_nth_write(1);
  EXPECT_EQ(dos_commit(failing, 10), 0);
  EXPECT_EQ(dos_write_room(failing, room), nullptr);
  EXPECT_EQ(dos_close(failing), 0);
  clear_faults();
}

TEST(Files, BackslashIsADirectorySeparator) {
  reset_platform_state();
  EXPECT_EQ(dos_path("\\bin\\config.neb"), "/bin/config.neb");
  EXPECT_EQ(dos_path("a\\b/c.txt"), "a/b/c.txt");
  EXPECT_EQ(dos_path("plain.txt"), "plain.txt");
  scratch_dir dir;
  mkdir(dir.at("sub").c_str(), 0755);
  std::string dos_name = dir.path + "\\sub\\F.TXT";
  dos_file* out = dos_create(dos_name.c_str());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(write_text(out, "x"), 1);
  EXPECT_EQ(dos_close(out), 1);
  EXPECT_EQ(read_file(dir.at("sub/F.TXT")), "x");
  EXPECT_EQ(dos_rename(dos_name.c_str(), (dir.path + "\\sub\\G.TXT").c_str()), 1);
  EXPECT_TRUE(file_exists(dir.at("sub/G.TXT")));
  EXPECT_EQ(dos_delete((dir.path + "\\sub\\G.TXT").c_str()), 1);
  EXPECT_FALSE(file_exists(dir.at("sub/G.TXT")));
}

TEST(Files, OpenDeleteAndRenameFailures) {
  reset_platform_state();
  scratch_dir dir;
  write_file(dir.at("a"), "A");
  write_file(dir.at("b"), "B");
  EXPECT_EQ(dos_open(dir.at("missing").c_str()), nullptr);
  EXPECT_EQ(dos_open(dir.path.c_str()), nullptr) << "a directory is no file";
  EXPECT_EQ(dos_create(dir.at("no/such/dir").c_str()), nullptr);
  EXPECT_EQ(dos_delete(dir.at("missing").c_str()), 0);
  EXPECT_EQ(dos_rename(dir.at("missing").c_str(), dir.at("c").c_str()), 0);
  // As on DOS, a rename never replaces a file.
  EXPECT_EQ(dos_rename(dir.at("a").c_str(), dir.at("b").c_str()), 0);
  EXPECT_EQ(read_file(dir.at("a")), "A");
  EXPECT_EQ(read_file(dir.at("b")), "B");
  EXPECT_EQ(dos_write(nullptr, reinterpret_cast<const uint8_t*>("x"), 1), 0);
  EXPECT_EQ(dos_close(nullptr), 0);
  EXPECT_EQ(dos_read_byte(nullptr), -1);
}

// A delete whose freeing of the space runs apart: the name is gone when it
// returns, another name of the same file keeps its bytes, a missing name
// is a failure, and this process goes on with its own files open.
TEST(Files, ADeleteInTheBackgroundTakesTheNameAtOnce) {
  reset_platform_state();
  scratch_dir dir;
  const std::string big(1 << 20, 'x');
  write_file(dir.at("old"), big);
  ASSERT_EQ(dos_link(dir.at("old").c_str(), dir.at("other").c_str()), 1);
  dos_file* mine = dos_create(dir.at("mine").c_str());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(dos_delete_in_background(dir.at("old").c_str()), 1);
  EXPECT_FALSE(file_exists(dir.at("old")));
  EXPECT_EQ(read_file(dir.at("other")), big);
  EXPECT_EQ(dos_delete_in_background(dir.at("missing").c_str()), 0);
  EXPECT_EQ(write_text(mine, "still mine"), 1);
  EXPECT_EQ(dos_close(mine), 1);
  EXPECT_EQ(read_file(dir.at("mine")), "still mine");
}

// The process that frees a deleted file's space in the background never
// keeps the lock of a file this process holds: once that file is let go,
// the next edit of it takes it at once, however late the background process
// runs.
TEST(Files, ADeleteInTheBackgroundKeepsNoLockOfAHeldFile) {
  reset_platform_state();
  scratch_dir dir;
  write_file(dir.at("edited"), "text");
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    write_file(dir.at("old"), "old");
    ASSERT_EQ(dos_hold_file(dir.at("edited").c_str()), 1);
    ASSERT_EQ(dos_delete_in_background(dir.at("old").c_str()), 1);
    dos_let_go_file();
    ASSERT_EQ(dos_hold_file(dir.at("edited").c_str()), 1) << "the file is still held";
    dos_let_go_file();
  }
}

// A full disk: the error shows on a write or, for buffered bytes, on close.
// The disk fills up where a file size limit (ulimit -f) is reached: the
// programs ignore SIGXFSZ, so the write fails as on a full disk.
TEST(Files, FullDiskIsAFailedWriteOrClose) {
  reset_platform_state();
  scratch_dir dir;
  void (*before_signal)(int) = signal(SIGXFSZ, SIG_IGN);
  rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  dos_file* out = dos_create(dir.at("big").c_str());
  ASSERT_NE(out, nullptr);
  std::string block(1 << 19, 'x');
  int wrote = write_text(out, block);
  int closed = dos_close(out);
  EXPECT_EQ(wrote, 0);
  EXPECT_EQ(closed, 0);

  out = dos_create(dir.at("small").c_str());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(write_text(out, std::string(5000, 's')), 1) << "still in the buffer";
  EXPECT_EQ(dos_close(out), 0);

  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, before_signal);
}

struct fault_case {
  const char* name;
  std::function<void()> set;
  // Results of: 3 writes, close, 2 renames, open of "w.$$1", open of "w.txt".
  std::vector<int> writes;
  int close;
  std::vector<int> renames;
  int open_work, open_text;
};

TEST(Files, InjectedFaults) {
  const std::vector<fault_case> cases = {
      {"none", [] {}, {1, 1, 1}, 1, {1, 1}, 1, 1},
      {"second write", [] { fail_nth_write(2); }, {1, 0, 1}, 0, {1, 1}, 1, 1},
      {"first close", [] { fail_nth_close(1); }, {1, 1, 1}, 0, {1, 1}, 1, 1},
      {"first rename", [] { fail_nth_rename(1); }, {1, 1, 1}, 1, {0, 1}, 1, 1},
      {"second rename", [] { fail_nth_rename(2); }, {1, 1, 1}, 1, {1, 0}, 1, 1},
      {"open of a work file", [] { fail_open_of(".$$1"); }, {1, 1, 1}, 1, {1, 1}, 0, 1},
      {"environment form", [] { set_faults_from_text("write:3,close:1,rename:2,open:.txt"); },
       {1, 1, 0}, 0, {1, 0}, 1, 0},
      {"cleared", [] { fail_nth_write(1); fail_nth_close(1); fail_nth_rename(1);
                       fail_open_of(".$$1"); clear_faults(); },
       {1, 1, 1}, 1, {1, 1}, 1, 1},
  };
  for (const fault_case& c : cases) {
    reset_platform_state();
    scratch_dir dir;
    c.set();
    dos_file* out = dos_create(dir.at("out").c_str());
    ASSERT_NE(out, nullptr) << c.name;
    std::vector<int> writes;
    for (int i = 0; i < 3; ++i) writes.push_back(write_text(out, "line\r\n"));
    EXPECT_EQ(writes, c.writes) << c.name;
    EXPECT_EQ(dos_close(out), c.close) << c.name;
    std::vector<int> renames;
    renames.push_back(dos_rename(dir.at("out").c_str(), dir.at("r1").c_str()));
    std::string now = renames[0] ? "r1" : "out";
    renames.push_back(dos_rename(dir.at(now).c_str(), dir.at("r2").c_str()));
    EXPECT_EQ(renames, c.renames) << c.name;
    // A refused rename leaves the file under its old name: one file, one name.
    std::string last = renames[1] ? "r2" : now;
    EXPECT_EQ(file_exists(dir.at("out")) + file_exists(dir.at("r1")) + file_exists(dir.at("r2")), 1)
        << c.name;
    EXPECT_TRUE(file_exists(dir.at(last))) << c.name;
    dos_file* work = dos_create(dir.at("w.$$1").c_str());
    dos_file* text = dos_create(dir.at("w.txt").c_str());
    EXPECT_EQ(work != nullptr, c.open_work == 1) << c.name;
    EXPECT_EQ(text != nullptr, c.open_text == 1) << c.name;
    if (work != nullptr) (void)dos_close(work);
    if (text != nullptr) (void)dos_close(text);
  }
  reset_platform_state();
}

// An injected write fault leaves nothing of the failed write in the file.
TEST(Files, FailedWriteWritesNothing) {
  reset_platform_state();
  scratch_dir dir;
  fail_nth_write(2);
  dos_file* out = dos_create(dir.at("f").c_str());
  EXPECT_EQ(write_text(out, "ab"), 1);
  EXPECT_EQ(write_text(out, "cd"), 0);
  EXPECT_EQ(write_text(out, "ef"), 1);
  EXPECT_EQ(dos_close(out), 0);
  EXPECT_EQ(read_file(dir.at("f")), "abef");
}

}  // namespace

namespace {

// Numbered names: the highest number of a stem is found among other names
// (a different stem, letters after the digits), a gap is filled first, and
// a name in use is never replaced.
TEST(Files, NumberedNamesAreFoundAndNeverReplaced) {
  reset_platform_state();
  scratch_dir dir;
  for (const char* name : {"a.rec.1", "a.rec.3", "a.rec.x", "a.rec.12b", "b.rec.9", "a.rec."})
    write_file(dir.at(name), name);
  const std::string stem = dir.at("a.rec.");
  EXPECT_EQ(dos_last_numbered(stem.c_str()), stem + "3");
  EXPECT_EQ(dos_last_numbered(dir.at("c.rec.").c_str()), "");

  write_file(dir.at("work"), "kept");
  std::string made;
  ASSERT_EQ(dos_rename_numbered(dir.at("work").c_str(), stem.c_str(), made), 1);
  // Past the highest number, not into a gap: the newest file is always the
  // one the next edit names.
  EXPECT_EQ(made, stem + "4");
  EXPECT_EQ(read_file(stem + "4"), "kept");
  EXPECT_EQ(dos_last_numbered(stem.c_str()), stem + "4");
  EXPECT_EQ(read_file(stem + "3"), "a.rec.3");
  EXPECT_EQ(dos_rename_numbered(dir.at("gone").c_str(), stem.c_str(), made), 0);
}

// Why a name cannot be opened: a missing directory, a file in the way of a
// directory, a directory itself, a FIFO, a device and a socket are told
// apart from a name that may be created.  A link into a missing directory
// is the missing directory; a link to a new name in a directory that is
// there may be created.  Nothing waits (a FIFO has no writer here).
TEST(Files, TheReasonAnOpenFailed) {
  reset_platform_state();
  alarm(20);  // an open that waits for the FIFO's writer ends the test
  scratch_dir dir;
  write_file(dir.at("plain"), "x");
  mkdir(dir.at("sub").c_str(), 0755);
  ASSERT_EQ(mkfifo(dir.at("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("nodir/x.txt", dir.at("dangling").c_str()), 0);
  ASSERT_EQ(symlink("sub/x.txt", dir.at("to_new").c_str()), 0);
  ASSERT_EQ(symlink("loop", dir.at("loop").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", dir.at("null").c_str()), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un where = {};
  where.sun_family = AF_UNIX;
  std::snprintf(where.sun_path, sizeof where.sun_path, "%s", dir.at("sock").c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
  struct Case {
    std::string name;
    int refused;
    std::string why;
  } cases[] = {
      {dir.at("new.txt"), 0, ""},
      {dir.at("sub/new.txt"), 0, ""},
      {dir.at("nodir/new.txt"), 2, dir.at("nodir") + ": No such file or directory"},
      {dir.at("plain/new.txt"), 2, dir.at("plain") + ": Not a directory"},
      {dir.at("sub"), 1, "Is a directory"},
      {dir.at("fifo"), 1, "not a regular file"},
      {dir.at("null"), 1, "not a regular file"},
      {"/dev/null", 1, "not a regular file"},
      {dir.at("sock"), 1, "not a regular file"},
      {dir.at("dangling"), 2, dir.at("nodir") + ": No such file or directory"},
      {dir.at("to_new"), 0, ""},
      {dir.at("loop"), 1, "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_open(c.name.c_str()), nullptr) << c.name;
    std::string why;
    EXPECT_EQ(dos_open_refused(c.name.c_str(), why), c.refused) << c.name;
    if (c.refused) {
      EXPECT_EQ(why, c.why) << c.name;
    }
  }
  close(sock);
  alarm(0);
}

// A FIFO, a device or a socket is never written or replaced: a create of
// it is refused (before anything is opened, so nothing waits), and it is
// still what it was.
TEST(Files, SpecialFilesAreNeverWritten) {
  reset_platform_state();
  alarm(20);  // an open that waits for the FIFO's reader ends the test
  scratch_dir dir;
  ASSERT_EQ(mkfifo(dir.at("fifo").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/null", dir.at("null").c_str()), 0);
  const std::string names[] = {dir.at("fifo"), dir.at("null"), "/dev/null", "/dev/full"};
  for (const std::string& name : names) {
    EXPECT_EQ(dos_create(name.c_str()), nullptr) << name;
    EXPECT_EQ(dos_error_text(), "not a regular file") << name;
    EXPECT_EQ(dos_is_special(name.c_str()), 1) << name;
    std::string why;
    EXPECT_EQ(dos_may_write(name.c_str(), why), 0) << name;
    EXPECT_EQ(why, "not a regular file") << name;
  }
  // Nor copied into or from in place (a name swapped for a FIFO meanwhile).
  write_file(dir.at("text"), "text");
  EXPECT_EQ(dos_copy_file(dir.at("text").c_str(), dir.at("fifo").c_str(), copy_into::in_place), 0);
  EXPECT_EQ(dos_copy_file(dir.at("fifo").c_str(), dir.at("copy").c_str(), copy_into::new_file), 0);
  EXPECT_FALSE(file_exists(dir.at("copy")));
  struct stat info;
  ASSERT_EQ(stat(dir.at("fifo").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(dos_is_special(dir.at("").c_str()), 0) << "a directory";
  alarm(0);
}

// The replace keeps what the old file carried besides its bytes: every
// extended attribute is given to the new file first.
TEST(Files, AttributesAreTakenFromTheOldFile) {
  reset_platform_state();
  scratch_dir dir;
  write_file(dir.at("old"), "old");
  write_file(dir.at("new"), "new");
  if (setxattr(dir.at("old").c_str(), "user.neb.note", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "no extended attributes on this file system";
  }
  ASSERT_EQ(setxattr(dir.at("old").c_str(), "user.neb.empty", "", 0, 0), 0);
  EXPECT_EQ(dos_take_attributes(dir.at("new").c_str(), dir.at("old").c_str()), 1);
  char value[16] = {};
  EXPECT_EQ(getxattr(dir.at("new").c_str(), "user.neb.note", value, sizeof value), 4);
  EXPECT_EQ(std::string(value, 4), "kept");
  EXPECT_EQ(getxattr(dir.at("new").c_str(), "user.neb.empty", value, sizeof value), 0);
  ASSERT_EQ(dos_replace(dir.at("new").c_str(), dir.at("old").c_str()), 1);
  EXPECT_EQ(read_file(dir.at("old")), "new");
  EXPECT_EQ(getxattr(dir.at("old").c_str(), "user.neb.note", value, sizeof value), 4);
  EXPECT_EQ(dos_take_attributes(dir.at("gone").c_str(), dir.at("old").c_str()), 0);
}

// The editor's own files: after a model is set, a new file is made with no
// wider permission bits than the model's (and its group); the log's kind
// of file is this user's alone and replaces a link planted under its name,
// never writing through it.
TEST(Files, NewFilesAreNoWiderThanTheModel) {
  reset_platform_state();
  scratch_dir dir;
  const mode_t mask = umask(022);
  write_file(dir.at("model"), "m");
  auto mode_of = [](const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
  };
  struct {
    mode_t model;
    int made;
  } cases[] = {{0600, 0600}, {0640, 0640}, {0644, 0644}, {0400, 0400}, {0666, 0644}, {0604, 0604}};
  for (const auto& c : cases) {
    chmod(dir.at("model").c_str(), c.model);
    dos_set_new_file_model(dir.at("model").c_str());
    dos_file* held = dos_create_new(dir.at("work").c_str());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(mode_of(dir.at("work")), c.made) << std::oct << c.model;
    EXPECT_EQ(dos_close(held), 1);
    EXPECT_EQ(dos_delete(dir.at("work").c_str()), 1);
    dos_file* plain = dos_create(dir.at("external").c_str());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(mode_of(dir.at("external")), c.made) << std::oct << c.model;
    EXPECT_EQ(dos_close(plain), 1);
    std::remove(dir.at("external").c_str());
  }
  dos_set_new_file_model(nullptr);
  dos_file* usual = dos_create(dir.at("usual").c_str());
  ASSERT_NE(usual, nullptr);
  EXPECT_EQ(dos_close(usual), 1);
  EXPECT_EQ(mode_of(dir.at("usual")), 0644);

  write_file(dir.at("target"), "not to be written");
  ASSERT_EQ(symlink(dir.at("target").c_str(), dir.at("log").c_str()), 0);
  dos_file* log = dos_create_private(dir.at("log").c_str());
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(write_text(log, "keys"), 1);
  EXPECT_EQ(dos_close(log), 1);
  EXPECT_EQ(read_file(dir.at("target")), "not to be written");
  EXPECT_EQ(read_file(dir.at("log")), "keys");
  EXPECT_EQ(dos_is_link(dir.at("log").c_str()), 0);
  EXPECT_EQ(mode_of(dir.at("log")), 0600);
  umask(mask);
}

}  // namespace
