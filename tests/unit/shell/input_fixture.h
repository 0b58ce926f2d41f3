// A fresh editor for the input tests: the editor fixture's start-up state
// with a 60000-byte store, no command log, no input file behind the buffer,
// and a scratch directory as the current directory (BACKUP.LOG and command
// files land there).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/input/command_log.h"
#include "tests/unit/buffer/edit_fixture.h"
#include "tests/unit/file_bytes.h"

namespace input_test {

using namespace std::string_literals;

constexpr char esc = 27;

using edit_fixture::buffer_lines;
using edit_fixture::line_string;
using edit_fixture::screen_row;
using edit_fixture::store_lines;
using file_bytes::read_file;
using file_bytes::write_file;

// Repeat buffer b's stored text up to its 0 byte (body and closing ">").
inline std::string stored(int b) {
  std::string text;
  for (int i = 0; i < input::rpt_size && input::input_view.repeat.rpt_text[b][i] != 0; ++i) {
    text += char(input::input_view.repeat.rpt_text[b][i]);
  }
  return text;
}

// 1 when buffer b ends in ">" and 0 at rpt_len inside its bytes.
inline bool terminated(int b) {
  int16_t len = input::input_view.repeat.rpt_len[b];
  return len >= 0 && len + 1 < input::rpt_size && input::input_view.repeat.rpt_text[b][len] == '>' &&
         input::input_view.repeat.rpt_text[b][len + 1] == 0;
}

// A blank emulated screen and the output layer's start-up state.
inline void fresh_screen() {
  platform::reset_screen();
  screen::reset_screen_state();
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit_fixture::start_editor(60000);
    files::set_input_ended();  // no input file behind the buffer

    home_ = std::filesystem::current_path();
    char pattern[] = "/tmp/neb-input-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
    std::filesystem::current_path(scratch_);
    // A death test's child sets up again and ends the program from inside
    // the editor, never reaching TearDown: its directory goes at the exit.
    // (The path first, so that it is destroyed only after the removal ran.)
    static int registered = (left_scratch(), std::atexit(remove_left_scratch), 1);
    (void)registered;
    left_scratch() = scratch_;
  }

  void TearDown() override {
    shell::reset_editor_state();
    platform::clear_pushed_keys();
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(scratch_);
    left_scratch().clear();
  }

  static std::filesystem::path& left_scratch() {
    static std::filesystem::path path;
    return path;
  }
  static void remove_left_scratch() {
    std::error_code ignored;
    if (!left_scratch().empty()) std::filesystem::remove_all(left_scratch(), ignored);
  }

  std::filesystem::path home_;
  std::filesystem::path scratch_;
};

}  // namespace input_test
