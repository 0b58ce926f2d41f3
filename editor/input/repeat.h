// The five repeat buffers: their bytes, which one is current and whether it
// runs.  The commands that run, edit and restore them are the shell's.
#pragma once

#include <cstdint>

#include "editor/input/state.h"

namespace input {

// The buffers' bytes, counts and positions are the fields of repeat_state
// (editor/input/state.h), read through input_view.repeat.

// Ends buffer b's body at len with ">" and 0 (len at most 100) and rewinds it.
void close_repeat_body(int16_t b, int16_t len);

// 1 when the current buffer is running.
int rpt_running();

// Stops the current buffer's loop (count and position 0).
void stop_repeat();

// Puts every buffer back to ">" 0, idle, and buffer 1 current.
void reset_repeat_buffers();

// Makes buffer b (0 to 4) the current one.
void select_repeat(int16_t b);
// Sets the iterations buffer b has still to run.
void set_repeat_count(int16_t b, int16_t count);
// Sets the index of the next character to read from buffer b.
void set_repeat_pos(int16_t b, int16_t pos);
// Stores ch at pos of buffer b's bytes (a body being typed or restored;
// nothing outside the bytes).
void set_repeat_char(int16_t b, int16_t pos, uint8_t ch);
// The end of one iteration of buffer b: back to its start, one run fewer.
void end_repeat_iteration(int16_t b);
// Notes that a stored line break has been erased in the definition being
// typed (false for a new definition).
void set_repeat_newline(bool erased);

}  // namespace input
