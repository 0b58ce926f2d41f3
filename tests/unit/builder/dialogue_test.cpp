// The builder run as a user runs it, answers piped in: the file it writes,
// byte by byte, and what it says.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "../companion_run.h"
#include "config/record/builtin.h"
#include "config/record/record.h"

namespace {

using companion_test::count_of;
using companion_test::make_temp_dir;
using companion_test::read_file;
using companion_test::remove_dir;
using companion_test::run_result;

// The answers of one run, by part of the dialogue.
struct answers {
  std::string commands = "y\n";
  std::string synonyms = "\n\n";     // no synonym; accepted
  std::string function_keys = "n\n";
  // Eight empty replies, one for each parameter question; an empty reply keeps the default, which
  // gives the bytes 0 16 0 0 0 1 0 0.
  std::string parameters = "\n\n\n\n\n\n\n\n";
};

// The parts stand in the order in which the builder asks. Each part brings its own newlines, so
// one line too many or too few in a part shifts every later answer to the wrong question.
std::string script(const answers& a) {
  return "out.cfg\n" + a.commands + a.synonyms + a.function_keys + a.parameters;
}

// The written file is 203 bytes: 54 command keys by code (0 to 53), 20 synonym keys at 54, 20
// synonym commands at 74, 50 function key codes at 94, 50 function key values at 144, the function
// key escape at 194, and eight parameters from 195. The offsets in the tests below come from this
// layout.
class BuilderRun : public ::testing::Test {
 protected:
  void SetUp() override { dir = make_temp_dir(); }
  void TearDown() override { remove_dir(dir); }

  // run_program keeps the piped input and output in a sibling folder, dir + ".io", so the
  // directory listings in the tests below see just what the builder left.
  run_result run(const std::string& input) { return companion_test::run_program("neb_cnfg", dir, input); }
  // A file that cannot be read gives "", so a missing out.cfg shows up as size 0.
  std::string file() { return read_file(dir + "/out.cfg"); }
  // The bytes [from, from + count) of the written file, as numbers.
  std::vector<int> bytes(int from, int count) {
    // The file is read afresh on each call. A range past its end gives a shorter vector, which
    // then fails the comparison instead of reading out of bounds. The bytes go through uint8_t so
    // that values above 127, such as key 151, do not turn negative.
    const std::string f = file();
    std::vector<int> out;
    for (int i = from; i < from + count && i < static_cast<int>(f.size()); ++i)
      out.push_back(static_cast<uint8_t>(f[i]));
    return out;
  }

