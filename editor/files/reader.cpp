// Reading the input file into the text buffer.
//
// Design.  The input is read ahead a block (128 KiB) at a time; one scan of
// the block maps every byte at which a line cannot simply go on (the line
// end, CR or in LF text LF; a ^Z; a byte the store cannot hold), so that
// finding a line's end is a bit search and its text is copied as a whole,
// never byte by byte.  Lines then enter the store in one of two ways:
//   - quickly (read_plain_lines, read_plain_lf_lines): a run of whole lines
//     that lie in the block, end in CR LF (or LF) and fit; CR LF lines are
//     copied in one piece and each CR LF is overwritten in place by the end
//     byte and the next line's mark, LF lines are copied one by one;
//   - carefully (read_line): one line, from the block or across blocks, with
//     the room checked inside the line, a ^Z that ends the input, and the
//     lines the store cannot hold (kept out of the store in held_text, and
//     the user asked or told, refused_line.cpp).
// At the end of the edit (copy_plain_lines) the lines that would come out
// exactly as they went in skip the store: they go from the block to the
// output in writes of whole 32 KiB pieces of the work file, each where such
// a piece begins (a file system on a disk keeps such writes in large pieces
// and writes them back faster; in one kept in memory they go out block by
// block), the lines short of a piece waiting at the front of the next block.
// What is buffered: the block (ahead, in read_ahead.cpp), and the part of a
// line that is waiting for the next fill (held_text, at most a store full).
// What each step costs: the read copies each byte once into the block, the
// scan reads it once, the store takes it once more with one memcpy per run
// (or per LF line); per line there is one bit search and two bytes written.
// The copy-through checks each line with one bit taken from the stop map
// and a byte or two, and writes the block without copying it.
#include "editor/files/reader.h"

#include <bit>
#include <cstring>

#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/files/input_check.h"
#include "editor/files/line_ends.h"
#include "editor/files/names.h"
#include "editor/files/own_state.h"
#include "editor/files/progress.h"
#include "editor/files/read_ahead.h"
#include "editor/files/refused_line.h"
#include "editor/files/work_file.h"
#include "editor/files/writer.h"
#include "editor/output/output.h"
#include "platform/platform.h"

