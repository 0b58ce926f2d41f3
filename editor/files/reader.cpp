// Reading the input file into the text buffer.
#include "editor/files/reader.h"

#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstring>

#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/files/input_check.h"
#include "editor/files/names.h"
#include "editor/files/work_file.h"
#include "editor/files/writer.h"
#include "editor/input/reply.h"
#include "editor/screen/output.h"

namespace files {

int input_held = 0;
int32_t input_line_number = 0;

namespace {

using buffer::text_store;

// Free room a line may not eat into, so that the buffer stays editable
// however long the line is.
constexpr uint16_t line_keep_free = 300;

// Bytes that cannot stand inside a line of the store.
constexpr bool unstorable(int ch) { return ch == 0 || ch == 242 || ch == 246; }

// The part of a line read from the input but not stored: a line that did
// not fit waits here for the next fill; a line that can never be held waits
// here for copy_rest.  Outside the store, because the free area must stay
// free_mark.  The longest line that can wait is the whole store.
uint8_t held_text[65536 + 2];
uint32_t held_length = 0;
int line_pending = 0;

// Set until the first fill of an edit has begun; first_fill is set while
// that fill runs: until it ends the user has not seen the file, and may
// still choose to view it read-only.
int first_fill_pending = 1;
int first_fill = 0;

// Set once a read of the current input failed.
int read_error_seen = 0;

// Why the input is held, shown again whenever more is asked for.
char held_message[120];

inline int next_byte(platform::dos_file* file, int ctrlz_ends) {
  int ch = platform::dos_read_byte(file);
  if (ch == 26 && ctrlz_ends) return text_eof;
  return ch;
}

// The input is read ahead in blocks, so that a line is found and copied as
// a whole rather than byte by byte.  Bytes here are read from in_file but
// not yet used; they belong to the input that is open now.
constexpr size_t ahead_size = 1 << 17;
uint8_t ahead[ahead_size + 64];
size_t ahead_next = 0;
size_t ahead_end = 0;

// One bit for each byte of the read-ahead at which a line cannot simply go
// on: CR, ^Z, and the bytes the store cannot hold.  Found once per block,
// so that each line's end is then one bit search away.
uint64_t stop_bits[ahead_size / 64 + 1];

// The stops among sixteen bytes, one bit each, lowest byte first.
#if defined(__SSE2__)
inline uint32_t stops_of_16(const uint8_t* p, uint32_t& others) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8(13));
  const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(242))),
                                     _mm_cmpeq_epi8(v, _mm_set1_epi8(char(246))));
  const __m128i rest = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(26)), _mm_cmpeq_epi8(v, _mm_setzero_si128()));
  const uint32_t other_bits = uint32_t(_mm_movemask_epi8(_mm_or_si128(marks, rest)));
  others |= other_bits;
  return uint32_t(_mm_movemask_epi8(cr)) | other_bits;
}
#else
inline uint32_t stops_of_16(const uint8_t* p, uint32_t& others) {
  uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    const uint8_t b = p[i];
    if (b == 13) bits |= 1u << i;
    if (b == 26 || b == 0 || b == 242 || b == 246) {
      bits |= 1u << i;
      others |= 1u << i;
    }
  }
  return bits;
}
#endif

// 1 when every stop of the read-ahead is a CR, as in a plain text file: the
// lines' ends then need no second look.
int only_line_ends = 0;

void mark_stops() {
  size_t words = (ahead_end + 63) / 64;
  uint32_t others = 0;
  for (size_t w = 0; w < words; ++w) {
    const uint8_t* p = ahead + w * 64;  // ahead has room past its end
    if (w + 1 == words) {
      // The bytes after the end are left over from before: they count for
      // nothing, so that they cannot spoil the check of the others.
      std::memset(ahead + ahead_end, ' ', words * 64 - ahead_end);
    }
    stop_bits[w] = uint64_t(stops_of_16(p, others)) | uint64_t(stops_of_16(p + 16, others)) << 16 |
                   uint64_t(stops_of_16(p + 32, others)) << 32 | uint64_t(stops_of_16(p + 48, others)) << 48;
  }
  only_line_ends = others == 0;
}

