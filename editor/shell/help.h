// Command "?": the parameter screen and, on request, the command list.
#pragma once

#include <cstdint>

namespace shell {

// Shows the parameter screen, the status line and, unless the reply is a
// blank, the command list; then redisplays the window.
void show_help();

// The parameter screen from the cursor on, as lines: every parameter, the
// last 16 command characters, the find pattern, the memory figures and the
// repeat buffers.  shown_tty is the tty mode to show.
void write_parameter_screen(int shown_tty);

// The command list from the cursor on, as lines: every command with the key
// the key table holds for it, then the loop, file and wild-card lines.
void write_command_list();

}  // namespace shell
