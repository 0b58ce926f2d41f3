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

// In UTF-8 text: the `length` bytes at `start` (all but the last echoed one by
// one, the last one not yet) make one character, shown in place of the
// glyphs its first bytes were echoed as.  `columns` is its width.
void echo_joined(const uint8_t* start, int length, int columns);

// Wipes a character of UTF-8 text of `columns` columns off the screen.
void rub_out_columns(int columns);

}  // namespace screen
