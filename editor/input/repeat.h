// The five repeat buffers: their bytes, which one is current and whether it
// runs.  The commands that run, edit and restore them are the shell's.
#pragma once

#include <cstdint>

namespace input {

constexpr int rpt_buffers = 5;
constexpr int rpt_size = 102;  // body, ">" and 0

// Stored body of each buffer, always followed by ">" and a 0 within its bytes.
extern uint8_t rpt_text[rpt_buffers][rpt_size];
// Iterations still to run; above 0 means the buffer is running.
extern int16_t rpt_count[rpt_buffers];
// Index of the next character to read from rpt_text.
extern int16_t rpt_pos[rpt_buffers];
// Length of the body: the index of the closing ">".
extern int16_t rpt_len[rpt_buffers];
// The current buffer, 0 to 4: the one that <, &, #0, ^E without a count and
// the reader use.
extern int16_t rpt_current;
// 1 once a stored carriage return has been erased in the definition being
// typed (the screen can no longer be erased backwards).
extern int rpt_newline;

// Ends buffer b's body at len with ">" and 0 (len at most 100) and rewinds it.
void close_repeat_body(int16_t b, int16_t len);

// 1 when the current buffer is running.
int rpt_running();

// Stops the current buffer's loop (count and position 0).
void stop_repeat();

// Puts every buffer back to ">" 0, idle, and buffer 1 current.
void reset_repeat_buffers();

}  // namespace input
