// The store's invariants, checked byte by byte.  The checker allocates
// nothing unless it has a violation to describe, so it can run inside
// tests that count allocations.
#include "editor/buffer/invariants.h"

#include <bitset>
#include <cstdarg>
#include <cstdio>

#include "editor/buffer/store.h"
#include "editor/buffer/own_state.h"

namespace buffer {

namespace {

// Bytes below free_start already claimed by an indexed line.
using claimed_bytes = std::bitset<65538>;

// Always returns 0, so a check can report and fail in one return statement. With a null why
// nothing is formatted; otherwise text beyond 159 characters is cut off.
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
int check_line(int16_t i, claimed_bytes& owned, std::string* why) {
  uint16_t mark = own_store.line_index[i];
  // Offset 0 can't be a mark. This test comes before the read of text_store, so a wild index entry
  // is reported and not followed.
  if (mark < 1 || mark >= own_store.free_start)
    return violation(why, "line %d: mark offset %u outside 1..%u", i, mark, own_store.free_start - 1);
  if (own_store.text_store[mark] != line_mark)
    return violation(why, "line %d: byte %u at its mark offset %u", i, own_store.text_store[mark], mark);
  for (uint32_t p = mark; p < own_store.free_start; ++p) {
    // Two index entries with the same mark fail here on the second walk's first byte, as does a
    // line that runs into another's bytes.
    if (owned[p]) return violation(why, "line %d: byte %u already belongs to another line", i, p);
    owned[p] = true;
    uint8_t b = own_store.text_store[p];
    if (b == 0) return 1;
    // The line's own mark is exempt; a second mark before the end byte means two lines have run
    // together.
    if (p != mark && (b == line_mark || b == free_mark))
      return violation(why, "line %d: byte %u inside its text at offset %u", i, b, p);
  }
  return violation(why, "line %d: no end byte below free_start %u", i, own_store.free_start);
}

int check_cursor(std::string* why) {
  if (own_store.next_line_slot == 1) {
    // With no lines, slot 1 is the next to fill and the cursor must be 0, 0.
    if (own_store.cur_line != 0 || own_store.cur_pos != 0)
      return violation(why, "empty buffer with cur_line %d, cur_pos %u", own_store.cur_line,
                       own_store.cur_pos);
    return 1;
  }
  if (own_store.cur_line < 1 || own_store.cur_line >= own_store.next_line_slot)
    return violation(why, "cur_line %d outside 1..%d", own_store.cur_line, own_store.next_line_slot - 1);
  uint16_t first = line_text(own_store.cur_line);
  uint16_t end = line_end_byte(own_store.cur_line);
  // Resting on the end byte is allowed, as that is where the cursor stands after the last
  // character.
  if (own_store.cur_pos < first || own_store.cur_pos > end)
    return violation(why, "cur_pos %u outside line %d (%u..%u)", own_store.cur_pos, own_store.cur_line, first,
                     end);
  return 1;
}

int check_save_buffer(std::string* why) {
  int16_t ends = 0;
  // p is 32 bits wide so that the loop still ends when store_size is 65535. With store_size 100, a
  // saved "ab" fills 100 and 99, its end byte 98, and save_bottom is 97, so p runs from 98 to 100.
  for (uint32_t p = uint32_t(own_store.save_bottom) + 1; p <= own_store.store_size; ++p) {
    uint8_t b = own_store.text_store[p];
    if (b == 0) ++ends;
    if (b == line_mark || b == free_mark)
      return violation(why, "byte %u in the save buffer at offset %u", b, p);
  }
  if (ends != own_store.saved_lines)
    return violation(why, "saved_lines %d but %d saved lines in the store", own_store.saved_lines, ends);
  // Lines run downward, so the last one's end byte lies just above save_bottom. With saved_lines 0
  // there may still be bytes without an end byte, which is allowed.
  if (own_store.saved_lines > 0 && own_store.text_store[own_store.save_bottom + 1] != 0)
    return violation(why, "last saved line has no end byte");
  return 1;
}

// What the last compaction is recorded to have found must still be there:
// whole lines, as many as recorded, and no free byte.
int check_checked_lines(std::string* why) {
  // A checked_end of 0 means no range is recorded.
  if (own_store.checked_end == 0) return 1;
  const uint16_t from = own_store.checked_from, end = own_store.checked_end;
  if (from < 1 || from >= end || end > own_store.free_start)
    return violation(why, "checked lines %u..%u outside 1..%u", from, end, own_store.free_start);
  if (own_store.text_store[from] != line_mark || own_store.text_store[end - 1] != 0)
    return violation(why, "checked lines %u..%u do not start with a mark and end with an end byte", from, end);
  // Starts at 1 because the loop skips the mark at from, already tested above.
  uint32_t lines = 1;
  for (uint32_t p = from + 1u; p < end; ++p) {
    const uint8_t b = own_store.text_store[p];
    // A mark must follow each end byte and may stand nowhere else. For mark, a, 0, mark, 0 the
    // loop adds one line to the first, giving 2.
    if (b == free_mark || (b == line_mark) != (own_store.text_store[p - 1] == 0))
      return violation(why, "checked lines %u..%u changed at offset %u", from, end, p);
    lines += b == line_mark;
  }
  if (lines != own_store.checked_lines)
    return violation(why, "checked lines %u..%u hold %u lines, not %u", from, end, lines, own_store.checked_lines);
  return 1;
}

}  // namespace

int check_store_invariants(std::string* why) {
  if (!own_store.text_store || !own_store.line_index) return violation(why, "store not allocated");
  if (own_store.next_line_slot < 1 || own_store.next_line_slot > max_lines)
    return violation(why, "next_line_slot %d outside 1..%d", own_store.next_line_slot, max_lines);
  // These bounds are settled before the scans below, which rely on them. Equal values are fine:
  // free_start equal to save_bottom is an empty free area.
  if (own_store.free_start < 1 || own_store.free_start > own_store.save_bottom ||
      own_store.save_bottom > own_store.store_size)
    return violation(why, "free_start %u, save_bottom %u, store_size %u out of order", own_store.free_start,
                     own_store.save_bottom, own_store.store_size);
  if (own_store.text_store[0] != free_mark)
    return violation(why, "offset 0 holds %u", own_store.text_store[0]);

  claimed_bytes owned;
  for (int16_t i = 1; i < own_store.next_line_slot; ++i)
    if (!check_line(i, owned, why)) return 0;
  // Needs owned filled in by every line walk; it finds text whose index entry is gone but whose
  // bytes were not freed.
  for (uint32_t p = 1; p < own_store.free_start; ++p)
    if (!owned[p] && own_store.text_store[p] != free_mark)
      return violation(why, "byte %u at offset %u belongs to no line", own_store.text_store[p], p);
  // Stops short of save_bottom itself, since emptying the save buffer leaves a 0 there.
  for (uint32_t p = own_store.free_start; p < own_store.save_bottom; ++p)
    if (own_store.text_store[p] != free_mark)
      return violation(why, "byte %u at offset %u in the free area", own_store.text_store[p], p);
  // Runs after the line walks, so the cursor's line is known to have a mark and an end byte.
  if (!check_cursor(why)) return 0;
  if (!check_checked_lines(why)) return 0;
  return check_save_buffer(why);
}

}  // namespace buffer