// The first stop at or after i, or ahead_end.
inline size_t next_stop(size_t i) {
  size_t w = i / 64;
  uint64_t bits = stop_bits[w] & (~0ull << (i % 64));
  size_t words = (ahead_end + 63) / 64;
  while (bits == 0) {
    if (++w >= words) return ahead_end;
    bits = stop_bits[w];
  }
  size_t at = w * 64 + size_t(std::countr_zero(bits));
  return at < ahead_end ? at : ahead_end;
}

// Refills the read-ahead from in_file; 0 at the end of the input.
int fetch_ahead() {
  size_t n = read_input_block(in_file, ahead, ahead_size);
  ahead_next = 0;
  ahead_end = n;
  mark_stops();
  // A read error looks like the end of the file; it must not pass for one,
  // or the rest of the file would silently go missing from the output.
  if (n < ahead_size && platform::dos_read_failed(in_file) && !read_error_seen) {
    read_error_seen = 1;
    input_read_failed();
  }
  return n != 0;
}

// The first byte in [p, end) that does not simply go into a line: CR, a ^Z
// that ends the input, or a byte the store cannot hold.  end when none.
const uint8_t* find_special(const uint8_t* p, const uint8_t* end, int ctrlz_ends) {
  const uint8_t z = ctrlz_ends ? 26 : 13;
  typedef uint8_t v16 __attribute__((vector_size(16)));
  while (end - p >= 16) {
    v16 v;
    std::memcpy(&v, p, 16);
    v16 hit = (v == 13) | (v == 0) | (v == 242) | (v == 246);
    if (ctrlz_ends) hit |= (v == 26);
    uint64_t half[2];
    std::memcpy(half, &hit, 16);
    // A hit lane is all ones; the lowest one is the first byte found.
    if (half[0] != 0) return p + std::countr_zero(half[0]) / 8;
    if (half[1] != 0) return p + 8 + std::countr_zero(half[1]) / 8;
    p += 16;
  }
  while (p < end && *p != 13 && *p != z && !unstorable(*p)) ++p;
  return p;
}

enum class why_held { bytes, length };

// The common case done quickly: whole lines, each ended by CR LF (the last
// by CR), lie in the read-ahead and fit.  As many as the room and slot
// checks allow are indexed first and then copied as one run: each CR LF
// becomes the end byte and the next line's mark where it stands.  Returns
// the number of lines stored; 0, nothing changed, when the careful reading
// of read_line is needed (or the limits allow no line).
int read_plain_lines(int ctrlz_ends) {
  if (line_pending) return 0;
  const size_t run_start = ahead_next;
  const uint16_t first_mark = buffer::free_start;
  const int16_t first_slot = buffer::next_line_slot;
  const uint16_t limit = uint16_t(buffer::save_bottom - line_keep_free - 1);
  size_t s = run_start;
  size_t run_end = run_start;  // one past the last CR taken
  uint16_t mark = first_mark;
  int16_t slot = first_slot;
  while (buffer::max_lines - slot > 75 && uint16_t(buffer::save_bottom - mark) > read_reserve &&
         s < ahead_end && ahead[s] != 10) {
    size_t end = next_stop(s);
    if (end == ahead_end) break;
    if (!only_line_ends) {
      // A ^Z that does not end the input is text.
      while (end < ahead_end && ahead[end] == 26 && !ctrlz_ends) end = next_stop(end + 1);
      if (end == ahead_end || ahead[end] != 13) break;
    }
    size_t n = end - s;
    if (n > size_t(limit - mark - 1)) break;
    buffer::line_index[slot++] = mark;
    mark = uint16_t(mark + n + 2);
    run_end = end + 1;
    if (end + 1 < ahead_end && ahead[end + 1] == 10) {
      s = end + 2;  // the LF is the next line's mark
    } else {
      s = end + 1;  // a lone CR: the run ends with this line
      break;
    }
  }
  int lines = slot - first_slot;
  if (lines == 0) return 0;
  std::memcpy(text_store + first_mark + 1, ahead + run_start, run_end - run_start);
  for (int16_t k = first_slot; k < slot; ++k) {
    text_store[buffer::line_index[k]] = buffer::line_mark;
    uint16_t next = k + 1 < slot ? buffer::line_index[k + 1] : mark;
    text_store[next - 1] = 0;
  }
  buffer::free_start = mark;
  buffer::next_line_slot = slot;
  input_line_number += lines;
  ahead_next = s;
  return lines;
}

