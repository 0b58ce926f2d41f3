// The character store: allocation, the initial state, freeing and copying
// runs, compaction and moving a line to the end so that it can grow.
#include "editor/buffer/store.h"

#include <bit>
#include <cstring>
#include <new>

#include "editor/buffer/delete.h"
#include "editor/buffer/own_state.h"
#include "editor/output/output.h"
#include "editor/text/text.h"

namespace buffer {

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
  for (int16_t i = last_found; i < own_store.next_line_slot; ++i)
    if (own_store.line_index[i] == old) return i;
  for (int16_t i = 1; i < last_found && i < own_store.next_line_slot; ++i)
    if (own_store.line_index[i] == old) return i;
  return 0;
}

// Copies the line run at from down to to, end byte included, advancing
// both.  0 when the run is no sound line: it does not start with a mark,
// holds a mark inside its text, or has no end byte below free_start.
int copy_line_down(uint16_t& from, uint16_t& to) {
  if (own_store.text_store[from] != line_mark) return 0;
  own_store.text_store[to++] = own_store.text_store[from++];
  while (from < own_store.free_start) {
    uint8_t b = own_store.text_store[from++];
    if (b == line_mark || b == free_mark) return 0;
    own_store.text_store[to++] = b;
    if (b == 0) return 1;
  }
  return 0;
}

// The number of lines in text_store[from, end) when it is whole lines and
// nothing else (it starts with a mark, ends with an end byte, every mark
// inside follows an end byte and every end byte is followed by a mark, no
// free byte); 0 otherwise.  Thirty-two bytes at a time, in the CPU's widest
// vectors where it has them, as it reads the whole rest of the buffer.
__attribute__((target_clones("default", "avx2"))) uint32_t whole_lines(uint16_t from, uint16_t end) {
  if (end <= from || own_store.text_store[from] != line_mark || own_store.text_store[end - 1] != 0) return 0;
  typedef uint8_t v32 __attribute__((vector_size(32)));
  typedef int8_t m32 __attribute__((vector_size(32)));  // what a compare gives
  const uint8_t* p = own_store.text_store + from + 1;
  const uint8_t* const stop = own_store.text_store + end;
  m32 bad = m32{};
  uint32_t lines = 1;
  while (stop - p >= 32) {
    // Each lane counts the marks it meets, up to 255 blocks at a time.
    v32 marks = v32{};
    for (int k = 0; k < 255 && stop - p >= 32; ++k, p += 32) {
      v32 v, before;
      std::memcpy(&v, p, 32);
      std::memcpy(&before, p - 1, 32);
      const m32 mark = v == line_mark;
      bad |= (v == free_mark) | (mark != (before == 0));
      marks -= reinterpret_cast<const v32&>(mark);
    }
    for (int lane = 0; lane < 32; ++lane) lines += marks[lane];
  }
  uint64_t any[4];
  std::memcpy(any, &bad, 32);
  if ((any[0] | any[1] | any[2] | any[3]) != 0) return 0;
  for (; p < stop; ++p) {
    if (*p == free_mark || (*p == line_mark) != (p[-1] == 0)) return 0;
    lines += *p == line_mark;
  }
  return lines;
}

// The number of lines in the rest from `from` up to free_start when it is
// whole lines and nothing else, as whole_lines counts them; what the last
// compaction found there and nothing has touched since is not read again.
uint32_t lines_of_rest(uint16_t from) {
  const uint16_t end = own_store.free_start;
  if (own_store.checked_end == 0 || own_store.checked_from != from || own_store.checked_end > end)
    return whole_lines(from, end);
  if (own_store.checked_end == end) return own_store.checked_lines;
  const uint32_t more = whole_lines(own_store.checked_end, end);
  return more == 0 ? 0 : own_store.checked_lines + more;
}

// Takes shift off each of n offsets, eight at a time.
void lower_offsets(uint16_t* offsets, size_t n, uint16_t shift) {
  typedef uint16_t v8 __attribute__((vector_size(16)));
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    v8 v;
    std::memcpy(&v, offsets + k, 16);
    v -= shift;
    std::memcpy(offsets + k, &v, 16);
  }
  for (; k < n; ++k) offsets[k] = uint16_t(offsets[k] - shift);
}