namespace files {

namespace {

// Free room a line may not eat into, so that the buffer stays editable
// however long the line is.
constexpr uint16_t line_keep_free = 300;

// The copy-through writes the work file in whole pieces of this size, each
// where such a piece begins.
constexpr size_t write_unit = size_t(32) << 10;

// Bytes that cannot stand inside a line of the store.
constexpr bool unstorable(int ch) { return ch == 0 || ch == 242 || ch == 246; }

inline int next_byte(platform::dos_file* file, int ctrlz_ends) {
  int ch = platform::dos_read_byte(file);
  if (ch == 26 && ctrlz_ends) return text_eof;
  return ch;
}

// The common case done quickly: whole lines, each ended by CR LF (the last
// by CR), lie in the read-ahead and fit.  As many as the room and slot
// checks allow are indexed first and then copied as one run: each CR LF
// becomes the end byte and the next line's mark where it stands.  Returns
// the number of lines stored; 0, nothing changed, when the careful reading
// of read_line is needed (or the limits allow no line).
int read_plain_lines(int ctrlz_ends) {
  uint8_t* const text_store = buffer::buffer_state.text_store;
  uint16_t* const line_index = buffer::buffer_state.line_index;
  const uint16_t save_bottom = buffer::buffer_state.save_bottom;
  if (own_files.line_pending) return 0;
  const size_t run_start = own_files.ahead.next;
  const uint16_t first_mark = buffer::buffer_state.free_start;
  const int16_t first_slot = buffer::buffer_state.next_line_slot;
  const uint16_t limit = uint16_t(save_bottom - line_keep_free - 1);
  size_t s = run_start;
  size_t run_end = run_start;  // one past the last CR taken
  uint16_t mark = first_mark;
  int16_t slot = first_slot;
  while (buffer::max_lines - slot > 75 && uint16_t(save_bottom - mark) > own_files.read_reserve &&
         s < own_files.ahead.end && own_files.ahead.bytes[s] != 10) {
    size_t end = own_next_stop(s);
    if (end == own_files.ahead.end) break;
    if (!own_files.ahead.only_line_ends) {
      // A ^Z that does not end the input is text.
      while (end < own_files.ahead.end && own_files.ahead.bytes[end] == 26 && !ctrlz_ends)
        end = own_next_stop(end + 1);
      if (end == own_files.ahead.end || own_files.ahead.bytes[end] != 13) break;
    }
    size_t n = end - s;
    if (n > size_t(limit - mark - 1)) break;
    line_index[slot++] = mark;
    mark = uint16_t(mark + n + 2);
    run_end = end + 1;
    if (end + 1 < own_files.ahead.end && own_files.ahead.bytes[end + 1] == 10) {
      s = end + 2;  // the LF is the next line's mark
    } else {
      s = end + 1;  // a lone CR: the run ends with this line
      break;
    }
  }
  int lines = slot - first_slot;
  if (lines == 0) return 0;
  std::memcpy(text_store + first_mark + 1, own_files.ahead.bytes + run_start, run_end - run_start);
  for (int16_t k = first_slot; k < slot; ++k) {
    text_store[line_index[k]] = buffer::line_mark;
    uint16_t next = k + 1 < slot ? line_index[k + 1] : mark;
    text_store[next - 1] = 0;
  }
  buffer::set_text_end(mark, slot);
  own_files.input_line_number += lines;
  own_files.ahead.next = s;
  return lines;
}

// The same for LF text: whole lines, each ended by LF, that lie in the
// read-ahead and fit, each copied to its place behind its mark, as the
// store's lines take one byte more than the file's.
int read_plain_lf_lines(int ctrlz_ends) {
  uint8_t* const text_store = buffer::buffer_state.text_store;
  uint16_t* const line_index = buffer::buffer_state.line_index;
  const uint16_t save_bottom = buffer::buffer_state.save_bottom;
  if (own_files.line_pending) return 0;
  const int16_t first_slot = buffer::buffer_state.next_line_slot;
  const uint16_t limit = uint16_t(save_bottom - line_keep_free - 1);
  size_t s = own_files.ahead.next;
  uint16_t mark = buffer::buffer_state.free_start;
  int16_t slot = first_slot;
  while (buffer::max_lines - slot > 75 && uint16_t(save_bottom - mark) > own_files.read_reserve &&
         s < own_files.ahead.end) {
    size_t end = own_next_stop(s);
    if (end == own_files.ahead.end) break;
    if (!own_files.ahead.only_line_ends) {
      while (end < own_files.ahead.end && own_files.ahead.bytes[end] == 26 && !ctrlz_ends)
        end = own_next_stop(end + 1);
      if (end == own_files.ahead.end || own_files.ahead.bytes[end] != 10) break;
    }
    size_t n = end - s;
    if (n > size_t(limit - mark - 1)) break;
    line_index[slot++] = mark;
    text_store[mark] = buffer::line_mark;
    std::memcpy(text_store + mark + 1, own_files.ahead.bytes + s, n);
    text_store[mark + 1 + n] = 0;
    mark = uint16_t(mark + n + 2);
    s = end + 1;
  }
  int lines = slot - first_slot;
  buffer::set_text_end(mark, slot);
  own_files.input_line_number += lines;
  own_files.ahead.next = s;
  return lines;
}

// The lines from s (where a line begins) that go out as they stand, taken
// a word of the stop map at a time, when every stop of the block is a line
// end.  In CR LF text each CR must have its LF right after it and each LF
// its CR right before it: the LF bits are the CR bits moved on by one.
// Stops at the first word where that is not so, or at the block's end, and
// returns where the next line begins; lines counts the lines taken.  A line
// that may be longer than longest (one that has gone on for nearly that
// many bytes without an end) is left to careful reading, with careful set.
// Whether a word holds a line end is as random as the lengths of the lines,
// so it decides no branch: the words since the last end are counted, and
// the next line begins after the last end met.  The popcount is the CPU's
// own where it has one.
__attribute__((target_clones("default", "popcnt"))) size_t take_word_lines(size_t s, int lf, size_t longest,
                                                                           int32_t& lines, int& careful) {
  const size_t words = stop_words(own_files.ahead.end);
  size_t w = s / 64;
  if (w >= words) return s;
  uint64_t mask = ~0ull << (s % 64);
  uint64_t carry = 0;  // a CR in the last byte of the word before
  int32_t taken = 0;
  // A line open for `open` whole words after the one it began in is at
  // least that many times 64 bytes long and less than two words more.
  size_t open = 0;
  const size_t most_open = longest / 64 - 1;
  size_t last_w = w;
  uint64_t last_ends = 0;  // the ends of the last word that had any
  for (; w < words; ++w, mask = ~0ull) {
    const uint64_t stops = own_files.ahead.stops[w] & mask;
    const uint64_t ends = lf ? stops : own_files.ahead.lfs[w] & mask;
    if (!lf) {
      if (ends != (((stops << 1) | carry) & mask)) break;
      carry = stops >> 63;
    }
    const size_t had = size_t(0) - size_t(ends != 0);  // all ones when the word has an end
    open = (open + 1) & ~had;
    if (open >= most_open) {
      careful = 1;
      break;
    }
    taken += std::popcount(ends);
    last_w = (w & had) | (last_w & ~had);
    last_ends = ends | (last_ends & ~had);
  }
  lines += taken;
  // The line after the last end taken (in CR LF text, after its LF).
  return last_ends != 0 ? last_w * 64 + 64 - size_t(std::countl_zero(last_ends)) : s;
}

// How a walk over the part the next fill would read ended.
enum class part_walk { closed, not_plain, needs_more };

// Walks the lines from ahead_next as fill_buffer would read them into the
// buffer as it is now, with the same checks before each line (the line
// slots, the read reserve, the room the line needs), while they are plain:
// whole in the block, each ended by CR LF (or LF), no other stop.  Closed:
// a check ended the part, before s (lines lines).  A word of the stop map
// is taken at once while the limits are so far that every line in it
// passes them; the last lines of a part are walked one by one.
__attribute__((target_clones("default", "popcnt"))) part_walk walk_part(size_t& end_of_part, int32_t& part_lines) {
  if (!own_files.ahead.only_line_ends) return part_walk::not_plain;
  const int lf = own_files.ends == line_ends::lf;
  const int32_t limit = int32_t(buffer::buffer_state.save_bottom) - line_keep_free - 1;
  const int32_t bottom = buffer::buffer_state.save_bottom;
  const int32_t reserve = own_files.read_reserve;
  int32_t mark = buffer::buffer_state.free_start;
  int32_t slot = buffer::buffer_state.next_line_slot;
  const int buffer_was_empty = slot == 1 && mark == 1;
  size_t s = own_files.ahead.next;
  int32_t lines = 0;
  const size_t words = stop_words(own_files.ahead.end);
  uint64_t carry = 0;
  uint64_t mask = ~0ull << (s % 64);
  for (size_t w = s / 64; w < words; ++w, mask = ~0ull) {
    const uint64_t stops = own_files.ahead.stops[w] & mask;
    const uint64_t ends = lf ? stops : own_files.ahead.lfs[w] & mask;
    if (!lf && ends != (((stops << 1) | carry) & mask)) break;
    if (ends != 0) {
      const int32_t count = std::popcount(ends);
      const size_t after = w * 64 + 64 - size_t(std::countl_zero(ends));
      const int32_t mark_after = mark + int32_t(after - s) + (lf ? count : 0);
      if (bottom - mark_after <= reserve || mark_after > limit + 1 || buffer::max_lines - (slot + count - 1) <= 75)
        break;
      mark = mark_after;
      slot += count;
      lines += count;
      s = after;
    }
    if (!lf) carry = stops >> 63;
  }
  for (;;) {
    if (buffer::max_lines - slot <= 75 || bottom - mark <= reserve) break;
    if (s == own_files.ahead.end) return part_walk::needs_more;
    if (!lf && own_files.ahead.bytes[s] == 10) return part_walk::not_plain;  // an LF to drop
    const size_t end = own_next_stop(s);
    if (end == own_files.ahead.end) return part_walk::needs_more;
    const size_t n = end - s;
    if (n > size_t(limit - mark - 1)) {
      if (buffer_was_empty && lines == 0) return part_walk::not_plain;  // refused, not held back
      break;
    }
    if (!lf) {
      if (end + 1 == own_files.ahead.end) return part_walk::needs_more;
      if (own_files.ahead.bytes[end + 1] != 10) return part_walk::not_plain;  // a CR alone
    }
    mark += int32_t(n) + 2;
    ++slot;
    ++lines;
    s = end + 1 + size_t(!lf);
  }
  end_of_part = s;
  part_lines = lines;
  return part_walk::closed;
}

// The starting file's first LF chooses the edit's line ends, once; a new
// file takes the setting for new files.  A first line longer than the
// block, which the store can never hold whole, is followed in the file
// itself to its LF.
void choose_line_ends() {
  if (own_files.new_file) {
    own_files.ends = new_files_lf() ? line_ends::lf : line_ends::crlf;
    return;
  }
  own_files.ends = line_ends::crlf;
  if (own_files.in_file == nullptr) return;
  // An empty input has no line end at all: LF text, like a new file.
  if (own_files.ahead.next == own_files.ahead.end && !fetch_ahead()) {
    own_files.ends = lf_text_allowed() ? line_ends::lf : line_ends::crlf;
    return;
  }
  const uint8_t* block = own_files.ahead.bytes + own_files.ahead.next;
  const size_t n = own_files.ahead.end - own_files.ahead.next;
  int lf = starts_lf_text(block, n);
  // The first fill reads the starting file from its beginning, so the
  // block's end is that far into the file.
  if (lf_text_allowed() && n == ahead_size && own_files.ahead.next == 0 && std::memchr(block, 10, n) == nullptr) {
    const int beyond =
        lf_text_in_file(own_files.in_file, int64_t(n), block[n - 1], std::memchr(block, 13, n) != nullptr);
    if (beyond >= 0) lf = beyond;
  }
  if (lf) {
    own_files.ends = line_ends::lf;
    map_ahead();
  }
}

// Moves the text of the line begun at mark (up to end) out of the store,
// which is left as it was before the line.
void hold_line(uint16_t mark, uint16_t end) {
  uint8_t* const text_store = buffer::buffer_state.text_store;
  uint32_t n = uint32_t(end - mark - 1);
  std::memmove(own_files.held_text, text_store + mark + 1, n);
  own_files.held_length = n;
  own_files.line_pending = true;
  std::memset(text_store + mark, buffer::free_mark, size_t(end - mark));
  buffer::set_text_end(mark, buffer::buffer_state.next_line_slot);
}

// Result of reading one line.  `refused`: a line that cannot be held has
// been met, its text kept out of the store (why in `refused_why`);
// read_line decides what follows.
enum class read_result { line, none, stop, refused };

read_result refuse(why_refused why) {
  own_files.refused_why = why;
  return read_result::refused;
}

// Puts the held start of a line back into the store at p (at most room
// bytes of it); 1 when all of it went in.
int restore_held(uint16_t& p, uint32_t room) {
  uint8_t* const text_store = buffer::buffer_state.text_store;
  uint32_t n = own_files.held_length < room ? own_files.held_length : room;
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t b = own_files.held_text[i];
    text_store[p++] = unstorable(b) ? shown_for_unstorable : b;  // read-only after a refusal
  }
  if (n == own_files.held_length) {
    own_files.held_length = 0;
    own_files.line_pending = false;
    return 1;
  }
  // Read-only: the rest of the held text begins the next line.
  std::memmove(own_files.held_text, own_files.held_text + n, own_files.held_length - n);
  own_files.held_length -= n;
  return 0;
}

// Whether a line ended in the store is the whole line of the file, or a
// part of it (split in read-only mode) that goes on in the next line.
enum class line_part { whole, continued };

// Ends the line begun at mark with its end byte at p.
read_result end_line(uint16_t mark, uint16_t p, line_part part) {
  uint8_t* const text_store = buffer::buffer_state.text_store;
  text_store[p++] = 0;
  buffer::buffer_state.line_index[buffer::buffer_state.next_line_slot] = mark;
  buffer::set_text_end(p, int16_t(buffer::buffer_state.next_line_slot + 1));
  if (part == line_part::continued) {
    own_files.line_pending = true;  // with what is left of held_text, perhaps nothing
  } else {
    ++own_files.input_line_number;
  }
  return read_result::line;
}

// The line begun at mark has filled the room up to p and goes on: it waits
// for an emptier buffer, or (in an empty one) is shown in parts read-only
// or refused.
read_result line_too_long(uint16_t mark, uint16_t p, int buffer_empty) {
  if (buffer_empty && own_files.read_only) return end_line(mark, p, line_part::continued);
  hold_line(mark, p);
  if (!buffer_empty) return read_result::stop;
  return refuse(why_refused::length);
}

// What comes where a new line would begin: the end of the input (stop),
// the LF of a CR LF pair, which is passed over (none), or a line (line).
read_result next_line_start(int ctrlz_ends) {
  if (own_files.ahead.next == own_files.ahead.end && !fetch_ahead()) {
    own_files.input_eof = true;
    return read_result::stop;
  }
  uint8_t first = own_files.ahead.bytes[own_files.ahead.next];
  if (first == 26 && ctrlz_ends) {
    own_files.input_eof = true;
    return read_result::stop;
  }
  if (first == 10 && own_files.ends != line_ends::lf) {
    ++own_files.ahead.next;
    return read_result::none;
  }
  return read_result::line;
}

// Reads one line into the store, byte runs at a time, or the held start of
// a line and what follows it.
read_result read_line_text() {
  uint8_t* const text_store = buffer::buffer_state.text_store;
  const int ctrlz_ends = config::cfg_ctrlz_eof != 0;
  const uint8_t line_end = line_end_byte();
  if (!own_files.line_pending) {
    const read_result start = next_line_start(ctrlz_ends);
    if (start != read_result::line) return start;
  }
  // Text may go up to (not including) limit, leaving room for the end byte
  // and line_keep_free bytes above it.
  const uint16_t limit = uint16_t(buffer::buffer_state.save_bottom - line_keep_free - 1);
  const int buffer_empty = buffer::buffer_state.next_line_slot == 1 && buffer::buffer_state.free_start == 1;
  const uint16_t mark = buffer::buffer_state.free_start;
  uint16_t p = uint16_t(mark + 1);
  if (own_files.line_pending) {
    if (own_files.held_length > uint32_t(limit - p)) {
      if (!buffer_empty) return read_result::stop;  // waits for an emptier buffer
      if (!own_files.read_only) return refuse(why_refused::length);
    }
    text_store[mark] = buffer::line_mark;
    if (!restore_held(p, uint32_t(limit - p))) return end_line(mark, p, line_part::continued);
  }
  text_store[mark] = buffer::line_mark;
  for (;;) {
    if (own_files.ahead.next == own_files.ahead.end && !fetch_ahead()) {
      own_files.input_eof = true;
      break;
    }
    const uint8_t* from = own_files.ahead.bytes + own_files.ahead.next;
    size_t at = own_next_stop(own_files.ahead.next);
    // A ^Z that does not end the input is text.
    while (at < own_files.ahead.end && own_files.ahead.bytes[at] == 26 && !ctrlz_ends) at = own_next_stop(at + 1);
    const uint8_t* stop = own_files.ahead.bytes + at;
    size_t n = size_t(stop - from);
    size_t room = size_t(limit - p);
    if (n > room) {
      std::memcpy(text_store + p, from, room);
      p = uint16_t(p + room);
      own_files.ahead.next += room;
      return line_too_long(mark, p, buffer_empty);
    }
    std::memcpy(text_store + p, from, n);
    p = uint16_t(p + n);
    own_files.ahead.next += n;
    if (stop == own_files.ahead.bytes + own_files.ahead.end) continue;
    uint8_t ch = *stop;
    ++own_files.ahead.next;
    if (ch == line_end) break;
    if (ch == 26 && ctrlz_ends) {
      own_files.input_eof = true;
      break;
    }
    // A byte the store cannot hold.
    if (!own_files.read_only) {
      hold_line(mark, p);
      own_files.held_text[own_files.held_length++] = ch;
      return refuse(why_refused::bytes);
    }
    if (p >= limit) {
      --own_files.ahead.next;  // it begins the next part of the line
      if (buffer_empty) return end_line(mark, p, line_part::continued);
      hold_line(mark, p);
      return read_result::stop;
    }
    text_store[p++] = shown_for_unstorable;
  }
  return end_line(mark, p, line_part::whole);
}

// Reads one line; the room and slot checks before a line have been made by
// the caller.  A refused line is read again when the user chooses to view
// the file read-only, which nothing refuses.
read_result read_line() {
  for (;;) {
    const read_result r = read_line_text();
    if (r != read_result::refused) return r;
    if (!refuse_line(own_files.refused_why, own_files.input_line_number + 1, own_files.first_fill))
      return read_result::stop;
  }
}

}  // namespace

