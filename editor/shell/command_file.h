// Command files: a stream of keys with "@" escapes, replayed as if typed.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace shell {

// 1 while characters come from a command file.
extern int cmdfile_active;
// The open command file, or nullptr.
extern platform::dos_file* cmd_file;

// Next character of the command file after the "@" escapes (line ends
// skipped).  At the end or a ^Z the file is closed, the window redrawn and 0
// delivered.
void cmdfile_char(uint8_t* ch);

// The "@" prefix: asks for a command file name at the keyboard and starts
// reading it, in place of any file already running.  An empty name does
// nothing; a file that cannot be opened gives "Bad @ name".
void open_command_file();

// Closes any open command file and returns to the keyboard.
void reset_command_file_state();

}  // namespace shell