// The first offset from p on, below end, that holds no free byte; end when
// there is none.  Eight bytes at a time, as the bytes of lines written out
// lie there.
uint16_t skip_free_bytes(uint16_t p, uint16_t end) {
  constexpr uint64_t all_free = 0x0101010101010101ull * free_mark;
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, own_store.text_store + p, 8);
    if (word != all_free) return uint16_t(p + std::countr_zero(word ^ all_free) / 8);
    p = uint16_t(p + 8);
  }
  while (p < end && own_store.text_store[p] == free_mark) ++p;
  return p;
}

// 1 when every line of the buffer lies in the rest from `from` to
// free_start, each slot at a mark and after the one before, as after the
// first lines went: the common case, the order and the bounds checked eight
// slots at a time, then each slot's mark.
int every_slot_in_rest(uint16_t from) {
  typedef uint16_t v8 __attribute__((vector_size(16)));
  typedef int16_t m8 __attribute__((vector_size(16)));  // what a compare gives
  const uint16_t* const index = own_store.line_index;
  const uint16_t end = own_store.free_start;
  const size_t slots = size_t(own_store.next_line_slot - 1);
  if (slots == 0 || index[1] < from) return 0;
  m8 bad = m8{};
  size_t k = 1;
  for (; k + 8 <= slots + 1; k += 8) {
    v8 at, before;
    std::memcpy(&at, index + k, 16);
    std::memcpy(&before, index + k - 1, 16);
    bad |= at >= end;
    if (k > 1) bad |= at <= before;
    else for (int lane = 1; lane < 8; ++lane) bad[lane] |= at[lane] <= before[lane] ? -1 : 0;
  }
  uint64_t any[2];
  std::memcpy(any, &bad, 16);
  if ((any[0] | any[1]) != 0) return 0;
  for (; k <= slots; ++k)
    if (index[k] >= end || (k > 1 && index[k] <= index[k - 1])) return 0;
  // Every slot is now below free_start, so its byte may be read.
  const uint8_t* const store = own_store.text_store;
  unsigned marks_missing = 0;
  for (size_t i = 1; i <= slots; ++i) marks_missing |= unsigned(store[index[i]] ^ line_mark);
  return marks_missing == 0;
}

// Otherwise: the slots of the lines in the rest come in the order of the
// store, one for each of its marks.
int slots_in_rest_sound(uint16_t from, uint32_t marks) {
  uint32_t slots = 0;
  uint16_t last = 0;
  for (int16_t i = 1; i < own_store.next_line_slot; ++i) {
    const uint16_t at = own_store.line_index[i];
    if (at < from || at >= own_store.free_start) continue;
    if (own_store.text_store[at] != line_mark || (slots > 0 && at <= last)) return 0;
    last = at;
    ++slots;
  }
  return slots == marks;
}

// Bytes from the save buffer's bottom to the store's end (the two end
// bytes included): what moves when the store moves up.
size_t top_bytes() { return size_t(own_store.store_size) + 2 - own_store.save_bottom; }

// Moves the store up by shift bytes inside its block, so that offset shift
// becomes offset 0: the lines keep their bytes where they lie, their
// offsets go down by shift, and the save buffer (with the end bytes above
// it) moves up to keep its offsets.  Everything below offset shift + 1 must
// be free bytes.  When the block has no room left above the store, the
// store first goes back to the block's start as it stands (its offsets
// unchanged), a whole store moved once in as many bytes as the block has
// room for.
void move_store_up(uint16_t shift) {
  const size_t room_above = size_t(own_store.store_size) + 2;
  if (own_store.store_origin + shift > room_above) {
    std::memmove(own_store.store_block, own_store.text_store, size_t(own_store.store_size) + 2);
    own_store.store_origin = 0;
    own_store.text_store = own_store.store_block;
  }
  uint8_t* const old_store = own_store.text_store;
  own_store.store_origin += shift;
  own_store.text_store = own_store.store_block + own_store.store_origin;
  std::memmove(own_store.text_store + own_store.save_bottom, old_store + own_store.save_bottom, top_bytes());
  // The bytes the save buffer left, and those above the old store's end,
  // are free room now.
  std::memset(own_store.text_store + own_store.save_bottom - shift, free_mark, shift);
}

