// The output on its way to the disk while it is written: the editor itself
// runs on a file of 29 MB under strace.  The work file is written in whole
// 32 KiB pieces, each where such a piece begins (all but the first and the
// last writes end on a piece's end), and started towards the disk every
// 8 MB, each start taking on where the one before ended, so that the flush
// at the end has less than 8 MB left; and the order that makes the output
// safe is kept: the flush of the work file comes after its last byte and
// before the work file takes the file's name.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/unit/files/files_fixture.h"

using namespace files_fixture;

namespace {

constexpr long long start_every = 8ll << 20;
constexpr long long piece = 32ll << 10;

std::string read_whole(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(FilesTest, TheOutputIsStartedTowardsTheDiskAsItIsWrittenAndFlushedBeforeItsRename) {
  if (std::system("strace -qq -o /dev/null true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no strace that may follow a program here (tools/setup.sh installs it)";
  // On a disk: in the build's folder when the temporary folder is kept in
  // memory, where writes are not cut to pieces.
  const char* in_memory = "stat -f -c %T . | grep -qE '^(tmpfs|ramfs)$'";
  const std::string disk_dir = std::string(NEB_BINARY_DIR) + "/disk-start-" + std::to_string(getpid());
  if (std::system(in_memory) == 0) {
    ASSERT_EQ(mkdir(disk_dir.c_str(), 0700), 0);
    ASSERT_EQ(chdir(disk_dir.c_str()), 0);
  }
  const int on_a_disk = std::system(in_memory) != 0;
  struct leave_disk_dir {
    std::string dir, back;
    ~leave_disk_dir() {
      if (chdir(back.c_str()) != 0) return;
      const int removed = std::system(("rm -rf '" + dir + "'").c_str());
      (void)removed;
    }
  } leave{disk_dir, dir};
  const std::string original = numbered_lines(1, 2700000);  // 29.7 MB
  write_file("F.TXT", original);
  write_file("keys", "iX\x1b\x18");
  const std::string command = "strace -f -qq -e trace=openat,write,sync_file_range,fsync,fdatasync,rename,renameat,"
                              "renameat2 -o trace.log '" +
                              std::string(NEB_BINARY_DIR) + "/neb' F.TXT < keys > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  ASSERT_EQ(read_whole("F.TXT"), "X" + original);

  // The calls on the work file, in the order made.
  std::istringstream trace(read_whole("trace.log"));
  const std::regex opened(R"(openat\(AT_FDCWD, "F\.\$\$1", [^)]*O_CREAT[^)]*\) = (\d+))");
  const std::regex started(R"(sync_file_range\((\d+), (\d+), (\d+), SYNC_FILE_RANGE_WRITE\)\s+= 0)");
  const std::regex written(R"(write\((\d+), .*\)\s+= (\d+))");
  const std::regex flushed(R"(f(data)?sync\((\d+)\)\s+= 0)");
  const std::regex renamed(R"(rename(at2?)?\(.*"F\.\$\$1".*"F\.TXT")");
  std::string line, work_fd;
  long long bytes = 0, started_to = 0, bytes_at_flush = -1;
  int starts = 0, renamed_after_flush = 0, writes = 0, unaligned = 0;
  std::smatch m;
  while (std::getline(trace, line)) {
    if (std::regex_search(line, m, opened)) {
      work_fd = m[1];
    } else if (work_fd.empty()) {
      continue;
    } else if (std::regex_search(line, m, started) && m[1] == work_fd) {
      EXPECT_EQ(std::stoll(m[2]), started_to) << "each start takes on where the one before ended";
      EXPECT_GE(std::stoll(m[3]), start_every);
      started_to = std::stoll(m[2]) + std::stoll(m[3]);
      EXPECT_LE(started_to, bytes) << "only what was written is started";
      EXPECT_EQ(bytes_at_flush, -1) << "a start after the flush";
      ++starts;
    } else if (std::regex_search(line, m, written) && m[1] == work_fd) {
      EXPECT_EQ(bytes_at_flush, -1) << "a write after the flush";
      bytes += std::stoll(m[2]);
      ++writes;
      unaligned += bytes % piece != 0;
    } else if (std::regex_search(line, m, flushed) && m[2] == work_fd) {
      bytes_at_flush = bytes;
    } else if (std::regex_search(line, m, renamed)) {
      renamed_after_flush = bytes_at_flush >= 0;
    }
  }
  ASSERT_FALSE(work_fd.empty()) << "no work file in the trace";
  EXPECT_EQ(bytes, (long long)original.size() + 1);
  EXPECT_GE(starts, 3);
  EXPECT_GT(writes, 100);
  if (on_a_disk) {
    EXPECT_LE(unaligned, 2) << "of " << writes << " writes";
  }
  EXPECT_LT(bytes - started_to, start_every + (1 << 20)) << "the flush had more than a start's worth left";
  EXPECT_EQ(bytes_at_flush, bytes);
  EXPECT_EQ(renamed_after_flush, 1) << "the work file took the name before it was flushed";
}

}  // namespace
