// The insert engine and the commands built on it.  Characters come through
// input::next_arg_char, so repeat loops and command files replay an insert;
// carriage returns split lines, with auto-indent and the word-processing
// wrap; the erase character rubs out, joining lines at a line start.
#pragma once

#include <cstdint>

#include "editor/buffer/state.h"

namespace buffer {

// What insert_text puts in: the low byte of ch alone, or what is typed in
// insert mode until ESC.
enum class insert_mode { one_char, until_escape };

// one_char: inserts the low byte of ch alone.  until_escape: insert mode,
// reading characters until ESC.  Returns 1, or 0 after showing why (what was
// inserted before the failure stays).  On success last_chars is the count
// put in and last_lines -1; ESC as the first key changes neither.
[[nodiscard]] int insert_text(int16_t ch, insert_mode how);

// insert_text(c, insert_mode::one_char): one character; a carriage return splits the line.
[[nodiscard]] int insert_char(uint8_t c);

// Breaks the line at the cursor |n| times and returns the cursor to the end
// of the first part; auto-indent is off meanwhile.
void open_line(int16_t n);

// The change characters command: kills n characters, then insert mode.
[[nodiscard]] int change_chars(int16_t n);

// The change last command: delete last, then insert mode.
[[nodiscard]] int change_last();

// Puts the insert state back to its start-up values.
void reset_insert_state();

}  // namespace buffer
