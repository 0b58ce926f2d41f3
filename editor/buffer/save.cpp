// The save buffer: saved lines lie at the top of the store, the first
// character of the first line at store_size and each line running downward,
// ended by 0 and without a line mark.
#include "editor/buffer/save.h"

#include "editor/buffer/insert.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/store.h"
#include "editor/buffer/own_state.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "config/record/commands.h"

namespace buffer {

namespace {

// A line is saved only with this much room, after a compaction if need be.
constexpr uint16_t save_room = 300;

// Room for the next saved line of length len: at least save_room bytes and
// more than the line itself.
int room_to_save(uint16_t len) {
  if (free_room() < save_room && (!compact_store() || free_room() < save_room)) return 0;
  return free_room() > len;
}

void save_line(int16_t line) {
  for (uint16_t p = line_text(line);; ++p) {
    uint8_t b = own_store.text_store[p];
    own_store.text_store[own_store.save_bottom--] = b;
    if (b == 0) return;
  }
}

// Bytes a get writes: the saved bytes plus one line mark per line.
uint32_t get_need() {
  return uint32_t(own_store.store_size - own_store.save_bottom) + uint32_t(own_store.saved_lines);
}

int get_room() { return get_need() < free_room(); }

// Copies the saved lines in as lines first, first + 1, ... at free_start.
void copy_saved_lines(int16_t first) {
  own_store.text_changed = true;
  uint16_t p = own_store.store_size;
  for (int16_t k = 0; k < own_store.saved_lines; ++k) {
    own_store.line_index[first + k] = own_store.free_start;
    own_store.text_store[own_store.free_start++] = line_mark;
    for (;;) {
      uint8_t b = own_store.text_store[p--];
      own_store.text_store[own_store.free_start++] = b;
      if (b == 0) break;
    }
  }
}

}  // namespace

void empty_save_buffer() {
  // The bytes the save buffer gives back join the free area, so they are
  // marked free like the rest of it.
  for (uint32_t p = own_store.save_bottom; p < own_store.store_size; ++p) own_store.text_store[p] = free_mark;
  own_store.text_store[own_store.store_size] = 0;
  own_store.save_bottom = own_store.store_size;
  own_store.saved_lines = 0;
}

int save_lines(int16_t n, save_mode mode) {
  const bool append = mode == save_mode::append;
  if (on_last_line() && own_store.last_line_saved) {
    screen::show_error("Can't save last line twice! ");
    return 0;
  }
  if (n < 0) return 0;
  own_store.last_chars = 0;
  own_store.save_ended_on_last_line = false;
  if ((!append && own_store.prev_command != config::cmd_save_lines) || n == 0) {
    own_store.last_line_saved = false;
    own_store.last_lines = 0;
    empty_save_buffer();
    if (n == 0) return 1;
  }
  if (append && own_store.prev_command != config::cmd_append_to_save_buffer) own_store.last_lines = 0;
  if (own_store.cur_line < 1) return 1;

  int last = own_store.cur_line + n - 1;
  if (last > own_store.next_line_slot - 1) last = own_store.next_line_slot - 1;
  for (int line = own_store.cur_line; line <= last; ++line) {
    if (!room_to_save(line_length(own_store.cur_line))) {
      screen::show_error("No save room ");
      return 0;
    }
    save_line(own_store.cur_line);
    ++own_store.saved_lines;
    ++own_store.last_lines;
    if (on_last_line()) {
      own_store.last_line_saved = true;
      own_store.save_ended_on_last_line = true;
      break;
    }
    move_lines(1);
  }
  return 1;
}

int get_save_buffer() {
  if (!get_room() && !compact_store()) {
    screen::show_error("No get room ");
    return 0;
  }
  // Bytes left by a yank without a final line break make no line.
  if (own_store.saved_lines <= 0) return 1;
  if (!get_room() || own_store.saved_lines >= max_lines - own_store.next_line_slot) {
    screen::show_error("No get room ");
    return 0;
  }
  if (own_store.cur_line >= 1 && own_store.cur_pos != line_text(own_store.cur_line)) {
    if (!insert_char(13)) return 0;
    if (!get_room() || own_store.saved_lines >= max_lines - own_store.next_line_slot) {
      screen::show_error("No get room ");
      return 0;
    }
  }

  int16_t first = own_store.cur_line >= 1 ? own_store.cur_line : 1;
  for (int16_t i = int16_t(own_store.next_line_slot - 1); i >= first; --i)
    own_store.line_index[i + own_store.saved_lines] = own_store.line_index[i];
  own_store.next_line_slot = int16_t(own_store.next_line_slot + own_store.saved_lines);
  copy_saved_lines(first);
  if (own_store.cur_line >= 1) {
    own_store.cur_line = int16_t(own_store.cur_line + own_store.saved_lines);
  } else {
    own_store.cur_line = own_store.saved_lines;
    own_store.cur_pos = line_text(own_store.cur_line);
  }
  own_store.last_chars = 0;
  own_store.last_lines = own_store.saved_lines;
  screen::redraw_window();
  return 1;
}

}  // namespace buffer
