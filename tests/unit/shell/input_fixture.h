// A fresh editor for the input tests: built-in configuration, blank screen,
// no keys waiting, an empty store, idle repeat buffers, no command file or
// log, and a scratch directory as the current directory (BACKUP.LOG and
// command files land there).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/screen/output.h"
#include "editor/screen/window.h"
#include "editor/shell/command_file.h"
#include "editor/shell/command_log.h"
#include "editor/shell/edit_loop.h"
#include "editor/shell/keyboard.h"
#include "editor/shell/repeat.h"
#include "platform/platform.h"

namespace input_test {

using namespace std::string_literals;

constexpr char esc = 27;

// The emulated screen's row r (0-based) without its trailing blanks.
inline std::string row(int r) {
  std::string text = platform::screen_row_text(r);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The text of buffer line i.
inline std::string line(int16_t i) {
  std::string text;
  for (uint16_t at = buffer::line_text(i); buffer::text_store[at] != 0; ++at) {
    text += char(buffer::text_store[at]);
  }
  return text;
}

// The buffer's lines, in order.
inline std::vector<std::string> lines() {
  std::vector<std::string> all;
  for (int16_t i = 1; i < buffer::next_line_slot; ++i) all.push_back(line(i));
  return all;
}

// Repeat buffer b's stored text up to its 0 byte (body and closing ">").
inline std::string stored(int b) {
  std::string text;
  for (int i = 0; i < shell::rpt_size && shell::rpt_text[b][i] != 0; ++i) {
    text += char(shell::rpt_text[b][i]);
  }
  return text;
}

// 1 when buffer b ends in ">" and 0 at rpt_len inside its bytes.
inline bool terminated(int b) {
  int16_t len = shell::rpt_len[b];
  return len >= 0 && len + 1 < shell::rpt_size && shell::rpt_text[b][len] == '>' &&
         shell::rpt_text[b][len + 1] == 0;
}

inline void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

inline std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A blank emulated screen and the output layer's start-up state.
inline void fresh_screen() {
  platform::reset_screen();
  screen::reset_screen_state();
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config::reset_config_state();
    platform::clear_pushed_keys();
    platform::clear_faults();
    fresh_screen();
    static int allocated = buffer::allocate_line_index() && buffer::allocate_store(60000);
    ASSERT_TRUE(allocated);
    buffer::reset_buffer_state();
    shell::reset_repeat_buffers();
    shell::reset_keyboard_state();
    shell::reset_command_file_state();
    shell::reset_command_log_state();
    shell::reset_edit_loop();
    files::input_eof = 1;  // no input file behind the buffer
    config::cur_line_row = 1;
    config::left_column = 1;
    config::home_line = config::cfg_home_line;
    screen::scroll_window = config::cfg_scroll_window;
    screen::draw_col = 1;

    home_ = std::filesystem::current_path();
    char pattern[] = "/tmp/neb-input-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
    std::filesystem::current_path(scratch_);
  }

  void TearDown() override {
    shell::reset_command_file_state();
    shell::reset_command_log_state();
    platform::clear_pushed_keys();
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(scratch_);
  }

  // Puts the given lines into the store as the whole buffer, the cursor at
  // the start of line 1.
  static void set_lines(const std::vector<std::string>& text) {
    buffer::init_buffer();
    uint16_t at = buffer::free_start;
    for (const std::string& l : text) {
      buffer::line_index[buffer::next_line_slot++] = at;
      buffer::text_store[at++] = 246;
      for (char c : l) buffer::text_store[at++] = uint8_t(c);
      buffer::text_store[at++] = 0;
    }
    buffer::free_start = at;
    buffer::cur_line = text.empty() ? 0 : 1;
    buffer::cur_pos = text.empty() ? 0 : buffer::line_text(1);
  }

  std::filesystem::path home_;
  std::filesystem::path scratch_;
};

}  // namespace input_test
