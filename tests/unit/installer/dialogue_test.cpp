// The installer run as a user runs it: the drive and file questions, the
// configuration read into the record, and the executable it leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "../companion_run.h"
#include "config/record/record.h"

namespace {

using companion_test::count_of;
using companion_test::file_exists;
using companion_test::make_temp_dir;
using companion_test::read_file;
using companion_test::remove_dir;
using companion_test::run_result;
using companion_test::write_file;

// The six bytes that come right before the record in an executable. The checks below step over
// them with at + 6.
const std::string marker = std::string("#####") + ":";

// The record as it lies in memory, 523 bytes, which is the form the installer puts after the
// marker. Comparing whole images also checks the fields that a configuration file does not carry.
std::string bytes_of(const config::config_fields& f) {
  return std::string(reinterpret_cast<const char*>(&f), sizeof f);
}

// The configuration file that carries these fields, in file order.
std::string config_file_of(const config::config_fields& f) {
  // The file is much shorter than the record: the tables take 54 + 20 + 20 + 50 + 50 = 194 bytes
  // and the nine single bytes after them make it 203. The order of the calls below is the file
  // format, so moving one changes what the installer reads.
  std::string file;
  auto add = [&](const uint8_t* p, int n) { file.append(reinterpret_cast<const char*>(p), n); };
  add(f.cfg_key_table, 54);
  add(f.cfg_syn_keys, 20);
  add(f.cfg_syn_cmds, 20);
  add(f.cfg_fkey_codes, 50);
  add(f.cfg_fkey_values, 50);
  add(&f.cfg_fkey_escape, 1);
  // Only the first byte of such an option goes into the file, so a value used in these tests has
  // to fit in one byte, as 66 and 72 do.
  add(f.cfg_autoindent.bytes, 1);
  add(f.cfg_home_line.bytes, 1);
  add(f.cfg_scroll_window.bytes, 1);
  add(f.cfg_find_exact.bytes, 1);
  add(f.cfg_wrap_width.bytes, 1);
  add(&f.cfg_wild_cards, 1);
  add(f.cfg_command_log.bytes, 1);
  add(f.cfg_ctrlz_eof.bytes, 1);
  return file;
}

// Built-in values with a few of a file's fields changed.
config::config_fields changed_fields() {
  // Starting from the built-in values makes this the full record expected after an installation:
  // the fields not set below must come out as built in.
  config::config_fields f = config::builtin_config_fields();
  f.cfg_key_table[1] = 'x';  // cursor right moves to x
  f.cfg_syn_keys[4] = 'q';
  f.cfg_syn_cmds[4] = 'x';
  f.cfg_fkey_escape = 27;
  f.cfg_autoindent = 1;
  f.cfg_home_line = 66;
  f.cfg_wrap_width = 72;
  f.cfg_wild_cards = 0;
  f.cfg_command_log = 1;
  f.cfg_ctrlz_eof = 1;
  return f;
}

std::string editor_with(const std::string& record, const std::string& tail = "rest") {
  return std::string("\x7f" "ELF program start\0", 19) + marker + record + tail;
}

class InstallerRun : public ::testing::Test {
 protected:
  // The configuration is found in the current directory and the editor on drive B, so two separate
  // folders show which of them a file was read from or left in.
  void SetUp() override {
    work = make_temp_dir();
    drive = make_temp_dir();
  }
  void TearDown() override {
    remove_dir(work);
    remove_dir(drive);
  }

  // The mode is set by chmod after the write, so the umask has no say in it. The default 0751 is
  // an unusual mode, which lets a test tell a kept mode from a newly made one.
  void put_editor(const std::string& bytes, const char* name = "neb", mode_t mode = 0751) {
    write_file(drive + "/" + name, bytes);
    chmod((drive + "/" + name).c_str(), mode);
  }
  std::string editor(const char* name = "neb") { return read_file(drive + "/" + name); }
  // Runs the installer with the replies as its whole input, one per line. The reply b leads to the
  // drive folder through NEB_DRIVE_B.
  run_result run(const std::string& input) {
    return companion_test::run_program("neb_ptch", work, input, "NEB_DRIVE_B='" + drive + "'");
  }

