// The command table numbers the commands once for all three programs: the
// editor's built-in key table and key lookup, its help list, and the
// builder's standard definitions, questions and summary must each show every
// row as the table holds it, and list it exactly once.
#include <gtest/gtest.h>

#include <string>

#include "../companion_run.h"
#include "config/builder/dialogue.h"
#include "config/record/commands.h"
#include "config/record/record.h"
#include "editor/shell/command_names.h"
#include "editor/shell/reader.h"

namespace {

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// A key as the builder's names spell it in their closing parentheses:
// "(r)", "(^d)", "(backspace)", "(tab)".
std::string key_in_name(uint8_t key) {
  if (key == 8) return "backspace";
  if (key == 9) return "tab";
  if (key < 32) return std::string{'^', char(key + 64)};
  return std::string(1, char(key));
}

// A key as the builder's summary shows it: letters in upper case, BS, TAB,
// other control keys as ^ and a letter.
std::string key_in_summary(uint8_t key) {
  if (key == 8) return "BS";
  if (key == 9) return "TAB";
  if (key < 32) return std::string{'^', char(key + 64)};
  if (key >= 'a' && key <= 'z') return std::string(1, char(key - 'a' + 'A'));
  return std::string(1, char(key));
}

TEST(CommandTable, KeyTableBuilderAndHelpListAgreeWithEveryRow) {
  config::reset_config_state();
  builder::reset_builder_state();
  const config::config_fields builtin = config::builtin_config_fields();
  testing::internal::CaptureStdout();
  builder::show_command_summary();
  const std::string summary = testing::internal::GetCapturedStdout();

  for (int code = 1; code <= config::command_count; ++code) {
    const config::command_row& row = config::command_table[code];
    SCOPED_TRACE("code " + std::to_string(code) + " " + row.name);

    // The editor: the built-in key table holds the standard key, and typing
    // it reaches this command.
    EXPECT_EQ(builtin.cfg_key_table[code], row.std_key);
    EXPECT_EQ(shell::key_to_command(row.std_key), code);

    // The builder: its standard definitions hold the same key, its question
    // names that key, and its summary lists the command once with it.
    EXPECT_EQ(builder::std_key_table[code], row.std_key);
    if (row.builder_name != nullptr) {
      EXPECT_TRUE(lower(row.builder_name).ends_with(std::string("(").append(lower(key_in_name(row.std_key))).append(")")))
          << row.builder_name;
    }
    if (row.summary_label != nullptr) {
      const std::string key = key_in_summary(row.std_key) + row.summary_after_key;
      const std::string mark = row.summary_counted ? "n" : key.size() == 1 ? " " : "";
      EXPECT_EQ(companion_test::count_of(summary, mark + key + " " + row.summary_label), 1);
    }

    // The help list: the command is listed once, with the row's text, or
    // not at all when the row has none.
    int listed = 0;
    for (int i = 0; i < shell::help_entry_count; ++i) {
      if (shell::help_table[i].code != code) continue;
      ++listed;
      EXPECT_STREQ(shell::help_table[i].text, row.help_text);
    }
    EXPECT_EQ(listed, row.help_text != nullptr ? 1 : 0);
  }
}

}  // namespace
