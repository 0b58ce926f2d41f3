// The status line in both layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/files/names.h"
#include "editor/shell/status.h"
#include "editor/variants/variant.h"
#include "tests/unit/buffer/edit_fixture.h"

using namespace edit_fixture;

namespace {

// 150 lines and exactly `free_bytes` of free room.
void start_status(const char* name, uint16_t free_bytes) {
  start_editor(60000);
  std::vector<std::string> lines(150, "text");
  load_lines(lines);
  // The limit is counted from free_start after the 150 lines are loaded; set before loading, it
  // would lose their bytes from the free room. The sum is cut to 16 bits, so free_start plus
  // free_bytes must stay below 65536.
  buffer::set_save_buffer(uint16_t(buffer::buffer_state.free_start + free_bytes), buffer::buffer_state.saved_lines);
  files::set_output_name(name);
}

// The text a layout builds; its result is the length of the text.
std::string built(int (*layout)(char*, int)) {
  // Twice the 80 columns of the screen, so a cut at 80 comes from the layout and not from this
  // array.
  char line[160];
  int n = layout(line, int(sizeof line));
  EXPECT_EQ(n, int(std::strlen(line)));
  return line;
}

std::string text_a() { return built(shell::status_text_a); }
std::string text_b() { return built(shell::status_text_b); }

// Expected texts follow the wording of the tag, but its length still matters: it helps decide
// whether the terminal name fits.
const std::string tag = shell::version_tag;

// A name as long as the system takes: only its end is shown.
const std::string longest = "/" + std::string(files::name_max - 10, 'p') + "/LAST.TXT";

// The name is only a pointer, so a string passed through c_str() must outlive the table.
struct status_case {
  const char* name;
  uint16_t free_bytes;
  std::string expected;
};

// Up to 30000 free bytes are shown as they are; above that, only the excess after a plus sign:
// 45000 gives +15000 and 30001 gives +1.
TEST(StatusLine, LayoutA) {
  const std::string counts = " Chrs left:12000 Last line:150 Rpt:1/5";
  // These are 63 characters, so the last 42 start at "K\ABOUT"; with the 38 of the counts they
  // fill exactly 80 columns.
  const std::string long_name = "C:\\LETTERS\\TO\\THE\\BANK\\ABOUT\\THE\\LOAN\\DRAFTS\\SECOND\\VERSION.TXT";
  const status_case cases[] = {
      {"LETTER.TXT", 12000, "LETTER.TXT" + tag + "IBM-PC" + counts},
      {"LETTER.TXT", 45000, "LETTER.TXT" + tag + "IBM-PC Chrs left:+15000 Last line:150 Rpt:1/5"},
      {"LETTER.TXT", 30000, "LETTER.TXT" + tag + "IBM-PC Chrs left:30000 Last line:150 Rpt:1/5"},
      {"LETTER.TXT", 30001, "LETTER.TXT" + tag + "IBM-PC Chrs left:+1 Last line:150 Rpt:1/5"},
      // Room for the name and the version tag, but not the terminal name.
      {"ABCDEFGHIJKLMNOP.TXT", 12000, "ABCDEFGHIJKLMNOP.TXT" + tag + counts},
      // A name longer than the room: its last characters, and nothing else.
      {long_name.c_str(), 12000, long_name.substr(long_name.size() - 42) + counts},
      {longest.c_str(), 12000, longest.substr(longest.size() - 42) + counts},
  };
  for (const status_case& c : cases) {
    SCOPED_TRACE(c.name);
    start_status(c.name, c.free_bytes);
    EXPECT_EQ(text_a(), c.expected);
  }
}

TEST(StatusLine, LayoutAUsesTheStartingNameWithoutAnOutputName) {
  start_status("", 12000);
  files::set_starting_name("MEMO");
  // The selection counts from zero and the display from one, so 2 reads as 3/5.
  input::select_repeat(2);
  EXPECT_EQ(text_a(), "MEMO" + tag + "IBM-PC Chrs left:12000 Last line:150 Rpt:3/5");
}

// A name of 14 characters keeps the tag and the terminal name, one of 15 loses both. The
// 41-character path loses its first four and starts at "\VERY".
TEST(StatusLine, LayoutB) {
  const std::string long_name = "C:\\A\\VERY\\LONG\\PATH\\TO\\SOME\\FILE\\NAME.TXT";
  const std::string counts = " Chrs left:12000 Last line:150 Cur line:1";
  const status_case cases[] = {
      {"LETTER.TXT", 12000, "LETTER.TXT" + tag + "IBM-PC" + counts},
      {"LETTER.TXT", 45000, "LETTER.TXT" + tag + "IBM-PC Chrs left:+15000 Last line:150 Cur line:1"},
      {"ABCDEFGHIJ.TXT", 12000, "ABCDEFGHIJ.TXT" + tag + "IBM-PC" + counts},
      {"ABCDEFGHIJK.TXT", 12000, "ABCDEFGHIJK.TXT" + counts},
      {long_name.c_str(), 12000, long_name.substr(long_name.size() - 37) + counts},
      {longest.c_str(), 12000, longest.substr(longest.size() - 37) + counts},
  };
  for (const status_case& c : cases) {
    SCOPED_TRACE(c.name);
    start_status(c.name, c.free_bytes);
    EXPECT_EQ(text_b(), c.expected);
  }
}

TEST(StatusLine, LayoutBIsCutToTheScreenWidth) {
  start_status("ABCDEFGHIJ.TXT", 45000);
  std::strcpy(config::cfg_term_name, "VT100-WIDE");
  std::string full = "ABCDEFGHIJ.TXT" + tag + "VT100-WIDE Chrs left:+15000 Last line:150 Cur line:1";
  // Without this the cut below would prove nothing, since a shorter text would pass whole.
  ASSERT_GT(full.size(), 80u);
  EXPECT_EQ(text_b(), full.substr(0, 80));

  // Room for 19 characters and the terminator: the 14 of the name and the first five of the tag.
  char small[20];
  shell::status_text_b(small, int(sizeof small));
  EXPECT_EQ(std::string(small), full.substr(0, sizeof small - 1));
}

TEST(StatusLine, ShownOnTheMessageLine) {
  start_status("LETTER.TXT", 12000);
  put_cursor(7, 1);
  shell::show_status();  // this build uses layout A
  EXPECT_EQ(message_row(), "LETTER.TXT" + tag + "IBM-PC Chrs left:12000 Last line:150 Rpt:1/5");
  shell::show_status_b();
  EXPECT_EQ(message_row(), "LETTER.TXT" + tag + "IBM-PC Chrs left:12000 Last line:150 Cur line:7");
  EXPECT_EQ(screen::output.message_shown, 1);
}

}  // namespace