  std::string work;   // the current directory, drive A
  std::string drive;  // drive B
};

// Expected as the very end of the output, so nothing may be printed after it.
const char* const not_a_proper_version =
    "*********  ERROR ********\n"
    "The file just checked was not a proper version of the program!\n"
    "Please check that your are using a valid copy of the\n"
    "program file supplied with this initialization program!\n"
    "Unable to make patch, aborting\n";

TEST_F(InstallerRun, WholeDialogueInstallsTheFilesValues) {
  put_editor(editor_with(bytes_of(config::builtin_config_fields())));
  write_file(work + "/config.neb", config_file_of(changed_fields()));
  const run_result r = run("b\nconfig.neb\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The whole output is compared, blank lines included. The replies do not appear in it, because
  // input that is not typed at a terminal is not echoed.
  const std::string expected_start =
      std::string(25, '\n') +
      "NEB_PTCH - Version 11/12/85\n"
      "\n"
      "  This program is used to permanently alter NEB to match the options\n"
      "selected with the NEB_CNFG program.  It will read in the configuration\n"
      "file you specify (such as CONFIG.NEB), and patch NEB to reflect those\n"
      "values.  Then you won't need to use the '-c' switch when using NEB.\n"
      "\n"
      "*** You may press CONTROL-C at any time to cancel this installation. ***\n"
      "\n"
      "On which drive is NEB.EXE located? (A, B, ...): \n"
      "Enter the name of the configuration file to use: \n"
      "NEB is being modified to match your choices.\n"
      "This may take several minutes.\n"
      "\n"
      "Patching B:NEB.EXE\n" +
      std::string(25, '\n') +
      "Modification completed.  NEB is ready to use without the -c now.\n\n";
  EXPECT_EQ(r.out, expected_start);
  // Start and tail must be the same as before, so this also shows that nothing outside the record
  // was changed.
  EXPECT_EQ(editor(), editor_with(bytes_of(changed_fields())));
  EXPECT_FALSE(file_exists(drive + "/TEMP1.$$$"));
  struct stat info;
  ASSERT_EQ(stat((drive + "/neb").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0751u) << "the patched editor must still run";
}

// A link planted under the temporary file's name, or a file left there, is
// replaced, never written through: the link's target keeps its bytes and
// its mode.
TEST_F(InstallerRun, TheTemporaryFileNeverFollowsALink) {
  put_editor(editor_with(bytes_of(config::builtin_config_fields())));
  write_file(work + "/config.neb", config_file_of(changed_fields()));
  write_file(work + "/victim", "not to be written");
  // This mode differs from the editor's 0751, so a chmod that went through the link would show up
  // as well as a write.
  chmod((work + "/victim").c_str(), 0600);
  ASSERT_EQ(symlink((work + "/victim").c_str(), (drive + "/TEMP1.$$$").c_str()), 0);
  const run_result r = run("b\nconfig.neb\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(read_file(work + "/victim"), "not to be written");
  struct stat info;
  ASSERT_EQ(stat((work + "/victim").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(editor(), editor_with(bytes_of(changed_fields())));
  EXPECT_FALSE(file_exists(drive + "/TEMP1.$$$"));
  ASSERT_EQ(stat((drive + "/neb").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0751u);
}

// Only the first character of a reply names the drive, in either case, so "bx" is drive B. The 13
// letters count as two replies: the second refusal names J, the tenth letter, so the nine letters
// before it were the first reply.
TEST_F(InstallerRun, DriveReplyForms) {
  struct drive_case {
    std::string replies;
    int not_found;           // "not found" lines before the drive is accepted
    std::string not_found_line;
  };
  const drive_case cases[] = {
      {"b\n", 0, ""},
      {"b:\n", 0, ""},
      {"bx\n", 0, ""},
      {"B\n", 0, ""},
      {"\nb\n", 1, "NEB not found on specified drive, try again: \n"},
      {"1\nb\n", 1, "NEB not found on specified drive, try again: 1:NEB.EXE\n"},
      {"c\nb\n", 1, "NEB not found on specified drive, try again: C:NEB.EXE\n"},
      {"abcdefghijklm\nb\n", 2, "NEB not found on specified drive, try again: J:NEB.EXE\n"},
  };
  write_file(work + "/config.neb", config_file_of(changed_fields()));
  for (const drive_case& c : cases) {
    SCOPED_TRACE(c.replies);
    // Each round needs an unpatched editor. The one left by the round before already holds the
    // changed record and would pass the last check without being patched.
    put_editor(editor_with(bytes_of(config::builtin_config_fields())));
    const run_result r = run(c.replies + "config.neb\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(count_of(r.out, "NEB not found on specified drive, try again: "), c.not_found);
    if (!c.not_found_line.empty()) {
      EXPECT_NE(r.out.find(c.not_found_line), std::string::npos) << r.out;
    }
    EXPECT_EQ(editor(), editor_with(bytes_of(changed_fields())));
  }
}

// With both names present, the one that matches NEB.EXE in any case is patched and plain neb is
// left alone. The other tests have only neb on the drive and so cover the second choice.
TEST_F(InstallerRun, EditorFileIsFoundIgnoringCaseElseNeb) {
  const std::string builtin = editor_with(bytes_of(config::builtin_config_fields()));
  put_editor(builtin, "Neb.Exe", 0755);
  put_editor(builtin, "neb", 0755);
  write_file(work + "/config.neb", config_file_of(changed_fields()));
  const run_result r = run("b\nconfig.neb\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(editor("Neb.Exe"), editor_with(bytes_of(changed_fields())));
  EXPECT_EQ(editor("neb"), builtin);
}

TEST_F(InstallerRun, ConfigurationFileQuestion) {
  struct config_case {
    const char* what;
    size_t size;   // 0: no such file, asked again
    int status;
    bool patched;
    const char* line;
  };
  const config_case cases[] = {
      {"203 bytes", 203, 0, true, "Modification completed."},
      {"204 bytes", 204, 0, true, "Modification completed."},
      {"202 bytes", 202, 231, false, "Invalid configuration file, aborting\n"},
      {"empty", 1, 231, false, "Invalid configuration file, aborting\n"},
  };
  for (const config_case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string builtin = editor_with(bytes_of(config::builtin_config_fields()));
    put_editor(builtin);
    // One byte more than the 203 of a full configuration. The 204-byte case shows that the extra
    // byte is ignored, while 202 bytes lack the last option and are refused.
    const std::string file = config_file_of(changed_fields()) + "x";
    // Size 1 stands for an empty file here, not for a file of one byte.
    write_file(work + "/config.neb", c.size == 1 ? "" : file.substr(0, c.size));
    // The first name does not exist, so every case also checks that the question is asked once
    // more and the second name is then used.
    const run_result r = run("b\nmissing.neb\nconfig.neb\n");
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_EQ(count_of(r.out, "Configuration not found on specified drive, try again.\n"), 1);
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_EQ(editor(), c.patched ? editor_with(bytes_of(changed_fields())) : builtin);
    EXPECT_FALSE(file_exists(drive + "/TEMP1.$$$"));
  }
}

TEST_F(InstallerRun, ExecutablesWithoutAProperRecord) {
  struct executable_case {
    const char* what;
    std::string bytes;
    std::string temp_left;  // the partial copy that stays as TEMP1.$$$
  };
  const std::string record = bytes_of(changed_fields());
  // The short tail has 522 bytes after the marker, one less than a record, so the copy ends in a
  // cut-off new record. In the last case there is room enough, but a sixth # before the colon
  // means it is no marker, and the bytes are copied unchanged.
  const executable_case cases[] = {
      {"no marker", "just a program", "just a program"},
      {"short tail", "ab" + marker + std::string(522, 'z'), "ab" + marker + record.substr(0, 522)},
      {"six #", "ab#" + marker + std::string(600, 'z'), "ab#" + marker + std::string(600, 'z')},
  };
  write_file(work + "/config.neb", config_file_of(changed_fields()));
  for (const executable_case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folders last for the whole test, so from the second case on a TEMP1.$$$ of the case
    // before is in the way and has to be replaced.
    put_editor(c.bytes);
    const run_result r = run("b\nconfig.neb\n");
    EXPECT_EQ(r.status, 231);
    EXPECT_TRUE(r.out.ends_with(not_a_proper_version)) << r.out;
    // The patch is made in the temporary copy, so a refused executable keeps its bytes.
    EXPECT_EQ(editor(), c.bytes);
    EXPECT_EQ(read_file(drive + "/TEMP1.$$$"), c.temp_left);
  }
}

// The search goes on after a record has been replaced, and the text between the two records is
// copied as it is.
TEST_F(InstallerRun, TwoMarkersBothGetTheRecord) {
  const std::string builtin = bytes_of(config::builtin_config_fields());
  put_editor(editor_with(builtin, "middle" + marker + builtin + "end"));
  write_file(work + "/config.neb", config_file_of(changed_fields()));
  const run_result r = run("b\nconfig.neb\n");
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string changed = bytes_of(changed_fields());
  EXPECT_EQ(editor(), editor_with(changed, "middle" + marker + changed + "end"));
}

TEST_F(InstallerRun, InstallingTwiceAndInstallingTheBuiltInValues) {
  // The real editor, so that its own record and length are what is checked.
  const std::string built = read_file(companion_test::binary_dir() + "/neb");
  ASSERT_FALSE(built.empty()) << "the editor has not been built";
  put_editor(built, "neb", 0755);
  write_file(work + "/changed.neb", config_file_of(changed_fields()));
  write_file(work + "/builtin.neb", config_file_of(config::builtin_config_fields()));

  ASSERT_EQ(run("b\nchanged.neb\n").status, 0);
  const std::string once = editor();
  ASSERT_EQ(run("b\nchanged.neb\n").status, 0);
  // A second installation finds the marker again and writes the same bytes over the record, so it
  // changes nothing.
  EXPECT_EQ(editor(), once);
  // The record is overwritten, not inserted, so the length stays the same.
  EXPECT_EQ(once.size(), built.size());
  const size_t at = once.find(marker);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(once.substr(at + 6, 523), bytes_of(changed_fields()));

  ASSERT_EQ(run("b\nbuiltin.neb\n").status, 0);
  // Holds only if the installer's built-in record equals the editor's own in all 523 bytes, as the
  // file supplies just 203 of them. Comparing inside EXPECT_TRUE keeps a failure from printing the
  // whole executable.
  EXPECT_TRUE(editor() == built) << "the built-in values give back the executable as it was";
}

TEST_F(InstallerRun, InputEndingBeforeAnAnswerChangesNothing) {
  const std::string builtin = editor_with(bytes_of(config::builtin_config_fields()));
  // The input ends at the drive question, at the configuration question, and after two empty drive
  // replies, which are each asked again.
  for (const char* input : {"", "b\n", "\n\n"}) {
    SCOPED_TRACE(input);
    put_editor(builtin);
    const run_result r = run(input);
    EXPECT_EQ(r.status, 231);
    EXPECT_NE(r.err.find("the input ended before the question was answered"), std::string::npos);
    EXPECT_EQ(editor(), builtin);
    EXPECT_FALSE(file_exists(drive + "/TEMP1.$$$"));
  }
}

}  // namespace