int read_text_char(platform::dos_file* file) { return next_byte(file, config::cfg_ctrlz_eof != 0); }

int fill_buffer() {
  own_files.first_fill = own_files.first_fill_pending;
  own_files.first_fill_pending = false;
  if (own_files.first_fill) choose_line_ends();
  if (own_files.new_file) return 0;
  check_input();
  if (buffer::buffer_state.next_line_slot > buffer::max_lines ||
      buffer::buffer_state.free_start > uint16_t(buffer::buffer_state.store_size - 130)) {
    screen::show_error("Lines filled ");
    return 0;
  }
  const int ctrlz_ends = config::cfg_ctrlz_eof != 0;
  int lines_read = 0;
  for (;;) {
    if (buffer::max_lines - buffer::buffer_state.next_line_slot <= 75) break;
    if (uint16_t(buffer::buffer_state.save_bottom - buffer::buffer_state.free_start) <= own_files.read_reserve) break;
    if (own_files.input_eof || own_files.input_held || own_files.in_file == nullptr) break;
    const int lf = own_files.ends == line_ends::lf;
    if (int lines = lf ? read_plain_lf_lines(ctrlz_ends) : read_plain_lines(ctrlz_ends)) {
      lines_read += lines;
      continue;
    }
    read_result r = read_line();
    if (r == read_result::stop) break;
    if (r == read_result::line) ++lines_read;
  }
  // Asked for more when there is no more to edit: the user hears why.
  if (own_files.input_held && lines_read == 0 && !own_files.first_fill) show_held_reason();
  own_files.first_fill = false;
  if (buffer::buffer_state.next_line_slot > 1) {
    buffer::set_cursor(1, uint16_t(buffer::buffer_state.line_index[1] + 1));
  }
  return lines_read > 0;
}

