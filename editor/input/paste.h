// Text pasted into the terminal.  It is never run as commands: the reader
// waiting for the next character says how it takes a paste, and a paste
// that arrives where no text is wanted becomes an insert at the cursor or is
// dropped.
#pragma once

#include <cstdint>

namespace input {

// How the reader now waiting takes a paste.
enum : int16_t {
  paste_by_mode,      // as text while insert_mode is 1 (a find pattern), else dropped
  paste_as_command,   // the first key of a command: the paste becomes an insert
  paste_into_insert,  // the insert engine's text: the paste is inserted as it stands
  paste_refused,      // a repeat loop being defined, a full find pattern: the paste is dropped
};
extern int16_t paste_use;

// 1 when the character the keyboard gave last is pasted text: the insert
// engine neither indents nor wraps it.
extern int16_t char_pasted;

// A key that the key table and the synonyms turn into the command `code`, or
// 0 when none does: the command reader's mapping, set by the edit loop.
extern uint8_t (*command_key)(int16_t code);

// Called before each pasted character goes to the insert engine, so that
// room can be made for it (the store lies above this layer); set by the edit
// loop.  What it writes to the command log comes before the character.
extern void (*make_paste_room)();

// The next keyboard byte outside tty mode, a paste turned into what the
// waiting reader takes.
uint8_t next_key();

// Writes what the command log must hold after the character just logged, so
// that a replay of the log makes the same text of a paste.
void log_paste_tail();

void reset_paste_state();

}  // namespace input