  std::string dir;
};

// Widened to int, so that the table compares with what bytes() returns and a mismatch prints as
// numbers.
std::vector<int> table(const uint8_t* t, int count) { return std::vector<int>(t, t + count); }

TEST_F(BuilderRun, StandardDefinitionsGiveTheEditorsBuiltInKeyTable) {
  const run_result r = run(script({}));
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(file().size(), 203u);
  const config::config_fields builtin = config::builtin_config_fields();
  EXPECT_EQ(bytes(0, 54), table(builtin.cfg_key_table, 54));
  EXPECT_EQ(bytes(54, 140), std::vector<int>(140, 0)) << "no synonyms, no function keys, escape 0";
  EXPECT_EQ(bytes(195, 8), (std::vector<int>{0, 16, 0, 0, 0, 1, 0, 0}));
  EXPECT_TRUE(r.out.ends_with("Configuration file created.\n"));

  // The editor's loader takes the file whole.
  int16_t log_flag = 0;
  EXPECT_EQ(config::load_config_file((dir + "/out.cfg").c_str(), log_flag), config::config_loaded);
  // The loader ran in the test's own process, unlike the builder, so the state it set is put back
  // before another test runs.
  config::reset_config_state();
}

TEST_F(BuilderRun, BannerAndSummaryOfStandardCommands) {
  const run_result r = run(script({}));
  // The input is a file and no terminal echoes it, so the "out.cfg" and "y" after the prompts are
  // written by the builder itself.
  const std::string expected =
      std::string(25, '\n') +
      "NEB define a configuration file -- Version 11/12/85\n"
      "\n"
      "Enter name of file to save configuration in: out.cfg\n"
      "Standard commands settable by this program:\n"
      "\n"
      "Commands (n => count allowed):\n"
      "nA Append lines  B Buff begin   ^B File begin   nC Change chrs  nD Down\n"
      "n^D Down column  E Buff end     nF Find         ^F Find-file     G Get save buf\n"
      "^G Unkill       nH Half page    nI Insert        J Jump back    nK Kill ch\n"
      "n^K Kill line   nL Left          M Mem stat     nN Note loc     n^N Reset loc\n"
      "nO Open line    nP Page         ^P Print screen ^X Quit         nR Right\n"
      "nS Save lines   ^Y Read file    nT Tidy         ^T Abort        nU Up\n"
      "n^U Up column    V Verify       n^W Write buff  nBS Del ch      n; Re-Find\n"
      " / Delete last   = Change last   ' Del ln beg    \" Del ln end    , Ln beg\n"
      " . Line end     nTAB Word rt    n{ Word left    n& Rpt agn\n"
      " ? Help          * Ins find pat n:p Set param p ^O Op. System\n"
      "n^E Edit rptbuf ^R Restore rpt  n#k Execute rpt n k times\n"
      "Note: <> repeat, @ command file, and ESCAPE cannot be changed.\n"
      "\n"
      "\n"
      "Use standard command definitions? (y/n) y\n";
  // Just the start is compared; the rest of the dialogue belongs to other tests. Output that is
  // too short gives a shorter string and a plain mismatch.
  EXPECT_EQ(r.out.substr(0, expected.size()), expected);
}

TEST_F(BuilderRun, ParametersAreRangeCheckedAsTyped) {
  struct parameter_case {
    std::vector<std::string> replies;  // autoindent, home, scroll, find, wrap, wild, log, ^Z
    std::vector<int> written;
  };
  // The second row has the upper limits: home 66, scroll 24, wrap 79. The fourth goes just past
  // them, with home 0, scroll 25 and wrap 80, and gets the defaults 16, 0 and 0. The last row
  // shows that leading blanks, a tab and a plus sign are accepted, while "-16" falls back to 16.
  const parameter_case cases[] = {
      {{"", "", "", "", "", "", "", ""}, {0, 16, 0, 0, 0, 1, 0, 0}},
      {{"y", "66", "24", "e", "79", "n", "y", "y"}, {1, 66, 24, 1, 79, 0, 1, 1}},
      {{"Yes", "1", "0", "Exact", "0", "No", "Y", "YES"}, {1, 1, 0, 1, 0, 0, 1, 1}},
      {{"n", "0", "25", "a", "80", "y", "n", "n"}, {0, 16, 0, 0, 0, 1, 0, 0}},
      {{"x", "67", "-1", "x", "-1", "x", "x", "x"}, {0, 16, 0, 0, 0, 1, 0, 0}},
      {{"", "-16", " +7", "", "\t12", "", "", ""}, {0, 16, 7, 0, 12, 1, 0, 0}},
  };
  for (const parameter_case& c : cases) {
    answers a;
    // Without this the eight empty default replies would come first and be taken in place of the
    // row's own.
    a.parameters.clear();
    for (const std::string& reply : c.replies) a.parameters += reply + "\n";
    SCOPED_TRACE(a.parameters);
    const run_result r = run(script(a));
    // Each row has exactly eight lines, so a refused value that was asked for again would run out
    // of answers and end with status 1.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bytes(195, 8), c.written);
  }
}

TEST_F(BuilderRun, EmptyRepliesAtTheYesNoQuestions) {
  answers a;
  a.commands = "\n\ny\n";                  // asked again until y or n
  a.synonyms = "\n\n";                     // "Are they ok?" empty accepts
  // The lines in turn: start the definitions, "#" as the character function keys send first, no
  // key to define, and accept.
  a.function_keys = "\n#\n\n\n";           // empty starts the definitions
  const run_result r = run(script(a));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count_of(r.out, "Use standard command definitions? (y/n) "), 3);
  EXPECT_EQ(count_of(r.out, "Synonyms have been defined."), 1);
  EXPECT_EQ(count_of(r.out, "Now, please press ANY function key"), 1);
  EXPECT_EQ(count_of(r.out, "Functions have been defined."), 1);
  // The escape is stored even though no function key was defined.
  EXPECT_EQ(bytes(194, 1), std::vector<int>{'#'});
  EXPECT_EQ(file().size(), 203u);
}

