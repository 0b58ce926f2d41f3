// The command keys: the summary of the standard commands and their
// definition, standard or one by one.  The commands' names, labels and
// standard keys are the command table's.
#include <cstring>
#include <string>

#include "config/builder/dialogue.h"
#include "config/builder/output.h"
#include "config/builder/reply.h"
#include "config/record/commands.h"
#include "config/record/console.h"

namespace builder {

uint8_t std_key_table[54];
uint8_t new_key_table[54];

namespace {

using config::command_code;
using config::command_count;
using config::command_table;
using enum config::command_id;

// The dialogue asks for every command the table gives a builder's name, and
// its introduction says how many there are.
constexpr int asked_commands = 51;
constexpr int commands_with_names() {
  int n = 0;
  for (const config::command_row& row : command_table) n += row.builder_name != nullptr;
  return n;
}
static_assert(commands_with_names() == asked_commands);

// The summary's eleven lines of commands; a short line ends at its first 0.
const command_code summary_lines[11][5] = {
    {cmd_append_to_save_buffer, cmd_buffer_beginning, cmd_file_beginning, cmd_change_characters,
     cmd_down_line},
    {cmd_down_column, cmd_buffer_end, cmd_find, cmd_find_across_buffer, cmd_get_save_buffer},
    {cmd_unkill_last_line, cmd_half_page, cmd_insert, cmd_jump_back, cmd_kill_character},
    {cmd_kill_line, cmd_left, cmd_memory_status, cmd_note_location, cmd_reset_to_noted_location},
    {cmd_open_line, cmd_page, cmd_print_screen, cmd_exit, cmd_right},
    {cmd_save_lines, cmd_yank_file, cmd_tidy, cmd_abort, cmd_up},
    {cmd_up_column, cmd_verify_screen, cmd_write_buffer, cmd_delete_previous_character,
     cmd_find_again},
    {cmd_delete_last, cmd_change_last, cmd_delete_to_line_beginning, cmd_delete_to_line_end,
     cmd_line_beginning},
    {cmd_line_end, cmd_word_right, cmd_word_left, cmd_repeat_again},
    {cmd_help, cmd_insert_find_pattern, cmd_set_parameter, cmd_operating_system},
    {cmd_edit_repeat_buffer, cmd_restore_repeat_buffer, cmd_execute_repeat_buffer},
};

// A key as the summary shows it: letters in upper case, backspace as BS,
// tab as TAB, other control keys as ^ and a letter.
std::string shown_key(uint8_t key) {
  if (key == 8) return "BS";
  if (key == 9) return "TAB";
  if (key < 32) return std::string{'^', static_cast<char>(key + 64)};
  if (key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(key - 'a' + 'A'));
  return std::string(1, static_cast<char>(key));
}

// One entry of the summary: the count mark, the key in force and what
// follows it (":p", "#k"), a blank and the label.
std::string summary_text(command_code code) {
  const config::command_row& row = command_table[code];
  const std::string key = shown_key(std_key_table[code]) + row.summary_after_key;
  std::string text;
  if (row.summary_counted)
    text.push_back('n');
  else if (key.size() == 1)
    text.push_back(' ');
  return text.append(key).append(" ").append(row.summary_label);
}

// 1 when `key` is the key of a command from 1 to 53 in `table`.
int is_command_key(const uint8_t* table, uint8_t key) {
  for (int code = 1; code <= command_count; ++code)
    if (table[code] == key) return 1;
  return 0;
}

void define_one_command(int code) {
  for (;;) {
    config::print_text("Enter new command for ");
    config::print_text(command_table[code].builder_name);
    config::print_text(": ");
    const uint8_t key = read_key_reply();
    if (key == 0) {
      config::print_line("Invalid value, try again\a");
    } else if (is_command_key(new_key_table, key)) {
      config::print_line("That value has been already used.  Try again.\a");
    } else {
      new_key_table[code] = key;
      return;
    }
  }
}

void redefine_all_commands() {
  for (;;) {
    config::clear_console();
    config::print_line("All 51 commands must now be re-defined, one by one.  You may simply enter");
    config::print_line("the key of the command (followed by a RETURN), or the decimal");
    config::print_line("code of the key, followed by a RETURN.");
    config::print_line("");
    std::memset(new_key_table, 0, sizeof new_key_table);
    for (int code = 1; code <= command_count; ++code)
      if (command_table[code].builder_name != nullptr) define_one_command(code);
    if (definitions_ok("Commands")) break;
  }
  write_config_bytes(new_key_table, 54);
  std::memcpy(std_key_table, new_key_table, sizeof std_key_table);
}

}  // namespace

int is_std_command_key(uint8_t key) { return is_command_key(std_key_table, key); }

void show_command_summary() {
  for (const auto& line : summary_lines) {
    std::string text;
    for (const command_code code : line) {
      if (code == 0) break;
      if (!text.empty()) text.resize(((text.size() + 15) / 16) * 16, ' ');
      text += summary_text(code);
    }
    config::print_line(text.c_str());
  }
}

void define_commands() {
  for (;;) {
    config::print_line("");
    config::print_text("Use standard command definitions? (y/n) ");
    const char answer = read_yes_no();
    if (answer == 'y') {
      write_config_bytes(std_key_table, 54);
      return;
    }
    if (answer == 'n') {
      redefine_all_commands();
      return;
    }
  }
}

void reset_builder_state() {
  for (int code = 0; code <= command_count; ++code) std_key_table[code] = command_table[code].std_key;
  std::memset(new_key_table, 0, sizeof new_key_table);
  std::memset(syn_keys, 0, sizeof syn_keys);
  std::memset(syn_cmds, 0, sizeof syn_cmds);
  std::memset(fkey_codes, 0, sizeof fkey_codes);
  std::memset(fkey_values, 0, sizeof fkey_values);
  fkey_escape = 0;
  reset_reply_state();
}

}  // namespace builder
