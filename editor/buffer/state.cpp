// The buffer library's one state object, its read-only view and the named
// changes others make to it.
#include "editor/buffer/own_state.h"

namespace buffer {

edit_store own_store;
const edit_store& buffer_state = own_store;

void set_cursor(int16_t line, uint16_t pos) {
  own_store.cur_line = line;
  own_store.cur_pos = pos;
}

void set_last_chars(int16_t chars) { own_store.last_chars = chars; }

void set_last_lines(int16_t lines) { own_store.last_lines = lines; }

void set_prev_command(int16_t command) { own_store.prev_command = command; }

void set_text_changed(bool changed) { own_store.text_changed = changed; }

void set_text_end(uint16_t free_start, int16_t next_line_slot) {
  // Lines added at the end leave what lies below alone; a buffer emptied or
  // packed anew is not what the last compaction found.
  if (free_start < own_store.checked_end) own_store.checked_end = 0;
  own_store.free_start = free_start;
  own_store.next_line_slot = next_line_slot;
}

void set_save_buffer(uint16_t save_bottom, int16_t saved_lines) {
  own_store.save_bottom = save_bottom;
  own_store.saved_lines = saved_lines;
}

cursor_mark_hidden::cursor_mark_hidden() : old_pos(own_store.cur_pos) { own_store.cur_pos = 0; }

cursor_mark_hidden::~cursor_mark_hidden() { own_store.cur_pos = old_pos; }

}  // namespace buffer