int copy_plain_lines() {
  // What was read ahead of the buffer counts only while the input is the
  // file it was read from.
  check_input();
  if (own_files.line_pending || own_files.input_held || own_files.input_eof || own_files.in_file == nullptr ||
      own_files.read_only || own_files.output_failed)
    return 1;
  if (buffer::buffer_state.next_line_slot != 1 || buffer::buffer_state.free_start != 1) return 1;
  // A fill of the empty buffer would read no line at all: copy_held_input
  // takes the rest as it stands.
  if (uint16_t(buffer::buffer_state.save_bottom - 1) <= own_files.read_reserve) return 1;
  // The longest line an empty buffer takes; a longer one is refused.
  const size_t longest = size_t(buffer::buffer_state.save_bottom - line_keep_free - 1) - 2;
  const int ctrlz_ends = config::cfg_ctrlz_eof != 0;
  const int lf = own_files.ends == line_ends::lf;
  const uint8_t line_end = line_end_byte();
  // Lines taken but not yet written: the output goes out in whole units at
  // the units' places in the work file (a file system keeps such writes in
  // large pieces), the rest waits at the front of the next block.
  size_t waiting = 0;
  // In a file system kept in memory a piece is a byte.
  const int64_t unit = platform::dos_file_in_memory(own_files.out_file) ? 1 : int64_t(write_unit);
  for (;;) {
    const int only_line_ends = own_files.ahead.only_line_ends;
    size_t run = own_files.ahead.next;  // the bytes from run to s go out as they stand
    size_t s = run + waiting;           // where a line begins
    int32_t lines = 0;
    int careful = 0;
    int ok = 1;
    // The stops from s on, in order, a word of the stop map at a time: each
    // line costs one bit taken from a word.
    size_t w = s / 64;
    uint64_t bits = s < own_files.ahead.end ? own_files.ahead.stops[w] & (~0ull << (s % 64)) : 0;
    const size_t words = stop_words(own_files.ahead.end);
    auto following_stop = [&]() {
      while (bits == 0) {
        if (++w >= words) return own_files.ahead.end;
        bits = own_files.ahead.stops[w];
      }
      const size_t at = w * 64 + size_t(std::countr_zero(bits));
      bits &= bits - 1;
      return at;
    };
    if (only_line_ends && longest >= 256) {
      s = take_word_lines(s, lf, longest, lines, careful);
      w = s / 64;
      bits = s < own_files.ahead.end ? own_files.ahead.stops[w] & (~0ull << (s % 64)) : 0;
    }
    while (!careful) {
      if (!lf && s < own_files.ahead.end && own_files.ahead.bytes[s] == 10) {
        // An LF where a line would begin is dropped.
        ok = write_out(own_files.ahead.bytes + run, s - run);
        run = ++s;
        if (!ok) break;
        continue;
      }
      size_t end = following_stop();
      if (!only_line_ends)
        while (end < own_files.ahead.end && own_files.ahead.bytes[end] == 26 && !ctrlz_ends) end = following_stop();
      if (end == own_files.ahead.end) break;  // the line goes on past the block
      if ((!only_line_ends && own_files.ahead.bytes[end] != line_end) || end - s > longest) {
        careful = 1;
        break;
      }
      if (!lf) {
        if (end + 1 == own_files.ahead.end) break;  // its LF, if it has one, is in the next block
        if (own_files.ahead.bytes[end + 1] != 10) {
          careful = 1;  // a CR alone ends the line, but is written as CR LF
          break;
        }
        ++end;
      }
      s = end + 1;
      ++lines;
    }
    // What waits stays in the block with the line that goes on past it,
    // while the two take no more than half of it.
    size_t send = s - run;
    if (ok && !careful) {
      const int64_t at = platform::dos_write_offset(own_files.out_file);
      const int64_t unit_end = (at + int64_t(send)) / unit * unit;
      send = unit_end > at ? size_t(unit_end - at) : 0;
      if (own_files.ahead.end - (run + send) > ahead_size / 2) send = s - run;
    }
    if (ok && send != 0) ok = write_out(own_files.ahead.bytes + run, send);
    own_files.input_line_number += lines;
    own_files.ahead.next = run + send;
    waiting = s - (run + send);
    if (!ok) return 0;
    if (careful) return 1;
    // The block ends inside a line: it is kept, and more is read after it,
    // unless it fills the block, which no store can hold.
    if (own_files.ahead.next == 0 && waiting == 0 && own_files.ahead.end == ahead_size) return 1;
    progress_block();
    if (!fetch_ahead() || own_files.output_failed) {
      // The lines that waited go out; the next line begins after them.
      if (waiting != 0 && !own_files.output_failed && !write_out(own_files.ahead.bytes, waiting)) return 0;
      own_files.ahead.next = waiting;
      return 1;
    }
  }
}