// Moves the text of the line begun at mark (up to end) out of the store,
// which is left as it was before the line.
void hold_line(uint16_t mark, uint16_t end) {
  uint32_t n = uint32_t(end - mark - 1);
  std::memmove(held_text, text_store + mark + 1, n);
  held_length = n;
  line_pending = 1;
  std::memset(text_store + mark, buffer::free_mark, size_t(end - mark));
  buffer::free_start = mark;
}

void format_line_number(char* out, size_t size, int32_t n) {
  std::snprintf(out, size, "%ld", long(n));
}

// The user has seen nothing yet: says why the file cannot be edited as a
// whole and asks whether to view it read-only.  1 when the answer is yes.
int ask_read_only(why_held why, int32_t line) {
  // Shown in tty mode too, as every question is.
  int saved_tty = screen::tty_mode;
  screen::tty_mode = 0;
  char number[16];
  format_line_number(number, sizeof number, line);
  screen::write_string("Line ");
  screen::write_string(number);
  screen::write_line(why == why_held::bytes
                         ? " of the file holds a byte 0, 242 or 246, which cannot be edited."
                         : " of the file is too long for the buffer and cannot be edited.");
  screen::write_line("Read only, the whole file can be viewed; otherwise the lines before it");
  screen::write_line("can be edited and it and the rest of the file are kept as they are.");
  screen::write_string("Continue in read only mode? (y/n) ");
  char reply[2] = {0, 0};
  input::get_reply_upper(reply, 1);
  screen::tty_mode = saved_tty;
  return reply[0] == 'Y';
}

// Gives up the (still empty) work file and goes on read-only.
void switch_to_read_only() {
  platform::dos_release(out_file);  // still empty, and removed next
  out_file = nullptr;
  if (work_name[0]) platform::dos_delete(work_name);
  work_name[0] = 0;
  dest_name[0] = 0;
  read_only = 1;
}

// A line that cannot be held met during an edit.  Returns 1 when reading
// may go on (the user chose read-only), 0 when it stops here.
int refuse_line(why_held why) {
  int32_t line = input_line_number + 1;
  if (first_fill && ask_read_only(why, line)) {
    switch_to_read_only();
    return 1;
  }
  input_held = 1;
  char number[16];
  format_line_number(number, sizeof number, line);
  char* text = held_message;
  std::snprintf(text, sizeof held_message, "Line %s %s; it and the rest are kept unedited ", number,
                why == why_held::bytes ? "has a byte 0, 242 or 246" : "is too long");
  text[79] = 0;  // the width of the message line
  if (first_fill) {
    int saved_tty = screen::tty_mode;
    screen::tty_mode = 0;
    screen::write_line(text);
    screen::tty_mode = saved_tty;
  } else {
    screen::show_error(text);
  }
  return 0;
}

// Result of reading one line.  `refused`: a line that cannot be held has
// been met, its text kept out of the store (why in `refused_why`);
// read_line decides what follows.
enum class read_result { line, none, stop, refused };
why_held refused_why = why_held::length;

read_result refuse(why_held why) {
  refused_why = why;
  return read_result::refused;
}

