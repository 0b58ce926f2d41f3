// The store's invariants, checked byte by byte.  The checker allocates
// nothing unless it has a violation to describe, so it can run inside
// tests that count allocations.
#include "editor/buffer/invariants.h"

#include <bitset>
#include <cstdarg>
#include <cstdio>

#include "editor/buffer/store.h"

namespace buffer {

namespace {

// Bytes below free_start already claimed by an indexed line.
std::bitset<65538> owned;

// Returns 0 in every case, so a check can report and fail in one return statement. With why null
// nothing is formatted or allocated; text past 159 characters is cut off.
int violation(std::string* why, const char* format, ...) {
  if (why) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    *why = text;
  }
  return 0;
}

// Walks line i, claiming its bytes; checks the mark, the text bytes and
// that the end byte lies below free_start.
int check_line(int16_t i, std::string* why) {
  uint16_t mark = line_index[i];
  // The range is tested before the byte is read, so a bad index entry is not followed. Offset 0
  // holds a free_mark, so no line can start there.
  if (mark < 1 || mark >= free_start)
    return violation(why, "line %d: mark offset %u outside 1..%u", i, mark, free_start - 1);
  if (text_store[mark] != line_mark)
    return violation(why, "line %d: byte %u at its mark offset %u", i, text_store[mark], mark);
  for (uint32_t p = mark; p < free_start; ++p) {
    if (owned[p]) return violation(why, "line %d: byte %u already belongs to another line", i, p);
    // The end byte is claimed too, before the return below. If two index entries both hold 1, the
    // second walk fails at offset 1.
    owned[p] = true;
    uint8_t b = text_store[p];
    if (b == 0) return 1;
    if (p != mark && (b == line_mark || b == free_mark))
      return violation(why, "line %d: byte %u inside its text at offset %u", i, b, p);
  }
  return violation(why, "line %d: no end byte below free_start %u", i, free_start);
}

// Must run after check_line has passed every line, which proves that the current line has an end
// byte to find.
int check_cursor(std::string* why) {
  if (next_line_slot == 1) {
    if (cur_line != 0 || cur_pos != 0)
      return violation(why, "empty buffer with cur_line %d, cur_pos %u", cur_line, cur_pos);
    return 1;
  }
  if (cur_line < 1 || cur_line >= next_line_slot)
    return violation(why, "cur_line %d outside 1..%d", cur_line, next_line_slot - 1);
  uint16_t first = line_text(cur_line);
  uint16_t end = line_end_byte(cur_line);
  // The end byte is a valid cursor position; on an empty line it is the only one.
  if (cur_pos < first || cur_pos > end)
    return violation(why, "cur_pos %u outside line %d (%u..%u)", cur_pos, cur_line, first, end);
  return 1;
}

int check_save_buffer(std::string* why) {
  int16_t ends = 0;
  // A 16-bit counter could never pass a store_size of 65535, so p is wider.
  for (uint32_t p = uint32_t(save_bottom) + 1; p <= store_size; ++p) {
    uint8_t b = text_store[p];
    if (b == 0) ++ends;
    if (b == line_mark || b == free_mark)
      return violation(why, "byte %u in the save buffer at offset %u", b, p);
  }
  if (ends != saved_lines)
    return violation(why, "saved_lines %d but %d saved lines in the store", saved_lines, ends);
  // Saved lines run downward, so the last one's 0 is the lowest saved byte. With saved_lines 0,
  // leftover bytes without a 0 are accepted.
  if (saved_lines > 0 && text_store[save_bottom + 1] != 0)
    return violation(why, "last saved line has no end byte");
  return 1;
}

}  // namespace

// The order matters: pointers and limits are proved before they serve as loop bounds.
int check_store_invariants(std::string* why) {
  if (!text_store || !line_index) return violation(why, "store not allocated");
  if (next_line_slot < 1 || next_line_slot > max_lines)
    return violation(why, "next_line_slot %d outside 1..%d", next_line_slot, max_lines);
  if (free_start < 1 || free_start > save_bottom || save_bottom > store_size)
    return violation(why, "free_start %u, save_bottom %u, store_size %u out of order", free_start,
                     save_bottom, store_size);
  if (text_store[0] != free_mark) return violation(why, "offset 0 holds %u", text_store[0]);

  // The bitset outlives a call, so old claims are cleared first.
  for (uint32_t p = 0; p <= free_start; ++p) owned[p] = false;
  for (int16_t i = 1; i < next_line_slot; ++i)
    if (!check_line(i, why)) return 0;
  // Gaps between lines are allowed when filled with free_mark.
  for (uint32_t p = 1; p < free_start; ++p)
    if (!owned[p] && text_store[p] != free_mark)
      return violation(why, "byte %u at offset %u belongs to no line", text_store[p], p);
  // Stops short of save_bottom itself, where empty_save_buffer leaves a 0.
  for (uint32_t p = free_start; p < save_bottom; ++p)
    if (text_store[p] != free_mark)
      return violation(why, "byte %u at offset %u in the free area", text_store[p], p);
  if (!check_cursor(why)) return 0;
  return check_save_buffer(why);
}

}  // namespace buffer
