// The character store and its line index.  Lines live in text_store as the
// run line_mark, text, 0, in any order, with free_mark bytes between them;
// line_index[i] is the offset of the mark of line i.  The top of the store
// holds the save buffer, growing downward towards the text.  All of it is
// allocated once at start-up, in a block twice its size so that a
// compaction can move the whole store up over the lines written out from
// its front rather than move every other line down; nothing here allocates
// afterwards.
#pragma once

#include <cstdint>

#include "editor/buffer/state.h"

namespace buffer {

// First byte of every line; never inside line text.
constexpr uint8_t line_mark = 246;
// A free byte; never inside line text.
constexpr uint8_t free_mark = 242;
// Highest value next_line_slot may reach.
constexpr int16_t max_lines = 3500;

// Allocates line_index once; 1 on success, 0 when memory is short.
[[nodiscard]] int allocate_line_index();
// Allocates the block of text_store for size usable bytes once (a second
// call with the store already there frees the old one first); 1 on
// success, else 0.
[[nodiscard]] int allocate_store(uint16_t size);
// Empty buffer, empty save buffer, every store byte free; the arrays must
// have been allocated.
void init_buffer();
// Start-up values for the whole buffer state (the store as init_buffer);
// the arrays stay allocated.
void reset_buffer_state();

// Overwrites the mark, text and end byte of the line whose mark is at
// offset with free_mark; line_index is left alone.
void free_line_bytes(uint16_t offset);
// Copies from offset from up to and including the next 0 byte to offset to;
// afterwards to designates the copied 0 byte, so a further copy appends.
void copy_run(uint16_t from, uint16_t& to);
// Squeezes the free bytes below free_start out; 1 when at least 50 bytes of
// free room remain afterwards, else 0.  Shows "Compacting buffer " and
// "Compactor done", or "Compactor lost. Quit NOW! " on a broken store.
[[nodiscard]] int compact_store();
// Compacts when the free room is below 300 bytes; 1 when there is room.
[[nodiscard]] int ensure_room();
// Makes the current line the last run below free_start so that it can grow
// in place; 0 (with its message shown) when there is no room to move it.
[[nodiscard]] int relocate_for_growth();

// Bytes from offset on are about to change in place: what the last
// compaction found is forgotten when they lie in it.
void note_change_at(uint16_t offset);

// Free room: bytes between free_start and save_bottom.
uint16_t free_room();
// Offset of the first text byte of line i.
uint16_t line_text(int16_t i);
// Offset of the end byte of line i.
uint16_t line_end_byte(int16_t i);
// Number of text characters of line i.
uint16_t line_length(int16_t i);
// The offset of the character after the one at p (p holds no end byte).
uint16_t next_char_pos(uint16_t p);
// The offset of the character before the one at p (p is no line's first).
uint16_t prev_char_pos(uint16_t p);
// The characters from offset from up to offset to of one line.
int chars_between(uint16_t from, uint16_t to);
// 1 when the cursor is on the buffer's last line.
int on_last_line();
// After characters were removed from a line so that its end byte now stands
// at end: marks the bytes above it free, up to the next line mark or
// free_start.
void mark_freed_tail(uint16_t end);

}  // namespace buffer
