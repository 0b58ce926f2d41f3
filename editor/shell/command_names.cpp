// The command list of the help screen: the commands in the order the list
// shows them, each with its text from the command table.  The keys are not
// here: the list shows the key the key table holds for each code, so a
// reconfigured editor lists its own keys.
#include "editor/shell/command_names.h"

#include "config/record/commands.h"
#include "editor/shell/edit_loop.h"

namespace shell {

namespace {

constexpr help_entry entry(command_code code) {
  return {config::command_table[code].help_text, code};
}

constexpr int commands_with_help() {
  int n = 0;
  for (const config::command_row& row : config::command_table) n += row.help_text != nullptr;
  return n;
}
static_assert(commands_with_help() == help_entry_count);

}  // namespace

const help_entry help_table[help_entry_count + 1] = {
    // Three entries a line, as the list shows them.
    entry(cmd_append_to_save_buffer), entry(cmd_buffer_beginning), entry(cmd_file_beginning),
    entry(cmd_change_characters), entry(cmd_down_line), entry(cmd_down_column),
    entry(cmd_buffer_end), entry(cmd_edit_repeat_buffer), entry(cmd_find),
    entry(cmd_find_across_buffer), entry(cmd_get_save_buffer), entry(cmd_unkill_last_line),
    entry(cmd_half_page), entry(cmd_insert), entry(cmd_jump_back),
    entry(cmd_kill_character), entry(cmd_kill_line), entry(cmd_left),
    entry(cmd_memory_status), entry(cmd_note_location), entry(cmd_reset_to_noted_location),
    entry(cmd_open_line), entry(cmd_operating_system), entry(cmd_page),
    entry(cmd_print_screen), entry(cmd_right), entry(cmd_restore_repeat_buffer),
    entry(cmd_save_lines), entry(cmd_tidy), entry(cmd_abort),
    entry(cmd_up), entry(cmd_up_column), entry(cmd_verify_screen),
    entry(cmd_write_buffer), entry(cmd_exit), entry(cmd_yank_file),
    entry(cmd_delete_previous_character), entry(cmd_find_again), entry(cmd_delete_last),
    entry(cmd_change_last), entry(cmd_delete_to_line_beginning), entry(cmd_delete_to_line_end),
    entry(cmd_line_beginning), entry(cmd_line_end), entry(cmd_word_right),
    entry(cmd_word_left), entry(cmd_repeat_again), entry(cmd_execute_repeat_buffer),
    entry(cmd_set_parameter), entry(cmd_help), entry(cmd_insert_find_pattern),
    {"/", 0},
};

}  // namespace shell
