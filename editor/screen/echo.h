// The visible form of typed characters: how commands, loop bodies, patterns
// and messages show what was typed, and how a typed character is taken back.
#pragma once

#include <cstdint>

namespace screen {

// Shows ch in visible form through screen_putc: 32 and above as is, carriage
// return as CR LF, ESC as "$", other control characters as "^" and ch + 64.
void echo_char(uint8_t ch);

// Wipes the echo of ch (anything but a carriage return) off the screen:
// backspace, blank, backspace over each column echo_char gave it.
void rub_out_echo(uint8_t ch);

}  // namespace screen
