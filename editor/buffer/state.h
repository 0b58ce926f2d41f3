// The state of the buffer library: the character store and its line index,
// the cursor, the save buffer, the last thing, the deletion and insert state
// and the command of the edit loop's previous pass.  Others read it through
// buffer_state and change it only through the library's functions.
#pragma once

#include <cstdint>

#include "config/record/commands.h"

namespace buffer {

struct edit_store {
  // The character store, store_size + 2 bytes (offsets 0 to store_size + 1).
  // The file layer fills its bytes when it reads a file or a yank.  It lies
  // in store_block at store_origin: a compaction after the first lines went
  // may move the store up over them instead of moving the rest down, so
  // text_store is to be taken afresh after anything that compacts.
  uint8_t* text_store = nullptr;
  // The allocation the store lies in: store_size + 2 bytes and as many again
  // for the store to move up into.
  uint8_t* store_block = nullptr;
  // Where text_store begins in store_block.
  uint32_t store_origin = 0;
  // What the last compaction found and nothing has touched since: from
  // offset checked_from up to checked_end the store holds checked_lines
  // whole lines (mark, text, end byte) and no free byte; nothing known when
  // checked_end is 0.  Lines written out from its front leave it by the
  // front; any other change below checked_end forgets it.  So a compaction
  // after a write of the lines above the cursor reads only what came in
  // after it.
  uint16_t checked_from = 0;
  uint16_t checked_end = 0;
  uint16_t checked_lines = 0;
  // Usable size of the store; the save buffer ends at offset store_size.
  uint16_t store_size = 0;
  // max_lines + 1 entries; line_index[i] is the offset of the mark of line i.
  uint16_t* line_index = nullptr;
  // First free entry of line_index; the buffer holds lines 1 to
  // next_line_slot - 1, and 1 means the buffer is empty.
  int16_t next_line_slot = 1;
  // Offset of the first byte of the free area.
  uint16_t free_start = 1;
  // Next byte the save buffer would take; empty when equal to store_size.
  uint16_t save_bottom = 0;
  // Number of lines in the save buffer.
  int16_t saved_lines = 0;
  // Current line, 1 to next_line_slot - 1; 0 when the buffer is empty.
  int16_t cur_line = 0;
  // Offset of the character under the cursor (the end byte at a line end);
  // 0 when the buffer is empty or while no cursor mark is to be drawn.
  uint16_t cur_pos = 0;
  // Length of the last thing (found text, word motion, inserted text); may
  // be negative after a backward word motion.
  int16_t last_chars = 0;
  // Lines of the last thing (lines just saved or got); -1 when it is no set
  // of lines.
  int16_t last_lines = -1;
  // Set when a save has taken the buffer's last line.
  bool last_line_saved = false;
  // Set when the most recent save or append ended by taking the buffer's
  // last line, so that the cursor stands on a line it saved.
  bool save_ended_on_last_line = false;
  // Set once the text has been changed since the edit started (a character
  // or a line put in, taken out or joined); reading and writing the file
  // never set it.  It tells whether an edit that cannot write its output
  // loses anything.
  bool text_changed = false;
  // Up to 130 characters of the line last killed or cut short, ended by 0.
  uint8_t unkill_line[131] = {0};
  // Character removed first by the last character deletion.
  uint8_t deleted_char = 0;
  // Number of characters the last character deletion was asked to remove.
  int16_t deleted_count = 0;
  // Set while a deletion goes by bytes instead of characters (a count of
  // bytes, the last thing or a repeat body, says what goes).
  bool by_bytes = false;
  // Set for an insert started by a command; clear while auto-indent copies
  // the indentation, so those inner inserts leave the insert-mode indicator
  // alone.
  bool show_insert_banner = true;
  // The command of the previous pass of the edit loop, which sets it after
  // each command: consecutive saves and appends join, column moves keep
  // their column, delete last acts on what the last command found.
  int16_t prev_command = config::no_command;
  // Character position (1 = first character) held across a run of ^D / ^U.
  int16_t remembered_column = 0;
};

// The buffer's state, read-only.
extern const edit_store& buffer_state;

// Cursor to offset pos of line (both 0 for no line).
void set_cursor(int16_t line, uint16_t pos);
// The last thing: chars bytes, lines lines (-1: no set of lines).
void set_last_chars(int16_t chars);
void set_last_lines(int16_t lines);
// The command the edit loop has just run.
void set_prev_command(int16_t command);
// Marks the text as changed or not since the edit started.
void set_text_changed(bool changed);
// After the file layer has put lines into the store and line_index: the
// free area starts at free_start and the index's first free entry is
// next_line_slot.
void set_text_end(uint16_t free_start, int16_t next_line_slot);
// After the file layer has put bytes into the save buffer: its next byte
// is at save_bottom and it holds saved_lines lines.
void set_save_buffer(uint16_t save_bottom, int16_t saved_lines);

// While one lives, the cursor's offset is 0, so that no cursor mark is
// drawn; the old offset comes back when it goes.
class cursor_mark_hidden {
 public:
  cursor_mark_hidden();
  ~cursor_mark_hidden();
  cursor_mark_hidden(const cursor_mark_hidden&) = delete;
  cursor_mark_hidden& operator=(const cursor_mark_hidden&) = delete;

 private:
  uint16_t old_pos;
};

}  // namespace buffer
