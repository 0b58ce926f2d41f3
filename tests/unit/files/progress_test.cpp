// The progress line of a long job over the input file, shown with a clock
// that runs fast: the line appears with a percentage that grows, and the job
// ends with the screen and the files exactly as with the real clock.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "editor/files/progress.h"
#include "editor/search/search.h"
#include "editor/screen/window.h"
#include "tests/unit/files/files_fixture.h"

using namespace files_fixture;

namespace {

// Each look at the clock is 300 ms later than the one before, and notes the
// progress line drawn last.
uint64_t slow_now = 0;
std::vector<std::string> seen;

uint64_t slow_clock() {
  std::string line = files::progress_line();
  seen.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  return slow_now += 300;
}

std::string whole_screen() {
  std::string text = platform::screen_dump_text();
  return text;
}

struct job_case {
  const char* name;
  const char* label;  // the start of the progress line
  void (*run)();
};

const job_case jobs[] = {
    {"copy-through at the end", "Writing: ", [] { files::copy_rest(); }},
    {"file-beginning cycle", "Writing: ", [] { EXPECT_EQ(files::file_beginning(), 1); }},
    {"find across the file", "Searching: ",
     [] {
       platform::push_keys("line 199990\x1b");
       EXPECT_EQ(search::find_across(1, search::pattern::new_one), 1);
       platform::clear_pushed_keys();
     }},
};

class Progress : public FilesTest {
 protected:
  // The screen and the files after the job, with the real clock or the slow one.
  std::pair<std::string, std::map<std::string, std::string>> after(const job_case& job, int slow) {
    start(20000);
    write_file("BIG.TXT", numbered_lines(1, 200000));
    slow_now = 0;
    seen.clear();
    if (slow) platform::replace_clock(slow_clock);
    EXPECT_EQ(begin({"BIG.TXT"}), 1);
    screen::redraw_window();
    job.run();
    platform::replace_clock(nullptr);
    std::string screen = whole_screen();
    if (files::files_state.in_file) {
      EXPECT_EQ(platform::dos_close(files::files_state.in_file), 1);
    }
    if (files::files_state.out_file) {
      EXPECT_EQ(platform::dos_close(files::files_state.out_file), 1);
    }
    files::set_input_file(nullptr);
    files::set_work_file(nullptr);
    auto files = directory();
    for (auto& [name, bytes] : directory())
      if (name != "BIG.TXT") std::remove(name.c_str());
    return {screen, files};
  }
};

TEST_F(Progress, ShownAfterASecondAndGoneAtTheEnd) {
  for (const job_case& job : jobs) {
    SCOPED_TRACE(job.name);
    auto quick = after(job, 0);
    auto slow = after(job, 1);
    EXPECT_EQ(slow.first, quick.first) << "the screen differs after the job";
    EXPECT_EQ(slow.second, quick.second) << "the files differ after the job";

    // The line shows from the second second on, its percentage never falls
    // and stays below 100 while the job runs.
    const std::string size = std::to_string(numbered_lines(1, 200000).size());
    const std::regex line(std::string(job.label) + "([0-9]+)% \\([0-9]+ of " + size + " bytes\\)");
    int lines = 0, last = -1;
    for (const std::string& text : seen) {
      std::smatch m;
      if (!std::regex_match(text, m, line)) continue;
      ++lines;
      int percent = std::stoi(m[1]);
      EXPECT_GE(percent, last) << text;
      EXPECT_LT(percent, 100) << text;
      last = percent;
    }
    EXPECT_GE(lines, 3) << "the progress line was hardly ever shown: " << seen.size() << " looks, " << (seen.empty() ? "" : seen.back());
    EXPECT_GT(last, 50);
    // Nothing before the first second.
    ASSERT_GE(seen.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(std::regex_match(seen[i], line)) << seen[i];
  }
}

}  // namespace
