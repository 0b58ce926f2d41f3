// The character store: allocation, the initial state, freeing and copying
// runs, compaction and moving a line to the end so that it can grow.
#include "editor/buffer/store.h"

#include <new>

#include "editor/buffer/delete.h"
#include "editor/screen/output.h"
#include "editor/text/text.h"

namespace buffer {

uint8_t* text_store = nullptr;
uint16_t store_size = 0;
uint16_t* line_index = nullptr;
int16_t next_line_slot = 1;
uint16_t free_start = 1;
uint16_t save_bottom = 0;
int16_t saved_lines = 0;
int16_t cur_line = 0;
uint16_t cur_pos = 0;
int16_t last_chars = 0;
int16_t last_lines = -1;
int last_line_saved = 0;
int text_changed = 0;

namespace {

// Compaction counts as successful with at least this much room left.
constexpr uint16_t compact_enough = 50;
// Below this much free room, text is only added after a compaction.
constexpr uint16_t room_threshold = 300;

// The pause after "Compactor lost. Quit NOW! ", so that the message is seen
// before anything else is drawn.
void pause_after_lost() {
  volatile int16_t step = 0;
  for (int16_t i = 0; i < 32000; ++i) step = i;
  (void)step;
}

// Index entry of the line whose mark was at old, searching from last_found
// on and then from the top; 0 when no entry holds it.
int16_t find_entry(uint16_t old, int16_t last_found) {
  for (int16_t i = last_found; i < next_line_slot; ++i)
    if (line_index[i] == old) return i;
  for (int16_t i = 1; i < last_found && i < next_line_slot; ++i)
    if (line_index[i] == old) return i;
  return 0;
}

// Copies the line run at from down to to, end byte included, advancing
// both.  0 when the run is no sound line: it does not start with a mark,
// holds a mark inside its text, or has no end byte below free_start.
int copy_line_down(uint16_t& from, uint16_t& to) {
  if (text_store[from] != line_mark) return 0;
  text_store[to++] = text_store[from++];
  while (from < free_start) {
    uint8_t b = text_store[from++];
    if (b == line_mark || b == free_mark) return 0;
    text_store[to++] = b;
    if (b == 0) return 1;
  }
  return 0;
}

}  // namespace

int allocate_line_index() {
  if (line_index) return 1;
  line_index = new (std::nothrow) uint16_t[max_lines + 1];
  if (!line_index) return 0;
  for (int i = 0; i <= max_lines; ++i) line_index[i] = 0;
  return 1;
}

int allocate_store(uint16_t size) {
  delete[] text_store;
  text_store = new (std::nothrow) uint8_t[size_t(size) + 2];
  if (!text_store) {
    store_size = 0;
    return 0;
  }
  store_size = size;
  return 1;
}

void init_buffer() {
  for (size_t i = 0; i <= store_size; ++i) text_store[i] = free_mark;
  text_store[store_size] = 0;
  text_store[size_t(store_size) + 1] = 0;
  free_start = 1;
  next_line_slot = 1;
  cur_line = 0;
  cur_pos = 0;
  save_bottom = store_size;
  saved_lines = 0;
  last_line_saved = 0;
  last_chars = 0;
  last_lines = -1;
  text_changed = 0;
}

void reset_buffer_state() {
  init_buffer();
  reset_delete_state();
}

uint16_t free_room() { return uint16_t(save_bottom - free_start); }

uint16_t line_text(int16_t i) { return uint16_t(line_index[i] + 1); }

uint16_t line_end_byte(int16_t i) {
  uint16_t p = line_text(i);
  while (p < store_size && text_store[p] != 0) ++p;
  return p;
}

uint16_t line_length(int16_t i) { return uint16_t(line_end_byte(i) - line_text(i)); }

// The store's last byte is past every line's end byte, so a character is
// never read beyond it.
uint16_t next_char_pos(uint16_t p) {
  return uint16_t(p + text::char_length(text_store + p, size_t(store_size) + 2 - p));
}

uint16_t prev_char_pos(uint16_t p) { return uint16_t(text::char_before(text_store, 0, p)); }

int chars_between(uint16_t from, uint16_t to) {
  if (!text::utf8()) return to - from;
  int count = 0;
  for (uint16_t p = from; p < to; p = next_char_pos(p)) ++count;
  return count;
}

int on_last_line() { return cur_line >= 1 && cur_line == next_line_slot - 1; }

void free_line_bytes(uint16_t offset) {
  uint16_t p = offset;
  while (p < store_size && text_store[p] != 0) text_store[p++] = free_mark;
  if (p < store_size) text_store[p] = free_mark;
}

void copy_run(uint16_t from, uint16_t& to) {
  // Both ends stay inside the store even if a run has lost its end byte.
  while (from <= store_size && to <= store_size) {
    uint8_t b = text_store[from++];
    text_store[to] = b;
    if (b == 0) return;
    ++to;
  }
}

void mark_freed_tail(uint16_t end) {
  for (uint16_t p = uint16_t(end + 1); p < free_start && text_store[p] != line_mark; ++p)
    text_store[p] = free_mark;
}

int compact_store() {
  screen::show_error("Compacting buffer ");
  uint16_t distance = cur_line >= 1 ? uint16_t(cur_pos - line_index[cur_line]) : 0;

  // Everything below the first free byte is packed already and stays.
  uint16_t to = 1;
  while (to < free_start && text_store[to] != free_mark) ++to;
  uint16_t from = to;
  int16_t last_found = 1;

  for (;;) {
    while (from < free_start && text_store[from] == free_mark) ++from;
    if (from >= free_start) break;
    uint16_t old = from;
    uint16_t mark_at = to;
    int16_t i = copy_line_down(from, to) ? find_entry(old, last_found) : 0;
    if (i == 0) {
      screen::show_error("Compactor lost. Quit NOW! ");
      pause_after_lost();
      return 0;
    }
    line_index[i] = mark_at;
    if (i == cur_line) cur_pos = uint16_t(mark_at + distance);
    last_found = i;
  }

  for (uint16_t p = to; p < free_start; ++p) text_store[p] = free_mark;
  free_start = to;
  screen::show_message("Compactor done");
  return free_room() >= compact_enough;
}

int ensure_room() {
  if (free_room() < room_threshold) return compact_store();
  return 1;
}

int relocate_for_growth() {
  if (!ensure_room()) return 0;
  uint16_t end = line_end_byte(cur_line);
  if (end == free_start - 1) return 1;
  uint16_t mark = line_index[cur_line];
  uint16_t size = uint16_t(end - mark + 1);
  if (free_room() < size + 2) {
    screen::show_error("Can't insert that char ");
    return 0;
  }
  uint16_t distance = uint16_t(cur_pos - mark);
  uint16_t to = free_start;
  copy_run(mark, to);
  line_index[cur_line] = free_start;
  cur_pos = uint16_t(free_start + distance);
  free_start = uint16_t(to + 1);
  free_line_bytes(mark);
  return 1;
}

}  // namespace buffer
