// The save buffer: saved lines lie at the top of the store, the first
// character of the first line at store_size and each line running downward,
// ended by 0 and without a line mark.
#include "editor/buffer/save.h"

#include "editor/buffer/insert.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/store.h"
#include "editor/screen/output.h"
#include "editor/screen/window.h"
#include "config/record/commands.h"

namespace buffer {

int save_ended_on_last_line = 0;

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
    uint8_t b = text_store[p];
    text_store[save_bottom--] = b;
    if (b == 0) return;
  }
}

// Bytes a get writes: the saved bytes plus one line mark per line.
uint32_t get_need() { return uint32_t(store_size - save_bottom) + uint32_t(saved_lines); }

int get_room() { return get_need() < free_room(); }

// Copies the saved lines in as lines first, first + 1, ... at free_start.
void copy_saved_lines(int16_t first) {
  text_changed = 1;
  uint16_t p = store_size;
  for (int16_t k = 0; k < saved_lines; ++k) {
    line_index[first + k] = free_start;
    text_store[free_start++] = line_mark;
    for (;;) {
      uint8_t b = text_store[p--];
      text_store[free_start++] = b;
      if (b == 0) break;
    }
  }
}

}  // namespace

void empty_save_buffer() {
  // The bytes the save buffer gives back join the free area, so they are
  // marked free like the rest of it.
  for (uint32_t p = save_bottom; p < store_size; ++p) text_store[p] = free_mark;
  text_store[store_size] = 0;
  save_bottom = store_size;
  saved_lines = 0;
}

int save_lines(int16_t n, int append) {
  if (on_last_line() && last_line_saved) {
    screen::show_error("Can't save last line twice! ");
    return 0;
  }
  if (n < 0) return 0;
  last_chars = 0;
  save_ended_on_last_line = 0;
  if ((!append && prev_command != config::cmd_save_lines) || n == 0) {
    last_line_saved = 0;
    last_lines = 0;
    empty_save_buffer();
    if (n == 0) return 1;
  }
  if (append && prev_command != config::cmd_append_to_save_buffer) last_lines = 0;
  if (cur_line < 1) return 1;

  int last = cur_line + n - 1;
  if (last > next_line_slot - 1) last = next_line_slot - 1;
  for (int line = cur_line; line <= last; ++line) {
    if (!room_to_save(line_length(cur_line))) {
      screen::show_error("No save room ");
      return 0;
    }
    save_line(cur_line);
    ++saved_lines;
    ++last_lines;
    if (on_last_line()) {
      last_line_saved = 1;
      save_ended_on_last_line = 1;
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
  if (saved_lines <= 0) return 1;
  if (!get_room() || saved_lines >= max_lines - next_line_slot) {
    screen::show_error("No get room ");
    return 0;
  }
  if (cur_line >= 1 && cur_pos != line_text(cur_line)) {
    if (!insert_char(13)) return 0;
    if (!get_room() || saved_lines >= max_lines - next_line_slot) {
      screen::show_error("No get room ");
      return 0;
    }
  }

  int16_t first = cur_line >= 1 ? cur_line : 1;
  for (int16_t i = int16_t(next_line_slot - 1); i >= first; --i) line_index[i + saved_lines] = line_index[i];
  next_line_slot = int16_t(next_line_slot + saved_lines);
  copy_saved_lines(first);
  if (cur_line >= 1) {
    cur_line = int16_t(cur_line + saved_lines);
  } else {
    cur_line = saved_lines;
    cur_pos = line_text(cur_line);
  }
  last_chars = 0;
  last_lines = saved_lines;
  screen::redraw_window();
  return 1;
}

}  // namespace buffer
