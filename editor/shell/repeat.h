// The five repeat buffers and the commands that run, edit and restore them.
#pragma once

#include <cstdint>

namespace shell {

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

// Command &: runs the current buffer |n| times (updates off unless n is 0 or 1).
void repeat_again(int16_t n);

// Command #: reads the buffer digit, makes it current (0 keeps the current
// one) and runs it |n| times.  0 after a bad or missing digit.
int exec_repeat(int16_t n);

// Command ^E: puts buffer n (1-5; 0 means the current one) into the text as
// a line "#k:<body>" ESC ESC above the current line.  0 for a bad number.
int edit_repeat(int16_t n);

// Command ^R: loads the buffer named on the current line ("#k:<...>" ESC ESC)
// and removes that line from the text.  0 with a message when it is not one.
int restore_repeat();

// 1 when k is 0 to 5; otherwise shows "Bad rpt buff # " and returns 0.
int check_rpt_number(int16_t k);

// Puts every buffer back to ">" 0, idle, and buffer 1 current.
void reset_repeat_buffers();

}  // namespace shell
