// Work-file names and the fitting of the window to the window-size option.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/record/record.h"
#include "editor/files/names.h"
#include "editor/shell/options.h"

namespace {

// The last dot of the last path part starts the extension, unless that dot is the part's first
// character. So "d.x/f.c" gives "d.x/f.$$1", while ".PROFILE" and "dir.d/file" have nothing to cut
// and get ".$$1" added. With next, ".$$1" becomes ".$$2", and both ".$$2" and ".$$9" go back to
// ".$$1".
TEST(WorkName, FirstNamesAndTheFileBeginningCycle) {
  using enum files::work_name_step;
  struct Case {
    const char* name;
    files::work_name_step step;
    const char* work;
  } cases[] = {
      {"TEXT.DOC", first, "TEXT.$$1"},     {"README", first, "README.$$1"},
      {".PROFILE", first, ".PROFILE.$$1"}, {"dir.d/file", first, "dir.d/file.$$1"},
      {"dir.d\\file", first, "dir.d\\file.$$1"}, {"a.b/.rc", first, "a.b/.rc.$$1"}, {"d.x/f.c", first, "d.x/f.$$1"},
      {"a.b.c", first, "a.b.$$1"},         {"TEXT.$$1", next, "TEXT.$$2"},
      {"TEXT.$$2", next, "TEXT.$$1"},     {"x.$$9", next, "x.$$1"},
  };
  for (const Case& c : cases) {
    // The name is rewritten in place, so the array needs room for the longer result.
    char name[71];
    std::strcpy(name, c.name);
    EXPECT_EQ(files::make_work_name(name, c.step), 1) << c.name;
    EXPECT_STREQ(name, c.work) << c.name;
  }
}

// A name without an extension grows by four characters. One already at name_max must come back
// unchanged with result 0, not cut short.
TEST(WorkName, ANameThatWouldNotFitIsLeftAlone) {
  const int max = files::name_max;
  std::string longest(max, 'n');
  static char name[files::name_max + 1];
  std::strcpy(name, longest.c_str());
  EXPECT_EQ(files::make_work_name(name, files::work_name_step::first), 0);
  EXPECT_EQ(std::string(name), longest);

  std::string fits(max - 4, 'n');  // and ".$$1" is exactly name_max
  std::strcpy(name, fits.c_str());
  EXPECT_EQ(files::make_work_name(name, files::work_name_step::first), 1);
  EXPECT_EQ(std::string(name), fits + ".$$1");
}

TEST(WorkName, BackupNamesFollowTheSameRule) {
  struct Case {
    const char* name;
    const char* backup;
  } cases[] = {{"MEMO", "MEMO.BAK"}, {"LETTER.TXT", "LETTER.BAK"}, {".rc", ".rc.BAK"}};
  for (const Case& c : cases) {
    char out[71];
    ASSERT_EQ(files::replace_extension(c.name, ".BAK", out), 1);
    EXPECT_STREQ(out, c.backup);
  }
}

// The home line becomes lines / 2 + 1, so 25 gives 13. A scroll window that was on becomes lines /
// 3, or 0 when it and the home line together reach the window size: for 4 lines, 1 + 3 reaches 4.
// The old size does not matter, as 4 grows to 8 at 25 lines.
TEST(WindowLines, TheScrollWindowIsFittedToTheNewSize) {
  struct Case {
    int16_t scroll_before, lines, home, scroll;
  } cases[] = {
      {4, 12, 7, 4},   // 12 / 3 = 4, and 4 + 7 is less than 12
      {0, 12, 7, 0},   // no scroll window stays none
      {4, 3, 2, 0},    // 3 / 3 = 1, but 1 + 2 reaches 3
      {4, 25, 13, 8},
      {4, 4, 3, 0},
  };
  for (const Case& c : cases) {
    config::reset_config_state();
    config::cfg_scroll_window = c.scroll_before;
    shell::set_window_lines(c.lines);
    EXPECT_EQ(config::cfg_window_lines, c.lines);
    EXPECT_EQ(config::cfg_home_line, c.home) << c.lines;
    EXPECT_EQ(config::cfg_scroll_window, c.scroll) << c.lines;
  }
  // The settings are globals, so they are put back for the tests that run after this one.
  config::reset_config_state();
}

}  // namespace