// Puts the held start of a line back into the store at p (at most room
// bytes of it); 1 when all of it went in.
int restore_held(uint16_t& p, uint32_t room) {
  uint32_t n = held_length < room ? held_length : room;
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t b = held_text[i];
    text_store[p++] = unstorable(b) ? shown_for_unstorable : b;  // read-only after a refusal
  }
  if (n == held_length) {
    held_length = 0;
    line_pending = 0;
    return 1;
  }
  // Read-only: the rest of the held text begins the next line.
  std::memmove(held_text, held_text + n, held_length - n);
  held_length -= n;
  return 0;
}

// Ends the line begun at mark with its end byte at p.  A line split in
// read-only mode goes on in the next line (continued = 1).
read_result end_line(uint16_t mark, uint16_t p, int continued) {
  text_store[p++] = 0;
  buffer::line_index[buffer::next_line_slot] = mark;
  buffer::free_start = p;
  ++buffer::next_line_slot;
  if (continued) {
    line_pending = 1;  // with what is left of held_text, perhaps nothing
  } else {
    ++input_line_number;
  }
  return read_result::line;
}

// The line begun at mark has filled the room up to p and goes on: it waits
// for an emptier buffer, or (in an empty one) is shown in parts read-only
// or refused.
read_result line_too_long(uint16_t mark, uint16_t p, int buffer_empty) {
  if (buffer_empty && read_only) return end_line(mark, p, 1);
  hold_line(mark, p);
  if (!buffer_empty) return read_result::stop;
  return refuse(why_held::length);
}

// What comes where a new line would begin: the end of the input (stop),
// the LF of a CR LF pair, which is passed over (none), or a line (line).
read_result next_line_start(int ctrlz_ends) {
  if (ahead_next == ahead_end && !fetch_ahead()) {
    input_eof = 1;
    return read_result::stop;
  }
  uint8_t first = ahead[ahead_next];
  if (first == 26 && ctrlz_ends) {
    input_eof = 1;
    return read_result::stop;
  }
  if (first == 10) {
    ++ahead_next;
    return read_result::none;
  }
  return read_result::line;
}

// Reads one line into the store, byte runs at a time, or the held start of
// a line and what follows it.
read_result read_line_text() {
  const int ctrlz_ends = config::cfg_ctrlz_eof != 0;
  if (!line_pending) {
    const read_result start = next_line_start(ctrlz_ends);
    if (start != read_result::line) return start;
  }
  // Text may go up to (not including) limit, leaving room for the end byte
  // and line_keep_free bytes above it.
  const uint16_t limit = uint16_t(buffer::save_bottom - line_keep_free - 1);
  const int buffer_empty = buffer::next_line_slot == 1 && buffer::free_start == 1;
  const uint16_t mark = buffer::free_start;
  uint16_t p = uint16_t(mark + 1);
  if (line_pending) {
    if (held_length > uint32_t(limit - p)) {
      if (!buffer_empty) return read_result::stop;  // waits for an emptier buffer
      if (!read_only) return refuse(why_held::length);
    }
    text_store[mark] = buffer::line_mark;
    if (!restore_held(p, uint32_t(limit - p))) return end_line(mark, p, 1);
  }
  text_store[mark] = buffer::line_mark;
  for (;;) {
    if (ahead_next == ahead_end && !fetch_ahead()) {
      input_eof = 1;
      break;
    }
    const uint8_t* from = ahead + ahead_next;
    const uint8_t* stop = find_special(from, ahead + ahead_end, ctrlz_ends);
    size_t n = size_t(stop - from);
    size_t room = size_t(limit - p);
    if (n > room) {
      std::memcpy(text_store + p, from, room);
      p = uint16_t(p + room);
      ahead_next += room;
      return line_too_long(mark, p, buffer_empty);
    }
    std::memcpy(text_store + p, from, n);
    p = uint16_t(p + n);
    ahead_next += n;
    if (stop == ahead + ahead_end) continue;
    uint8_t ch = *stop;
    ++ahead_next;
    if (ch == 13) break;
    if (ch == 26 && ctrlz_ends) {
      input_eof = 1;
      break;
    }
    // A byte the store cannot hold.
    if (!read_only) {
      hold_line(mark, p);
      held_text[held_length++] = ch;
      return refuse(why_held::bytes);
    }
    if (p >= limit) {
      --ahead_next;  // it begins the next part of the line
      if (buffer_empty) return end_line(mark, p, 1);
      hold_line(mark, p);
      return read_result::stop;
    }
    text_store[p++] = shown_for_unstorable;
  }
  return end_line(mark, p, 0);
}

