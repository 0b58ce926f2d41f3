// Text pasted into the terminal.  It is never run as commands: the reader
// waiting for the next character says how it takes a paste, and a paste
// that arrives where no text is wanted becomes an insert at the cursor or is
// dropped.
#pragma once

#include <cstdint>

#include "editor/input/state.h"

namespace input {

// How the reader now waiting takes a paste (paste_way, editor/input/state.h)
// is set for the length of a read by a guard, which puts back the way that
// was in use before it.
class paste_use_guard {
 public:
  explicit paste_use_guard(paste_way way);
  ~paste_use_guard();
  paste_use_guard(const paste_use_guard&) = delete;
  paste_use_guard& operator=(const paste_use_guard&) = delete;

 private:
  paste_way before_;
};

// Forgets that the character the keyboard gave last was pasted, before a
// read that may come from a running loop's body.
void clear_char_pasted();

// A key that the key table and the synonyms turn into the command `code`, or
// 0 when none does: the command reader's mapping, set by the edit loop.
void set_command_key(uint8_t (*command_key)(int16_t code));

// Called before each pasted character goes to the insert engine, so that
// room can be made for it (the store lies above this layer); set by the edit
// loop.  What it writes to the command log comes before the character.
void set_make_paste_room(void (*make_paste_room)());

// The next keyboard byte outside tty mode, a paste turned into what the
// waiting reader takes.
uint8_t next_key();

// Writes what the command log must hold after the character just logged, so
// that a replay of the log makes the same text of a paste.
void log_paste_tail();

void reset_paste_state();

}  // namespace input
