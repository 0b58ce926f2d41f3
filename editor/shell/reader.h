// The command reader: a count, the repeat-loop and command-file prefixes and
// the key, turned into a command for the edit loop.  Every command character
// comes from the running repeat loop or the character stream below
// (editor/input).
#pragma once

#include <cstdint>

#include "editor/shell/edit_loop.h"

namespace shell {

// Reads one command.  Outputs the command code (or no_command), the count
// (1 when none was typed) and the key as typed.  Returns count_defaulted
// (also stored there).  last_ok 0 stops a running loop with
// "<> not complete ".
[[nodiscard]] int read_command(command_code* cmd, int16_t* count, uint8_t* key, int last_ok);

// Next character at command level: from the running repeat loop (a ">" ends
// an iteration), otherwise from read_cmd_char, recorded in the ring of recent
// commands.
void next_command_char(uint8_t* ch);

// Maps a key to its command: folds A-Z to lower case, applies the synonym
// pairs (at most 20 entries, each pair seeing the result of the ones before)
// and looks the key up in the key table.  no_command when nothing matches.
int16_t key_to_command(uint8_t key);

// A key that key_to_command turns into `code` (its own key first), or 0.
uint8_t key_of_command(int16_t code);

}  // namespace shell
