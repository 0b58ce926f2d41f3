// The installer's copy: where "#####:" is recognised and the record written
// behind it, and what a failed patch leaves on the disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../companion_run.h"
#include "installer/installer.h"
#include "platform/platform.h"

namespace {

using companion_test::file_exists;
using companion_test::make_temp_dir;
using companion_test::read_file;
using companion_test::remove_dir;
using companion_test::write_file;

// The marker is six bytes long, so a marker at offset n puts the record at n + 6. The offsets
// expected below all follow from that.
const std::string marker = std::string("#####") + ":";

// A record unlike anything in the inputs.
std::string test_record() {
  // The values run from 40 to 239. '#' is 35 and cannot occur, so the record itself can never
  // begin a marker.
  std::string record(config::record_size, '\0');
  for (int i = 0; i < config::record_size; ++i) record[i] = static_cast<char>(i % 200 + 40);
  return record;
}

std::string filler(int count) { return std::string(count, '.'); }

// Injected faults and the installer's paths outlive a single test, so both are reset before and
// after each one. Every test gets a directory of its own.
class CopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_platform_state();
    installer::reset_installer_state();
    dir = make_temp_dir();
  }
  void TearDown() override {
    platform::reset_platform_state();
    installer::reset_installer_state();
    remove_dir(dir);
  }
  std::string dir;
};

struct copy_case {
  const char* what;
  std::string input;
  int patched;
  // Offsets count from the start of the input. An entry does not imply success: a record cut short
  // by the end of the input is still written, yet the result is 0.
  std::vector<size_t> record_at;  // where the record replaces the input
};

TEST_F(CopyTest, MarkerRuleAndRecordPlacement) {
  const std::string tail = filler(523);
  // A run of six or seven # before the colon is no marker, although its last five would fit. In
  // the case with two markers the second record starts at 6 + 523 + 3 + 6 = 538.
  const copy_case cases[] = {
      {"no marker", "plain bytes # and ## and :", 0, {}},
      {"marker with a short tail", "ab" + marker + filler(522), 0, {8}},
      {"six # before the colon", "x#" + marker + tail, 0, {}},
      {"marker after another byte", "x" + marker + tail + "y", 1, {7}},
      {"marker at the very start", marker + tail, 1, {6}},
      {"two markers", marker + tail + "mid" + marker + tail + "end", 1, {6, 538}},
      {"a failed run of # then the marker", "####x" + marker + tail, 1, {11}},
      {"five # without the colon, then the marker", "#####x" + marker + tail, 1, {12}},
      {"seven # then the colon", "##" + marker + tail, 0, {}},
  };
  const std::string record = test_record();
  for (const copy_case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in_name = dir + "/in", out_name = dir + "/out";
    write_file(in_name, c.input);
    platform::dos_file* in = platform::dos_open(in_name.c_str());
    platform::dos_file* out = platform::dos_create(out_name.c_str());
    ASSERT_TRUE(in != nullptr && out != nullptr);
    int write_failed = 0;
    EXPECT_EQ(installer::copy_with_record(in, out, reinterpret_cast<const uint8_t*>(record.data()),
                                          write_failed),
              c.patched);
    // Finding no proper marker is reported by the result alone; this flag stays 0 unless a write
    // fails.
    EXPECT_EQ(write_failed, 0);
    (void)platform::dos_close(in);
    (void)platform::dos_close(out);

    // The record overwrites bytes and inserts none, so the length stays the same. With the short
    // tail, 530 - 8 = 522 bytes remain, and just the first 522 of the record are expected.
    std::string want = c.input;
    for (size_t at : c.record_at)
      want.replace(at, std::min<size_t>(record.size(), want.size() - at),
                   record.substr(0, want.size() - at));
    EXPECT_EQ(read_file(out_name), want);
  }
}

// A failure after the copy has started: the lines, the status 999 and what
// stays on the disk.
struct failure_case {
  const char* what;
  void (*fault)();
  const char* line;       // on standard output
  bool editor_kept;       // the executable as it was
  bool full_copy_in_temp; // the complete patched copy under the temporary name
};

TEST_F(CopyTest, LateFailuresLeaveTheFilesAsTheyShould) {
  const std::string editor = "MZ" + marker + filler(523) + "rest of the program";
  const failure_case cases[] = {
      {"failed rename", [] { platform::fail_nth_rename(1); },
       "Unable to rename temporary patch file\n", false, true},
      {"failed write", [] { platform::fail_nth_write(3); },
       "Unable to write new file, aborting: B:TEMP1.$$$\n", true, false},
      {"temporary file not created", [] { platform::fail_open_of(".$$$"); },
       "Unable to create new file, aborting: B:TEMP1.$$$\n", true, false},
  };
  setenv("NEB_DRIVE_B", dir.c_str(), 1);
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.what);
    // The failed rename leaves its temporary file behind, and that must not pass for the work of
    // the next case.
    std::remove((dir + "/TEMP1.$$$").c_str());
    write_file(dir + "/neb", editor);
    chmod((dir + "/neb").c_str(), 0751);
    const std::string out_name = dir + "/stdout";
    // The block runs in a child process, so the fault and the changed paths do not reach the next
    // case. An exit status keeps eight bits: 999 - 3 * 256 = 231. Should the patch return, exit(0)
    // makes the case fail.
    EXPECT_EXIT(
        {
          if (!freopen(out_name.c_str(), "w", stdout)) std::exit(1);
          c.fault();
          installer::editor_path[0] = 'B';
          installer::temp_path[0] = 'B';
          installer::patch_editor_file(installer::editor_path);
          std::exit(0);
        },
        ::testing::ExitedWithCode(231), "");
    EXPECT_TRUE(read_file(out_name).ends_with(c.line)) << read_file(out_name);
    EXPECT_EQ(file_exists(dir + "/neb") && read_file(dir + "/neb") == editor, c.editor_kept);
    if (c.full_copy_in_temp) {
      std::string patched = editor;
      // "MZ" and the marker take 2 + 6 bytes, hence offset 8.
      patched.replace(8, 523, reinterpret_cast<const char*>(config::record_bytes()), 523);
      EXPECT_EQ(read_file(dir + "/TEMP1.$$$"), patched);
      struct stat info;
      ASSERT_EQ(stat((dir + "/TEMP1.$$$").c_str(), &info), 0);
      // The permission bits must already be on the temporary file when the rename is tried.
      EXPECT_EQ(info.st_mode & 07777, 0751u);
    }
  }
  unsetenv("NEB_DRIVE_B");
}

}  // namespace