TEST_F(BuilderRun, RedefinedCommandsLeaveCodes52And53WithoutKeys) {
  // First pass: refusals, then keys 100 + code; declined.  Second pass:
  // keys 150 + code; accepted.  Synonyms are checked against the new keys.
  answers a;
  // Decline the standard set. For code 1, "0" and the empty line are invalid and 101 is taken; for
  // code 2, 101 is then refused as used, and the loop below goes on with 102.
  a.commands = "n\n0\n\n101\n101\n";
  for (int code = 2; code <= 51; ++code) a.commands += std::to_string(100 + code) + "\n";
  a.commands += "n\n";
  // Code 1 now gets 151, which the declined pass had given to code 51 (100 + 51). It is accepted
  // only if the keys of the first pass are forgotten; otherwise the count of "already used" below
  // would be higher than 1.
  for (int code = 1; code <= 51; ++code) a.commands += std::to_string(150 + code) + "\n";
  a.commands += "\n";
  // "r" is free to be a synonym because cursor right has moved to key 151, which is given here as
  // a decimal number. The two empty lines end the list and accept it.
  a.synonyms = "r\n151\n\n\n";
  const run_result r = run(script(a));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count_of(r.out, "Invalid value, try again\a\n"), 2);
  EXPECT_EQ(count_of(r.out, "That value has been already used.  Try again.\a\n"), 1);
  // Three times in the first pass (0, empty, 101) and once in the second. Cursor left is asked for
  // twice and then once, which makes 3.
  EXPECT_EQ(count_of(r.out, "Enter new command for cursor right (r): "), 4);
  EXPECT_EQ(count_of(r.out, "Enter new command for cursor left (l): "), 3);
  EXPECT_EQ(count_of(r.out, "Enter new command for Insert last find match (*): "), 2);
  // Entries 0, 52 and 53 stay 0, since the loop below fills only codes 1 to 51.
  std::vector<int> keys(54, 0);
  for (int code = 1; code <= 51; ++code) keys[code] = (150 + code) % 256;
  EXPECT_EQ(bytes(0, 54), keys);
  EXPECT_EQ(bytes(54, 2), (std::vector<int>{'r', 0}));
  EXPECT_EQ(bytes(74, 2), (std::vector<int>{151, 0}));
}

TEST_F(BuilderRun, SynonymRefusalsAndTheNineteenthSynonymEndingTheList) {
  answers a;
  a.synonyms = "d\n"            // already a command
               "q\nQ\n"         // Q is no command
               "q\n\n";         // an empty equivalent is no command either
  // Nineteen keys, the most that fit in 20 bytes with the closing 0. "q" is among them although it
  // was tried twice above: a refused equivalent leaves the synonym undefined.
  const std::string keys = "qwxyzABCDEFGHIJKLMN";
  // "q" gets its command as the decimal number 114, which is the code of "r", so both ways of
  // typing a command must store the same byte.
  for (char key : keys) a.synonyms += std::string(1, key) + "\n" + (key == 'q' ? "114" : "r") + "\n";
  // No empty line ends the list here. If the nineteenth synonym did not end it, this line would be
  // taken as that ending and the prompt would be counted 23 times.
  a.synonyms += "\n";           // "Are they ok?"
  const run_result r = run(script(a));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count_of(r.out, "That is already a command! Try again.\a\n"), 1);
  EXPECT_EQ(count_of(r.out, "That is not a defined command. Try again.\a\n"), 2);
  // Three refusals, each going back to this prompt, and nineteen accepted synonyms.
  EXPECT_EQ(count_of(r.out, "Enter the new synonym (RETURN when done): "), 22);
  std::vector<int> syn_keys(keys.begin(), keys.end());
  syn_keys.push_back(0);
  EXPECT_EQ(bytes(54, 20), syn_keys);
  std::vector<int> syn_cmds(19, 'r');
  syn_cmds[0] = 114;
  syn_cmds.push_back(0);
  EXPECT_EQ(bytes(74, 20), syn_cmds);
  EXPECT_EQ(file().size(), 203u);
}

