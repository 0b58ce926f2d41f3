// Command "?": the parameter screen and, on request, the command list.
#pragma once

#include <cstdint>

namespace shell {

// Shows the parameter screen, the status line and, unless the reply is a
// blank, the command list; then redisplays the window.
void show_help();

// Writes ch through raw_putc; a control character as "^" and ch + 64.
void show_char(uint8_t ch);

}  // namespace shell
