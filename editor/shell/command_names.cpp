// The help texts of the commands, in the order of the command list.  The
// keys are not here: the list shows the key the key table holds for each
// code, so a reconfigured editor lists its own keys.
#include "editor/shell/command_names.h"

#include "editor/shell/edit_loop.h"

namespace shell {

const help_entry help_table[help_entry_count + 1] = {
    {"nApnd to sv buff", cmd_append},
    {" Buffer beg     ", cmd_buffer_begin},
    {" File beg", cmd_file_begin},
    {"nChange chars   ", cmd_change_chars},
    {"nDown line      ", cmd_down},
    {"nDown column", cmd_down_column},
    {" Buffer end     ", cmd_buffer_end},
    {"nEdit rpt buffer", cmd_edit_repeat},
    {"nFind", cmd_find},
    {" Find cross-buff", cmd_find_across},
    {" Get save buffer", cmd_get},
    {" Unkill lastline", cmd_unkill},
    {"nHalf page      ", cmd_half_page},
    {"nInsert (to ESC)", cmd_insert},
    {" Jump back", cmd_jump_back},
    {"nKill character ", cmd_kill_char},
    {"nKill line      ", cmd_kill_line},
    {"nLeft", cmd_left},
    {" Memory status  ", cmd_memory},
    {"nNote location  ", cmd_note},
    {"nReset loc", cmd_reset_to_note},
    {"nOpen line      ", cmd_open_line},
    {" Call Opr system", cmd_dos},
    {"nPage", cmd_page},
    {" Print screen   ", cmd_print_screen},
    {"nRight          ", cmd_right},
    {" Restore rpt buf", cmd_restore_repeat},
    {"nSave lines     ", cmd_save},
    {"nTidy, fill text", cmd_tidy},
    {" Abort", cmd_abort},
    {"nUp             ", cmd_up},
    {"nUp column      ", cmd_up_column},
    {" Verify screen", cmd_verify},
    {"nWrite buffer   ", cmd_write},
    {" Exit, end edit ", cmd_exit},
    {"nYank file", cmd_yank},
    {"nDel prev char  ", cmd_rubout},
    {"nFind again     ", cmd_find_again},
    {" Del last", cmd_delete_last},
    {" Change last    ", cmd_change_last},
    {" Del to line beg", cmd_delete_to_begin},
    {" Del to line end", cmd_delete_to_end},
    {" Line begining  ", cmd_line_begin},
    {" Line end       ", cmd_line_end},
    {"nWord right", cmd_word_right},
    {"nWord left      ", cmd_word_left},
    {"nRepeat again   ", cmd_repeat_again},
    {"nk Exec rpt k n times", cmd_exec_repeat},
    {"n p Set param p ", cmd_set_parameter},
    {" Help           ", cmd_help},
    {" Insert find pat", cmd_insert_found},
    {"/", 0},
};

}  // namespace shell