TEST_F(BuilderRun, FortyNinthFunctionKeyEndsTheListAndEscWarns) {
  answers a;
  // Yes to the question, then ESC itself as the character that function keys send first, which
  // brings the warning.
  a.function_keys = "y\n\x1b\n";
  // The literal is split because "\x1bA" would be read as one longer hexadecimal escape. The value
  // 53 is decimal, the code of the digit 5.
  a.function_keys += "\x1b" "A\n53\n";   // the first key, value the digit 5
  // The refusal comes before a value is asked for, so no value line follows.
  a.function_keys += "\x1b" "A\n";       // used already
  // 48 more keys, 'B' to 'q', which with 'A' make 49. The list then ends by itself, and 49 keys
  // plus the refused one give 50 prompts.
  for (int code = 'B'; code < 'A' + 49; ++code)
    a.function_keys += std::string("\x1b") + static_cast<char>(code) + "\nr\n";
  a.function_keys += "\n";               // "Are they ok?"
  const run_result r = run(script(a));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count_of(r.out, "IMPORTANT:  You MUST define a function key to send an ESCAPE (decimal 27).\n"), 1);
  EXPECT_EQ(count_of(r.out, "That's been used already, try again.\a\n"), 1);
  EXPECT_EQ(count_of(r.out, "Press function key to define (RETURN only to exit): "), 50);
  std::vector<int> codes, values;
  for (int code = 'A'; code < 'A' + 49; ++code) {
    codes.push_back(code);
    values.push_back(code == 'A' ? '5' : 'r');
  }
  codes.push_back(0);
  values.push_back(0);
  // Only the character after ESC is stored for each key; the ESC they share is the byte at 194. A
  // 0 closes both lists.
  EXPECT_EQ(bytes(94, 50), codes);
  EXPECT_EQ(bytes(144, 50), values);
  EXPECT_EQ(bytes(194, 1), std::vector<int>{27});
}

TEST_F(BuilderRun, DeclinedFunctionKeysAreAskedAgainFromTheStart) {
  answers a;
  a.function_keys = "y\n#\n#A\nr\n\nn\n"   // one key, then "not ok"
                    "n\n";                 // no function keys after all
  const run_result r = run(script(a));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count_of(r.out, "Do you want to define any function keys? (y/n) "), 2);
  // Both tables, 50 codes and 50 values, are empty again: the declined key "#A" leaves nothing
  // behind.
  EXPECT_EQ(bytes(94, 100), std::vector<int>(100, 0));
  EXPECT_EQ(bytes(194, 1), std::vector<int>{'#'}) << "the escape keeps its earlier value";
}

