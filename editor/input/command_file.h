// Command files: a stream of keys with "@" escapes, replayed as if typed.
#pragma once

#include <cstdint>

#include "editor/input/state.h"
#include "platform/platform.h"

namespace input {

// cmdfile_active (editor/output/output.h) is 1 while characters come from a
// command file.

// The open command file is input_view.cmd_file (editor/input/state.h).

// Next character of the command file after the "@" escapes (line ends
// skipped).  At the end or a ^Z the file is closed, the window redrawn and 0
// delivered.
void cmdfile_char(uint8_t* ch);

// The "@" prefix: asks for a command file name at the keyboard and starts
// reading it, in place of any file already running.  An empty name does
// nothing; a file that cannot be opened gives "Bad @ name".
void open_command_file();

// The window's redraw, which lies above this layer: run when the "@" prompt
// is answered and when a command file ends, so the screen shows the text
// again.  The edit loop points it at screen::redraw_window; nullptr draws
// nothing.
void set_cmdfile_redraw(void (*redraw)());

// Closes any open command file and returns to the keyboard.
void reset_command_file_state();

}  // namespace input