// The common case of a compaction after the lines above the cursor went
// out: above the first free bytes, at from, the rest up to free_start is
// whole lines whose slots come in the order of the store.  It then goes
// down to `to` in one piece, and each of its slots with it: when nothing
// lies below the free bytes and the save buffer is the smaller part, the
// store moves up over the free bytes (a cost in proportion to the lines
// that went, not to the rest), else the rest is moved down.  0, nothing
// changed, when the rest is not so.
int move_rest_down(uint16_t from, uint16_t& to, uint16_t distance) {
  const uint32_t marks = lines_of_rest(from);
  if (marks == 0) return 0;
  const int all_in_rest = every_slot_in_rest(from);
  if (!all_in_rest && !slots_in_rest_sound(from, marks)) return 0;
  if (all_in_rest && uint32_t(own_store.next_line_slot - 1) != marks) return 0;
  const uint16_t shift = uint16_t(from - to);
  const size_t rest = size_t(own_store.free_start - from);
  if (to == 1 && top_bytes() < rest)
    move_store_up(shift);
  else
    std::memmove(own_store.text_store + to, own_store.text_store + from, rest);
  uint16_t* const index = own_store.line_index;
  const int16_t slots = own_store.next_line_slot;
  if (all_in_rest) {
    lower_offsets(index + 1, size_t(slots - 1), shift);
  } else {
    for (int16_t i = 1; i < slots; ++i)
      if (index[i] >= from && index[i] < own_store.free_start) index[i] = uint16_t(index[i] - shift);
  }
  if (own_store.cur_line >= 1) own_store.cur_pos = uint16_t(index[own_store.cur_line] + distance);
  own_store.checked_from = to;
  to = uint16_t(to + rest);
  own_store.checked_end = to;
  own_store.checked_lines = uint16_t(marks);
  return 1;
}

}  // namespace

int allocate_line_index() {
  if (own_store.line_index) return 1;
  own_store.line_index = new (std::nothrow) uint16_t[max_lines + 1];
  if (!own_store.line_index) return 0;
  for (int i = 0; i <= max_lines; ++i) own_store.line_index[i] = 0;
  return 1;
}

int allocate_store(uint16_t size) {
  delete[] own_store.store_block;
  own_store.store_block = new (std::nothrow) uint8_t[2 * (size_t(size) + 2)];
  own_store.text_store = own_store.store_block;
  own_store.store_origin = 0;
  if (!own_store.text_store) {
    own_store.store_size = 0;
    return 0;
  }
  own_store.store_size = size;
  return 1;
}

void init_buffer() {
  own_store.checked_end = 0;
  own_store.store_origin = 0;
  own_store.text_store = own_store.store_block;
  for (size_t i = 0; i <= own_store.store_size; ++i) own_store.text_store[i] = free_mark;
  own_store.text_store[own_store.store_size] = 0;
  own_store.text_store[size_t(own_store.store_size) + 1] = 0;
  own_store.free_start = 1;
  own_store.next_line_slot = 1;
  own_store.cur_line = 0;
  own_store.cur_pos = 0;
  own_store.save_bottom = own_store.store_size;
  own_store.saved_lines = 0;
  own_store.last_line_saved = false;
  own_store.last_chars = 0;
  own_store.last_lines = -1;
  own_store.text_changed = false;
}

void reset_buffer_state() {
  edit_store fresh;
  fresh.text_store = own_store.text_store;
  fresh.store_block = own_store.store_block;
  fresh.store_size = own_store.store_size;
  fresh.line_index = own_store.line_index;
  own_store = fresh;
  init_buffer();
}

uint16_t free_room() { return uint16_t(own_store.save_bottom - own_store.free_start); }

uint16_t line_text(int16_t i) { return uint16_t(own_store.line_index[i] + 1); }

uint16_t line_end_byte(int16_t i) {
  uint16_t p = line_text(i);
  while (p < own_store.store_size && own_store.text_store[p] != 0) ++p;
  return p;
}

uint16_t line_length(int16_t i) { return uint16_t(line_end_byte(i) - line_text(i)); }

// The store's last byte is past every line's end byte, so a character is
// never read beyond it.
uint16_t next_char_pos(uint16_t p) {
  return uint16_t(p + text::char_length(own_store.text_store + p, size_t(own_store.store_size) + 2 - p));
}

uint16_t prev_char_pos(uint16_t p) { return uint16_t(text::char_before(own_store.text_store, 0, p)); }

