// The edit loop: one command a pass, from the reader to its operation.
#pragma once

#include <cstdint>

namespace shell {

// A command number, 1 to 53, or no_command for a key that is no command.
using command_code = int16_t;
constexpr command_code no_command = -5;

// Command numbers other parts of the editor test for.
enum : command_code {
  cmd_right = 1, cmd_left, cmd_down, cmd_up, cmd_down_column, cmd_up_column, cmd_rubout,
  cmd_kill_char, cmd_insert, cmd_kill_line, cmd_delete_to_end, cmd_delete_to_begin,
  cmd_line_begin, cmd_line_end, cmd_find, cmd_find_across, cmd_page, cmd_buffer_begin,
  cmd_buffer_end, cmd_file_begin, cmd_verify, cmd_open_line, cmd_delete_last, cmd_save,
  cmd_get, cmd_write, cmd_yank, cmd_exit, cmd_find_again, cmd_repeat_again, cmd_memory,
  cmd_set_parameter, cmd_change_last, cmd_unkill, cmd_word_right, cmd_word_left, cmd_append,
  cmd_print_screen, cmd_help, cmd_half_page, cmd_abort, cmd_change_chars, cmd_jump_back,
  cmd_tidy, cmd_note, cmd_reset_to_note, cmd_dos, cmd_edit_repeat, cmd_restore_repeat,
  cmd_exec_repeat, cmd_insert_found, cmd_reserved_1, cmd_reserved_2
};
constexpr int command_count = 53;

extern command_code cur_cmd;       // command of the current pass
extern int16_t cmd_count;          // its count: 1 when none was typed
extern int count_defaulted;        // 1 when no count was typed
extern uint8_t cmd_char;           // the key as typed, before folding and synonyms
extern int cmd_ok;                 // result of the last command
// prev_command, the command of the previous pass, is buffer::prev_command.
extern int16_t jump_back_line;     // where the last command (but five) started
extern int16_t note_lines[10];     // the note slots

// Prepares the loop state for the first pass (after the first fill).
void start_edit_loop();

// Runs commands until the exit command; then returns.
void edit_loop();

// One pass: reads a command and carries it out.  Returns 0 after the exit
// command, 1 otherwise.
int edit_pass();

// Carries out a command already read (the edit loop's last step).
// Returns 0 for the exit command, 1 otherwise.
int dispatch_command(command_code code, int16_t n);

// The commands allowed while the buffer is empty.
int allowed_on_empty_buffer(command_code code);

// Puts the loop state back to its start-up values.
void reset_edit_loop();

}  // namespace shell
