// Deletion: characters across line ends, whole lines, the rest of a line,
// unkill of the last killed line, and delete last.  All keep the store
// invariants and update the screen themselves.
#pragma once

#include <cstdint>

#include "editor/buffer/state.h"

namespace buffer {

// Deletes n characters forward (back for n < 0), joining lines at line
// ends.  Above 100 either way asks "Kill that many for sure? (y/n) " first
// and deletes nothing (success) unless the answer is y.  0 when a forward
// deletion runs off the end of the last line or a join finds no room; what
// was deleted before stays deleted.
[[nodiscard]] int delete_chars(int16_t n);

// delete_chars, by bytes instead of characters: the last thing and a
// repeat body are counted in bytes.
[[nodiscard]] int delete_bytes(int16_t n);

// Appends the next line to the current one, the cursor at the join; 0 on
// the last line or when the store has no room for the joined line.
[[nodiscard]] int join_next_line();

// Kills n lines from the current one (n < 0: the lines above it, limited to
// line 1); the last killed line is kept for unkill.
void kill_lines(int16_t n);

// Deletes from the cursor to the end of the line, keeping the whole line
// for unkill first.
void delete_to_line_end();

// Deletes from the start of the line to the cursor, keeping the whole line
// for unkill first.
void delete_to_line_begin();

// Keeps the first 130 characters of line for unkill.
void copy_to_unkill(int16_t line);

// Inserts the kept line at the cursor followed by a line break; 0 when an
// insert fails.
[[nodiscard]] int unkill();

// Removes the last thing (found text, words moved over, lines saved or got)
// when the previous command made one; 0 otherwise, without a message.
[[nodiscard]] int delete_last();

// Puts the deletion state back to its start-up values.
void reset_delete_state();

}  // namespace buffer