// Reads one line; the room and slot checks before a line have been made by
// the caller.  A refused line is read again when the user chooses to view
// the file read-only, which nothing refuses.
read_result read_line() {
  for (;;) {
    const read_result r = read_line_text();
    if (r != read_result::refused) return r;
    if (!refuse_line(refused_why)) return read_result::stop;
  }
}

}  // namespace

int read_text_char(platform::dos_file* file) { return next_byte(file, config::cfg_ctrlz_eof != 0); }

int fill_buffer() {
  first_fill = first_fill_pending;
  first_fill_pending = 0;
  if (new_file) return 0;
  check_input();
  if (buffer::next_line_slot > buffer::max_lines ||
      buffer::free_start > uint16_t(buffer::store_size - 130)) {
    screen::show_error("Lines filled ");
    return 0;
  }
  const int ctrlz_ends = config::cfg_ctrlz_eof != 0;
  int lines_read = 0;
  for (;;) {
    if (buffer::max_lines - buffer::next_line_slot <= 75) break;
    if (uint16_t(buffer::save_bottom - buffer::free_start) <= read_reserve) break;
    if (input_eof || input_held || in_file == nullptr) break;
    if (int lines = read_plain_lines(ctrlz_ends)) {
      lines_read += lines;
      continue;
    }
    read_result r = read_line();
    if (r == read_result::stop) break;
    if (r == read_result::line) ++lines_read;
  }
  // Asked for more when there is no more to edit: the user hears why.
  if (input_held && lines_read == 0 && !first_fill) screen::show_error(held_message);
  first_fill = 0;
  if (buffer::next_line_slot > 1) {
    buffer::cur_line = 1;
    buffer::cur_pos = uint16_t(buffer::line_index[1] + 1);
  }
  return lines_read > 0;
}

int copy_held_input() {
  // Besides a held line, input is left when the fills could read nothing
  // more: a save buffer that leaves no more than the read reserve in an
  // empty buffer.  It goes to the output as it stands rather than be lost.
  if (!input_held && (input_eof || in_file == nullptr)) return 1;
  input_held = 0;
  int ok = write_out(held_text, held_length);
  held_length = 0;
  line_pending = 0;
  // Then the read-ahead and the rest of the file, up to a ^Z that ends it.
  const int ctrlz_ends = config::cfg_ctrlz_eof != 0;
  while (ok && (ahead_next < ahead_end || fetch_ahead())) {
    const uint8_t* from = ahead + ahead_next;
    size_t n = ahead_end - ahead_next;
    const void* z = ctrlz_ends ? std::memchr(from, 26, n) : nullptr;
    if (z != nullptr) n = size_t(static_cast<const uint8_t*>(z) - from);
    ok = write_out(from, n);
    ahead_next = ahead_end;
    if (z != nullptr) break;
  }
  input_eof = 1;
  return ok;
}

void start_new_input() {
  ahead_next = ahead_end = 0;
  read_error_seen = 0;
  input_held = 0;
  input_line_number = 0;
  held_length = 0;
  line_pending = 0;
}

void reset_reader_state() {
  start_new_input();
  first_fill_pending = 1;
  first_fill = 0;
}

}  // namespace files