int chars_between(uint16_t from, uint16_t to) {
  if (!text::utf8()) return to - from;
  int count = 0;
  for (uint16_t p = from; p < to; p = next_char_pos(p)) ++count;
  return count;
}

int on_last_line() { return own_store.cur_line >= 1 && own_store.cur_line == own_store.next_line_slot - 1; }

void free_line_bytes(uint16_t offset) {
  uint16_t p = offset;
  while (p < own_store.store_size && own_store.text_store[p] != 0) own_store.text_store[p++] = free_mark;
  if (p < own_store.store_size) own_store.text_store[p] = free_mark;
  // The first line of what the last compaction found leaves it by its
  // front; any other line in it changes it.
  if (own_store.checked_end != 0 && offset < own_store.checked_end) {
    if (offset == own_store.checked_from && own_store.checked_lines > 1) {
      own_store.checked_from = uint16_t(p + 1);
      --own_store.checked_lines;
    } else {
      own_store.checked_end = 0;
    }
  }
}

void note_change_at(uint16_t offset) {
  if (offset < own_store.checked_end) own_store.checked_end = 0;
}

void copy_run(uint16_t from, uint16_t& to) {
  note_change_at(to);
  // Both ends stay inside the store even if a run has lost its end byte.
  while (from <= own_store.store_size && to <= own_store.store_size) {
    uint8_t b = own_store.text_store[from++];
    own_store.text_store[to] = b;
    if (b == 0) return;
    ++to;
  }
}

void mark_freed_tail(uint16_t end) {
  note_change_at(end);
  for (uint16_t p = uint16_t(end + 1); p < own_store.free_start && own_store.text_store[p] != line_mark; ++p)
    own_store.text_store[p] = free_mark;
}

int compact_store() {
  screen::show_error("Compacting buffer ");
  uint16_t distance =
      own_store.cur_line >= 1 ? uint16_t(own_store.cur_pos - own_store.line_index[own_store.cur_line]) : 0;

  // Everything below the first free byte is packed already and stays.
  uint16_t to = 1;
  if (to < own_store.free_start) {
    const void* hole = std::memchr(own_store.text_store + to, free_mark, size_t(own_store.free_start - to));
    to = hole != nullptr ? uint16_t(static_cast<const uint8_t*>(hole) - own_store.text_store)
                         : own_store.free_start;
  }
  uint16_t from = to;
  int16_t last_found = 1;

  for (int first_hole = 1;; first_hole = 0) {
    from = skip_free_bytes(from, own_store.free_start);
    if (from >= own_store.free_start) break;
    if (first_hole && move_rest_down(from, to, distance)) break;
    // The lines moved one by one are not recorded as found.
    own_store.checked_end = 0;
    uint16_t old = from;
    uint16_t mark_at = to;
    int16_t i = copy_line_down(from, to) ? find_entry(old, last_found) : 0;
    if (i == 0) {
      screen::show_error("Compactor lost. Quit NOW! ");
      pause_after_lost();
      return 0;
    }
    own_store.line_index[i] = mark_at;
    if (i == own_store.cur_line) own_store.cur_pos = uint16_t(mark_at + distance);
    last_found = i;
  }

  if (to < own_store.free_start)
    std::memset(own_store.text_store + to, free_mark, size_t(own_store.free_start - to));
  own_store.free_start = to;
  screen::show_message("Compactor done");
  return free_room() >= compact_enough;
}

int ensure_room() {
  if (free_room() < room_threshold) return compact_store();
  return 1;
}

int relocate_for_growth() {
  if (!ensure_room()) return 0;
  uint16_t end = line_end_byte(own_store.cur_line);
  if (end == own_store.free_start - 1) return 1;
  uint16_t mark = own_store.line_index[own_store.cur_line];
  uint16_t size = uint16_t(end - mark + 1);
  if (free_room() < size + 2) {
    screen::show_error("Can't insert that char ");
    return 0;
  }
  uint16_t distance = uint16_t(own_store.cur_pos - mark);
  uint16_t to = own_store.free_start;
  copy_run(mark, to);
  own_store.line_index[own_store.cur_line] = own_store.free_start;
  own_store.cur_pos = uint16_t(own_store.free_start + distance);
  own_store.free_start = uint16_t(to + 1);
  free_line_bytes(mark);
  return 1;
}

}  // namespace buffer
