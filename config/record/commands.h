// The command table: every command's code, its standard key and the facts
// that the editor's dispatch, its help list and the builder's dialogue show
// about it.  This is the one place where the command set is numbered; the
// built-in key table, the empty-buffer rule, the help list and the builder's
// names and summary all take their rows from here, so they cannot drift apart.
//
// The two screens that list the commands (the editor's command list and the
// builder's summary) keep their own wording, count marks included, because
// users know them word for word.  Three commands take a count that a screen
// does not advertise: find across buffer and verify screen on both screens,
// yank file on the builder's summary.  A screen never shows "n" for a command
// that ignores its count (checked below).
#pragma once

#include <cstdint>

namespace config {

// A command number, 1 to 53, or no_command for a key that is no command.
using command_code = int16_t;
constexpr command_code no_command = -5;
constexpr int command_count = 53;

// The command codes, in key-table order: byte i of cfg_key_table is the key
// of code i.
enum command_id : command_code {
  cmd_right = 1,
  cmd_left,
  cmd_down_line,
  cmd_up,
  cmd_down_column,
  cmd_up_column,
  cmd_delete_previous_character,
  cmd_kill_character,
  cmd_insert,
  cmd_kill_line,
  cmd_delete_to_line_end,  // 11
  cmd_delete_to_line_beginning,
  cmd_line_beginning,
  cmd_line_end,
  cmd_find,
  cmd_find_across_buffer,
  cmd_page,
  cmd_buffer_beginning,
  cmd_buffer_end,
  cmd_file_beginning,
  cmd_verify_screen,  // 21
  cmd_open_line,
  cmd_delete_last,
  cmd_save_lines,
  cmd_get_save_buffer,
  cmd_write_buffer,
  cmd_yank_file,
  cmd_exit,
  cmd_find_again,
  cmd_repeat_again,
  cmd_memory_status,  // 31
  cmd_set_parameter,
  cmd_change_last,
  cmd_unkill_last_line,
  cmd_word_right,
  cmd_word_left,
  cmd_append_to_save_buffer,
  cmd_print_screen,
  cmd_help,
  cmd_half_page,
  cmd_abort,  // 41
  cmd_change_characters,
  cmd_jump_back,
  cmd_tidy,
  cmd_note_location,
  cmd_reset_to_noted_location,
  cmd_operating_system,
  cmd_edit_repeat_buffer,
  cmd_restore_repeat_buffer,
  cmd_execute_repeat_buffer,
  cmd_insert_find_pattern,  // 51
  cmd_reserved_1,
  cmd_reserved_2,
};
static_assert(cmd_reserved_2 == command_count);

// One command.  A null text means the command is not on that screen: the
// reserved codes 52 and 53 are on neither, and the builder never asks for them.
struct command_row {
  command_code code;            // equal to the row's index in command_table
  const char* name;             // what the command does, in a few words
  uint8_t std_key;              // the standard key: built-in key table, builder's standard definitions
  uint8_t takes_count;          // 1: the count changes what the command does
  uint8_t on_empty_buffer;      // 1: allowed while the buffer holds no line
  const char* help_text;        // the command list's text: "n" or a blank (the count mark), then the description
  const char* builder_name;     // the builder's name, asked as "Enter new command for <name>: "
  uint8_t summary_counted;      // 1: the builder's summary shows "n" before the key
  const char* summary_after_key;  // what the summary shows right after the key ("p" of ":p")
  const char* summary_label;    // the builder's summary label
};

// Row i describes command_code i; row 0 belongs to no command.
inline constexpr command_row command_table[command_count + 1] = {
    {0, "", 0, 0, 0, nullptr, nullptr, 0, nullptr, nullptr},
    {cmd_right, "right", 'r', 1, 0,
     "nRight          ", "cursor right (r)", 1, "", "Right"},
    {cmd_left, "left", 'l', 1, 0,
     "nLeft", "cursor left (l)", 1, "", "Left"},
    {cmd_down_line, "down line", 'd', 1, 0,
     "nDown line      ", "cursor down (d)", 1, "", "Down"},
    {cmd_up, "up", 'u', 1, 0,
     "nUp             ", "cursor up (u)", 1, "", "Up"},
    {cmd_down_column, "down column", 4, 1, 0,
     "nDown column", "cursor down in col (^d)", 1, "", "Down column"},
    {cmd_up_column, "up column", 21, 1, 0,
     "nUp column      ", "cursor up in col (^u)", 1, "", "Up column"},
    {cmd_delete_previous_character, "delete previous character", 8, 1, 0,
     "nDel prev char  ", "del prev char (backspace)", 1, "", "Del ch"},
    {cmd_kill_character, "kill character", 'k', 1, 0,
     "nKill character ", "kill character (k)", 1, "", "Kill ch"},
    {cmd_insert, "insert", 'i', 1, 1,
     "nInsert (to ESC)", "enter insert mode (i)", 1, "", "Insert"},
    {cmd_kill_line, "kill line", 11, 1, 0,
     "nKill line      ", "kill a line (^k)", 1, "", "Kill line"},
    {cmd_delete_to_line_end, "delete to line end", '"', 0, 0,
     " Del to line end", "delete to end of line (\")", 0, "", "Del ln end"},
    {cmd_delete_to_line_beginning, "delete to line beginning", '\'', 0, 0,
     " Del to line beg", "delete to beginning of line (')", 0, "", "Del ln beg"},
    {cmd_line_beginning, "line beginning", ',', 0, 0,
     " Line begining  ", "cursor to beginning of line (,)", 0, "", "Ln beg"},
    {cmd_line_end, "line end", '.', 0, 0,
     " Line end       ", "cursor to end of line (.)", 0, "", "Line end"},
    {cmd_find, "find", 'f', 1, 0,
     "nFind", "find (f)", 1, "", "Find"},
    {cmd_find_across_buffer, "find across buffer", 6, 1, 0,
     " Find cross-buff", "find across buffer (^f)", 0, "", "Find-file"},
    {cmd_page, "page", 'p', 1, 0,
     "nPage", "scroll screen one page (p)", 1, "", "Page"},
    {cmd_buffer_beginning, "buffer beginning", 'b', 0, 0,
     " Buffer beg     ", "beginning of buffer (b)", 0, "", "Buff begin"},
    {cmd_buffer_end, "buffer end", 'e', 0, 0,
     " Buffer end     ", "end of buffer (e)", 0, "", "Buff end"},
    {cmd_file_beginning, "file beginning", 2, 0, 1,
     " File beg", "beginning of file (^b)", 0, "", "File begin"},
    {cmd_verify_screen, "verify screen", 'v', 1, 0,
     " Verify screen", "verify screen (v)", 0, "", "Verify"},
    {cmd_open_line, "open line", 'o', 1, 1,
     "nOpen line      ", "open line (o)", 1, "", "Open line"},
    {cmd_delete_last, "delete last", '/', 0, 0,
     " Del last", "delete last thing (/)", 0, "", "Delete last"},
    {cmd_save_lines, "save lines", 's', 1, 0,
     "nSave lines     ", "save line in save buff (s)", 1, "", "Save lines"},
    {cmd_get_save_buffer, "get save buffer", 'g', 0, 1,
     " Get save buffer", "get save buffer (g)", 0, "", "Get save buf"},
    {cmd_write_buffer, "write buffer", 23, 1, 0,
     "nWrite buffer   ", "write buffer (^w)", 1, "", "Write buff"},
    {cmd_yank_file, "yank file", 25, 1, 1,
     "nYank file", "save external file in save buffer (^y)", 0, "", "Read file"},
    {cmd_exit, "exit", 24, 0, 1,
     " Exit, end edit ", "exit (^x)", 0, "", "Quit"},
    {cmd_find_again, "find again", ';', 1, 0,
     "nFind again     ", "find again (;)", 1, "", "Re-Find"},
    {cmd_repeat_again, "repeat again", '&', 1, 0,
     "nRepeat again   ", "execute repeat buffer (&)", 1, "", "Rpt agn"},
    {cmd_memory_status, "memory status", 'm', 0, 0,
     " Memory status  ", "memory status line (m)", 0, "", "Mem stat"},
    {cmd_set_parameter, "set parameter", ':', 1, 0,
     "n p Set param p ", "set parameter (:)", 1, "p", "Set param p"},
    {cmd_change_last, "change last", '=', 0, 0,
     " Change last    ", "delete last thing, enter insert (=)", 0, "", "Change last"},
    {cmd_unkill_last_line, "unkill last line", 7, 0, 0,
     " Unkill lastline", "get back last killed line (^g)", 0, "", "Unkill"},
    {cmd_word_right, "word right", 9, 1, 0,
     "nWord right", "word rigth (tab)", 1, "", "Word rt"},
    {cmd_word_left, "word left", '{', 1, 0,
     "nWord left      ", "word left ({)", 1, "", "Word left"},
    {cmd_append_to_save_buffer, "append to save buffer", 'a', 1, 0,
     "nApnd to sv buff", "append line to save buffer (a)", 1, "", "Append lines"},
    {cmd_print_screen, "print screen", 16, 0, 0,
     " Print screen   ", "print screen (^p)", 0, "", "Print screen"},
    {cmd_help, "help", '?', 0, 0,
     " Help           ", "help (?)", 0, "", "Help"},
    {cmd_half_page, "half page", 'h', 1, 0,
     "nHalf page      ", "scroll page half screen (h)", 1, "", "Half page"},
    {cmd_abort, "abort", 20, 0, 1,
     " Abort", "abort edit session (^t)", 0, "", "Abort"},
    {cmd_change_characters, "change characters", 'c', 1, 0,
     "nChange chars   ", "change characters (c)", 1, "", "Change chrs"},
    {cmd_jump_back, "jump back", 'j', 0, 0,
     " Jump back", "jump back (j)", 0, "", "Jump back"},
    {cmd_tidy, "tidy", 't', 1, 0,
     "nTidy, fill text", "tidy (fill to margin) (t)", 1, "", "Tidy"},
    {cmd_note_location, "note location", 'n', 1, 0,
     "nNote location  ", "note position (n)", 1, "", "Note loc"},
    {cmd_reset_to_noted_location, "reset to noted location", 14, 1, 0,
     "nReset loc", "return to noted position (^n)", 1, "", "Reset loc"},
    {cmd_operating_system, "operating system", 15, 0, 0,
     " Call Opr system", "'push' to operating system (^O)", 0, "", "Op. System"},
    {cmd_edit_repeat_buffer, "edit repeat buffer", 5, 1, 0,
     "nEdit rpt buffer", "Edit repeat buffer (^E)", 1, "", "Edit rptbuf"},
    {cmd_restore_repeat_buffer, "restore repeat buffer", 18, 0, 0,
     " Restore rpt buf", "Restore repeat buffer (^R)", 0, "", "Restore rpt"},
    {cmd_execute_repeat_buffer, "execute repeat buffer", '#', 1, 0,
     "nk Exec rpt k n times", "Execute repeat buffer k (#)", 1, "k", "Execute rpt n k times"},
    {cmd_insert_find_pattern, "insert find pattern", '*', 0, 0,
     " Insert find pat", "Insert last find match (*)", 0, "", "Ins find pat"},
    {cmd_reserved_1, "reserved", '(', 0, 0, nullptr, nullptr, 0, nullptr, nullptr},
    {cmd_reserved_2, "reserved", ')', 0, 0, nullptr, nullptr, 0, nullptr, nullptr},
};

namespace command_table_detail {

// Each row stands at its code, and no two commands share a standard key (a
// second one would be unreachable: the key table is searched from code 1).
constexpr bool rows_in_place() {
  for (int code = 0; code <= command_count; ++code) {
    if (command_table[code].code != code) return false;
    for (int other = 1; other < code; ++other)
      if (command_table[other].std_key == command_table[code].std_key) return false;
  }
  return command_table[0].std_key == 0;
}

// A count mark is "n" or a blank, and "n" only on a command that takes a count.
constexpr bool count_marks_honest() {
  for (const command_row& row : command_table) {
    if (row.help_text != nullptr) {
      if (row.help_text[0] != 'n' && row.help_text[0] != ' ') return false;
      if (row.help_text[0] == 'n' && !row.takes_count) return false;
    }
    if (row.summary_counted && !row.takes_count) return false;
  }
  return true;
}

}  // namespace command_table_detail

static_assert(command_table_detail::rows_in_place());
static_assert(command_table_detail::count_marks_honest());

}  // namespace config
