// The commands that run, edit and restore the repeat buffers: &, #, ^E, ^R.
#pragma once

#include <cstdint>

namespace shell {

// Command &: runs the current buffer |n| times (updates off unless n is 0 or 1).
void repeat_again(int16_t n);

// Command #: reads the buffer digit, makes it current (0 keeps the current
// one) and runs it |n| times.  0 after a bad or missing digit.
[[nodiscard]] int exec_repeat(int16_t n);

// Command ^E: puts buffer n (1-5; 0 means the current one) into the text as
// a line "#k:<body>" ESC ESC above the current line.  0 for a bad number.
[[nodiscard]] int edit_repeat(int16_t n);

// Command ^R: loads the buffer named on the current line ("#k:<...>" ESC ESC)
// and removes that line from the text.  0 with a message when it is not one.
[[nodiscard]] int restore_repeat();

// 1 when k is 0 to 5; otherwise shows "Bad rpt buff # " and returns 0.
[[nodiscard]] int check_rpt_number(int16_t k);

}  // namespace shell
