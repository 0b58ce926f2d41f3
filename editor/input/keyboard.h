// The command stream's characters: from a command file or the keyboard, with
// function keys translated and whole lines typed in tty mode; every character
// delivered is copied to the command log.
#pragma once

#include <cstdint>

namespace input {

// Next character of the command stream (command file, else keyboard with 0
// skipped); logged.
void read_cmd_char(uint8_t* ch);

// One keyboard character after function-key translation (tty line in tty
// mode, raw key otherwise).  Unknown function-key second bytes are dropped
// together with their escape byte.
uint8_t get_key();

// One character of the typed tty-mode line, prompting "neb>" (or "+" in
// insert mode) for a new line when the last one is used up.
uint8_t tty_get_char();

// Puts the tty line back to empty.
void reset_keyboard_state();

}  // namespace input