int copy_held_input() {
  // Besides a held line, input is left when the fills could read nothing
  // more: a save buffer that leaves no more than the read reserve in an
  // empty buffer.  It goes to the output as it stands rather than be lost.
  if (!own_files.input_held && (own_files.input_eof || own_files.in_file == nullptr)) return 1;
  own_files.input_held = false;
  int ok = write_out(own_files.held_text, own_files.held_length);
  own_files.held_length = 0;
  own_files.line_pending = false;
  // Then the read-ahead and the rest of the file, up to a ^Z that ends it.
  const int ctrlz_ends = config::cfg_ctrlz_eof != 0;
  while (ok && (own_files.ahead.next < own_files.ahead.end || fetch_ahead())) {
    progress_block();
    const uint8_t* from = own_files.ahead.bytes + own_files.ahead.next;
    size_t n = own_files.ahead.end - own_files.ahead.next;
    const void* z = ctrlz_ends ? std::memchr(from, 26, n) : nullptr;
    if (z != nullptr) n = size_t(static_cast<const uint8_t*>(z) - from);
    ok = write_out(from, n);
    own_files.ahead.next = own_files.ahead.end;
    if (z != nullptr) break;
  }
  own_files.input_eof = true;
  return ok;
}

int plain_part_ahead(size_t& end_of_part, int32_t& part_lines) {
  check_input();
  if (own_files.line_pending || own_files.input_held || own_files.input_eof || own_files.in_file == nullptr ||
      own_files.new_file || own_files.output_failed)
    return 0;
  if (buffer::buffer_state.next_line_slot > buffer::max_lines || buffer::buffer_state.free_start > uint16_t(buffer::buffer_state.store_size - 130)) return 0;
  for (int tries = 0; tries < 3; ++tries) {
    const part_walk walk = walk_part(end_of_part, part_lines);
    if (walk == part_walk::closed) return part_lines > 0;
    if (walk == part_walk::not_plain) return 0;
    // The part goes on past the block: what is not yet used moves to the
    // block's front and more is read behind it.  The end of the input is
    // left to the fill.
    if (own_files.ahead.next == 0 && own_files.ahead.end == ahead_size) return 0;
    if (!fetch_ahead() || own_files.output_failed || own_files.input_changed) return 0;
  }
  return 0;
}

int send_ahead(size_t to, int32_t lines) {
  int ok = 1;
  if (!own_files.read_only) ok = write_out(own_files.ahead.bytes + own_files.ahead.next, to - own_files.ahead.next);
  own_files.ahead.next = to;
  own_files.input_line_number += lines;
  return ok;
}

void start_new_input() {
  start_ahead();
  own_files.input_held = false;
  own_files.input_line_number = 0;
  own_files.held_length = 0;
  own_files.line_pending = false;
}

}  // namespace files