// Every dialogue that stops before its end, over an existing configuration
// file and where there is none: the old file is as it was, no short file
// takes the name, and nothing else is left in the directory.
TEST_F(BuilderRun, ADialogueThatStopsEarlyLeavesTheFileOfThatNameAsItWas) {
  struct Case {
    const char* what;
    // Raw input, since these dialogues break off part of the way. In the first, the "y" after ^C
    // confirms the stop without a newline. The last drops the final newline of a full script,
    // which is the whole empty reply to the eighth parameter, so only that question stays
    // unanswered.
    std::string input;
    int status;
    const char* said;  // on standard output (^C) or standard error
  } cases[] = {
      {"^C confirmed after the commands", "out.cfg\ny\n\x03y", 0, "Stopped: out.cfg was left as it was.\n"},
      {"answers end after the commands", "out.cfg\ny\n", 1,
       "the answers ended before the dialogue was finished; out.cfg was left as it was\n"},
      {"answers end after the name", "out.cfg\n", 1, "out.cfg was left as it was\n"},
      {"answers end at the last question", script({}).substr(0, script({}).size() - 1), 1,
       "out.cfg was left as it was\n"},
  };
  // As long as a real configuration file, so only its contents can tell that it was replaced.
  const std::string old_file(203, 'o');
  for (const Case& c : cases) {
    for (int existing = 1; existing >= 0; --existing) {
      // The quotes end before the star so that the shell expands it. Each pass starts without the
      // out.cfg of the one before.
      ASSERT_EQ(std::system(("rm -f '" + dir + "'/*").c_str()), 0);
      if (existing) companion_test::write_file(dir + "/out.cfg", old_file);
      const run_result r = run(c.input);
      EXPECT_EQ(r.status, c.status) << c.what;
      if (existing) {
        EXPECT_EQ(file(), old_file) << c.what;
        // The streams are joined because the ^C message goes to standard output and the others to
        // standard error.
        EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << c.what << ": " << r.out << r.err;
      } else {
        EXPECT_FALSE(companion_test::file_exists(dir + "/out.cfg")) << c.what;
        // The first letter is left out, so the text matches with a capital or a small "n".
        EXPECT_NE((r.out + r.err).find("o configuration file was written"), std::string::npos) << c.what;
      }
      // grep drops the line that is exactly out.cfg; anything else listed, names with a leading
      // dot included, makes the test fail. It holds with or without out.cfg.
      EXPECT_EQ(std::system(("test -z \"$(ls -A '" + dir + "' | grep -vx out.cfg)\"").c_str()), 0)
          << c.what << ": a file was left beside out.cfg";
    }
  }
}

// A write that fails (a full disk) on the way, or the close of the new
// file (the second close: the first is that of the old file, looked at before
// the dialogue): the old file stays.
TEST_F(BuilderRun, AFailedWriteLeavesTheFileOfThatNameAsItWas) {
  const std::string old_file(203, 'o');
  for (const char* fault : {"write:100", "close:2"}) {
    // Written anew for each fault, so the second does not depend on how the first left the file.
    companion_test::write_file(dir + "/out.cfg", old_file);
    const run_result r = companion_test::run_program("neb_cnfg", dir, script({}), std::string("NEB_FAULT=") + fault);
    EXPECT_EQ(r.status, 1) << fault;
    EXPECT_EQ(file(), old_file) << fault;
    EXPECT_NE(r.err.find("out.cfg was left as it was"), std::string::npos) << fault << ": " << r.err;
    // The listing must be out.cfg alone, so a partly written new file must be gone after the
    // failure.
    EXPECT_EQ(std::system(("test \"$(ls -A '" + dir + "')\" = out.cfg").c_str()), 0) << fault;
  }
}

// A complete dialogue replaces the file of that name and keeps its
// permission bits.
TEST_F(BuilderRun, ACompleteDialogueReplacesTheFileOfThatName) {
  // Ten bytes, so the size of 203 below proves the replacement.
  companion_test::write_file(dir + "/out.cfg", std::string(10, 'o'));
  // A mode that a new file does not get under the common umask of 022 (that would be 0644), so
  // kept bits can be told from default ones.
  chmod((dir + "/out.cfg").c_str(), 0640);
  const run_result r = run(script({}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(file().size(), 203u);
  struct stat info;
  ASSERT_EQ(stat((dir + "/out.cfg").c_str(), &info), 0);
  // The mask removes the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(std::system(("test \"$(ls -A '" + dir + "')\" = out.cfg").c_str()), 0);
}

TEST_F(BuilderRun, FileThatCannotBeCreatedIsAskedForAgainSilently) {
  // The folder no/such does not exist in the fresh directory, so creating the file fails. The
  // second prompt then takes the "out.cfg" that script() begins with, and the dialogue goes on as
  // usual.
  const run_result r = run("no/such/dir.cfg\n" + script({}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count_of(r.out, "Enter name of file to save configuration in: "), 2);
  EXPECT_EQ(file().size(), 203u);
}

}  // namespace
