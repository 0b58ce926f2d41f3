// Pastes larger than the store, as the built editor meets them from a
// terminal: the text goes in whole, the lines above the cursor leaving for
// the work file as the store fills; where no room can be made the paste
// stops at its last line end and says how many lines went in.  Each case
// checks the edited file byte for byte; those that log their keys also
// replay the log on the starting file, which must give the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../companion_run.h"

namespace {

using companion_test::read_file;
using companion_test::write_file;

const std::string paste_begin = "\x1b[200~";
const std::string paste_end = "\x1b[201~";

// Lines of letters and blanks up to `bytes` long in all, each at most
// `longest` characters, the same for the same seed; each ends with LF.
std::string lines_of(size_t bytes, unsigned longest, uint32_t seed) {
  std::string text;
  uint32_t x = seed;
  auto next = [&x] {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  };
  while (text.size() < bytes) {
    unsigned length = next() % (longest + 1);
    for (unsigned i = 0; i < length; ++i) text += "abcdefghijklmnop  "[next() % 18];
    text += '\n';
  }
  return text;
}

std::string with_crlf(const std::string& lf_text) {
  std::string text;
  text.reserve(lf_text.size() + lf_text.size() / 16);
  for (char c : lf_text) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

std::string repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

struct paste_case {
  const char* what;
  std::string file;  // file.txt before the edit
  std::vector<std::string> options;
  std::string before;  // keys typed before the paste
  std::string paste;   // the pasted bytes
  std::string after;   // keys typed after it, ending the edit
  std::string expected;  // file.txt after the edit
  std::string said;      // on standard error ("": no "Buffer full" there)
  int replay;            // the edit logs its keys, and the log replays it
  std::string env = "";  // settings for the edit and its replay
};

std::string shell_quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class PasteSize : public ::testing::Test {
 protected:
  void SetUp() override { dir = companion_test::make_temp_dir(); }
  void TearDown() override { companion_test::remove_dir(dir); }

  companion_test::run_result run(const std::vector<std::string>& args, const std::string& keys,
                                 int decoded) {
    std::string command = "cd " + shell_quoted(dir) + " && env ";
    command += decoded ? "NEB_DECODE_KEYS=1 " : "-u NEB_DECODE_KEYS ";
    command += env;
    command += shell_quoted(companion_test::binary_dir() + "/neb");
    for (const std::string& a : args) command += " " + shell_quoted(a);
    const std::string io = dir + ".io";
    write_file(io + ".in", keys);
    command += " < " + shell_quoted(io + ".in") + " > /dev/null 2> " + shell_quoted(io + ".err");
    const int raw = std::system(command.c_str());
    companion_test::run_result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "",
                                 read_file(io + ".err")};
    std::remove((io + ".in").c_str());
    std::remove((io + ".err").c_str());
    return r;
  }

  // Runs the case and checks the file, standard error and the replay.
  void check(const paste_case& c) {
    SCOPED_TRACE(c.what);
    env = c.env;
    write_file(dir + "/file.txt", c.file);
    std::vector<std::string> args = {"file.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const companion_test::run_result r =
        run(args, c.before + paste_begin + c.paste + paste_end + c.after, 1);
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
    const std::string out = read_file(dir + "/file.txt");
    EXPECT_EQ(out.size(), c.expected.size());
    EXPECT_TRUE(out == c.expected) << "the file differs";
    if (c.said.empty())
      EXPECT_EQ(r.err.find("Buffer full"), std::string::npos) << r.err.substr(0, 2000);
    else
      EXPECT_NE(r.err.find(c.said), std::string::npos)
          << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    if (c.replay) {
      write_file(dir + "/file.txt", c.file);
      const companion_test::run_result again = run({"file.txt"}, "@BACKUP.LOG\r", 0);
      EXPECT_EQ(again.status, 0);
      EXPECT_TRUE(read_file(dir + "/file.txt") == c.expected)
          << "the replayed log gives other text";
    }
    EXPECT_EQ(std::system(("rm -f " + shell_quoted(dir) + "/*").c_str()), 0);
  }

  std::string dir;
  std::string env;
};

// Ten megabytes, the size the buffer must take, on their own: the longest
// run of the suite.
TEST_F(PasteSize, TenMegabytesGoIntoAnInsertWhole) {
  const std::string ten_mb = lines_of(10u << 20, 150, 1);
  check({"10 MB into an insert", "first\r\nsecond\r\nthird\r\n", {}, "d2ri", ten_mb,
         "XY\x1b\x18", "first\r\nse" + with_crlf(ten_mb) + "XYcond\r\nthird\r\n", "", 0});
}

TEST_F(PasteSize, APasteGoesInWholeOrStopsAtALineEndAndSaysSo) {
  const std::string three = "first\r\nsecond\r\nthird\r\n";
  const std::string full_crlf = with_crlf(lines_of(300000, 150, 2));
  const std::string long_lines = lines_of(1u << 20, 3000, 3);
  const std::string longer_lines = lines_of(1u << 20, 1500, 6);
  const std::string full_lf = lines_of(200000, 150, 4);
  const std::string lf_paste = lines_of(300000, 400, 5);
  const std::string line_3 =
      full_crlf.substr(0, full_crlf.find('\n', full_crlf.find('\n') + 1) + 1);
  const std::string over_store = std::string(70000, 'x');
  // Long lines, so that the fill leaves less room than line 20 needs to
  // move to the end of the store before it can grow.
  const std::string long_at_20 = repeated(std::string(1998, 'y') + "\r\n", 19) +
                                 std::string(2000, 'c') + "\r\n" +
                                 repeated(std::string(2700, 'z') + "\r\n", 200);
  const std::string short_lines = lines_of(1u << 20, 60, 9);
  const paste_case cases[] = {
      {"1 MB at a command's first key, logged and replayed", three, {"-l"}, "d3r", long_lines,
       "\x18", "first\r\nsec" + with_crlf(long_lines) + "ond\r\nthird\r\n", "", 1},
      {"1 MB, the file filling the buffer, logged and replayed", full_crlf, {"-l"}, "dd",
       longer_lines, "\x18", line_3 + with_crlf(longer_lines) + full_crlf.substr(line_3.size()), "",
       1},
      {"an LF file filling the buffer, the cursor on line 1", full_lf, {"-l"}, "", lf_paste, "\x18",
       lf_paste + full_lf, "", 1},
      {"into a long line that must move first, the file filling the buffer", long_at_20, {},
       "19d5r", short_lines, "\x18",
       long_at_20.substr(0, 19 * 2000 + 5) + with_crlf(short_lines) +
           long_at_20.substr(19 * 2000 + 5),
       "", 0},
      {"more lines than the buffer has line slots", three, {}, "d", repeated("ab\n", 20000),
       "\x18", "first\r\n" + repeated("ab\r\n", 20000) + "second\r\nthird\r\n", "", 0},
      {"a line longer than the store: the lines before it stay", three, {}, "d3r",
       "one\ntwo\n" + over_store + "\nlast\n", "\x18", "first\r\nsecone\r\ntwo\r\nond\r\nthird\r\n",
       "neb: Buffer full: 2 pasted lines inserted, the rest was not", 0},
      {"a first line longer than the store: nothing goes in", three, {}, "d3ri",
       over_store + "\nlast\n", "\x1b\x18", three,
       "neb: Buffer full: 0 pasted lines inserted, the rest was not", 0},
      {"read-only: no line is let go to make room", three, {"-r"}, "d",
       repeated("one line\n", 8000), "\x18", three, "pasted lines inserted, the rest was not", 0},
  };
  for (const paste_case& c : cases) check(c);
}

// In UTF-8 text the log goes back to the cursor's column by characters, as
// the right command steps there, not by bytes.
TEST_F(PasteSize, RoomMadeInALineOfUtf8TextReplaysToTheSameCharacter) {
  std::string e;
  for (int i = 0; i < 20000; ++i) e += "\xc3\xa9";
  const std::string paste = lines_of(40000, 100, 7) + "\xc3\xbc" + e + "\nend\n";
  const std::string file = "f\xc3\xafrst\r\ns\xc3\xa9" "cond\r\nthird\r\n";
  check({"a long pasted line of two-byte characters, logged and replayed", file, {"-l"}, "d3r",
         paste, "\x18", "f\xc3\xafrst\r\ns\xc3\xa9" "c" + with_crlf(paste) + "ond\r\nthird\r\n", "", 1,
         "NEB_UTF8=1 "});
}

// In a file larger than the buffer the lines below the cursor fill the
// store up to the read reserve: a pasted line longer than that cannot go
// in, however many lines above are written out.  The paste keeps the lines
// before it, whole, and says how many.
TEST_F(PasteSize, ALineLongerThanTheRoomBelowTheCursorEndsThePasteAtTheLineBefore) {
  const std::string file = with_crlf(lines_of(300000, 150, 2));
  const std::string before = file.substr(0, file.find('\n') + 1);
  std::string paste = lines_of(20000, 150, 7);
  paste += std::string(5000, 'x') + "\n" + lines_of(20000, 150, 8);
  write_file(dir + "/file.txt", file);
  const companion_test::run_result r =
      run({"file.txt"}, "d" + paste_begin + paste + paste_end + "\x18", 1);
  EXPECT_EQ(r.status, 0);
  const std::string said = "neb: Buffer full: ";
  const size_t at = r.err.find(said);
  ASSERT_NE(at, std::string::npos) << r.err.substr(0, 2000);
  const int lines = std::atoi(r.err.c_str() + at + said.size());
  size_t kept = 0;
  for (int i = 0; i < lines; ++i) kept = paste.find('\n', kept) + 1;
  EXPECT_EQ(paste.compare(kept, 5000, std::string(5000, 'x')), 0) << "stopped at another line";
  const std::string expected =
      before + with_crlf(paste.substr(0, kept)) + file.substr(before.size());
  const std::string out = read_file(dir + "/file.txt");
  EXPECT_EQ(out.size(), expected.size());
  EXPECT_TRUE(out == expected) << "the file differs";
}

}  // namespace
