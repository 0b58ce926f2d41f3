// Cursor motion: characters, lines, the remembered column, words, line and
// buffer ends, pages, and the window column of the cursor with its sideways
// shift.  Motions change cur_line and cur_pos only, never the text, and then
// ask the window to follow.  None of them fails.
#pragma once

#include <cstdint>

#include "editor/buffer/state.h"

namespace buffer {

// Moves n characters (back for n < 0); a line crossing is one step.  Stops
// at the start of line 1 and at the end of the last line.
void move_chars(int16_t n);

// Moves n lines to the start of the target line, limited to the buffer; on
// the last line a forward move goes to its end instead.
void move_lines(int16_t n);

// Moves n lines keeping the character position of the first of a run of
// column moves (or the end of a shorter line).
void move_column(int16_t n);

// Cursor to the first character of the current line.
void line_begin();

// Cursor to the end byte of the current line.
void line_end();

// Cursor to the start of line 1; redraws the window.
void buffer_begin();

// Cursor to the end of the last line; redraws the window.
void buffer_end();

// Moves n words (back for n < 0; n = 0 goes to the start of the current
// word).  Sets last_chars to the signed steps moved and last_lines to -1.
void move_words(int16_t n);

// How far one step of move_page goes.
enum class page_size { whole, half };

// Page or half page forward by n windows, back for n < 0, ending at the
// start of a line.
void move_page(int16_t n, page_size size);

// 1 for a-z, A-Z and 0-9, else 0.
int is_word_char(uint8_t ch);

// Window column (1-based) of the cursor; shifts left_column in steps of 16
// and redraws the window when the cursor would leave it sideways.
int16_t cursor_column();

// Puts the motion state back to its start-up values.
void reset_motion_state();

}  // namespace buffer
