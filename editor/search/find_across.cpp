// Find across the file: the buffer is written out and the next part of the
// input read in until the pattern turns up or the file ends.
//
// A part that holds no match is searched where it lies, in the read-ahead,
// and sent out the way the copy-through sends the file, never read into the
// buffer: only the part that may hold a match (or one that needs the careful
// reading) is read in, and found there as any find finds it.  The parts are
// the ones the fills would read, so the buffer ends holding the same lines
// either way.
#include <bit>
#include <cstring>

#include "editor/buffer/motion.h"
#include "editor/buffer/store.h"
#include "editor/files/line_ends.h"
#include "editor/files/read_ahead.h"
#include "editor/files/names.h"
#include "editor/files/progress.h"
#include "editor/files/reader.h"
#include "editor/files/writer.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/search/matcher.h"
#include "editor/search/own_state.h"
#include "editor/search/search.h"

namespace search {

namespace {

// A match takes as many lines after its first as the pattern has line ends.
int16_t pattern_line_ends() {
  int16_t ends = 0;
  for (int16_t i = 0; i < own_search.pattern_len; ++i)
    if (own_search.find_pattern[i] == 0) ++ends;
  return ends;
}

// The pattern was not in the buffer, searched from `from_line`.  A match
// that begins in one of its last lines may still go on into the next part,
// so those lines (never any above from_line) stay, and the rest is written
// out.  With no more input, or a pattern of one line, everything goes.
// Returns the number of lines kept, or -1 when the write failed.
int16_t write_all_but_the_tail(int16_t from_line) {
  const int16_t last = int16_t(buffer::buffer_state.next_line_slot - 1);
  int16_t first_kept = int16_t(last - pattern_line_ends() + 1);
  if (first_kept < from_line) first_kept = from_line;
  if (first_kept > last || files::files_state.input_eof || files::files_state.input_held) {
    return files::write_buffer(1) ? 0 : -1;
  }
  return files::write_lines_before(first_kept) ? int16_t(last - first_kept + 1) : -1;
}

// A part still in the read-ahead as the matcher sees it: the buffer's
// lines first (those kept for a match over the boundary), lines 1 to
// buffer_lines, then the part's lines in the block, each named by
// in_block plus the offset of its text.
struct part_view {
  int16_t buffer_lines;
  size_t start, end;  // the part's bytes in the block
};
constexpr int64_t in_block = int64_t(1) << 32;

const uint8_t* part_line_text(const match_lines& lines, int64_t line, uint32_t& length) {
  (void)lines;
  if (line < in_block) {
    const uint8_t* text = buffer::buffer_state.text_store + buffer::line_text(int16_t(line));
    length = uint32_t(std::strlen(reinterpret_cast<const char*>(text)));
    return text;
  }
  const size_t at = size_t(line - in_block);
  length = uint32_t(files::next_stop(at) - at);
  return files::files_state.ahead.bytes + at;
}

int64_t part_next_line(const match_lines& lines, int64_t line) {
  const part_view& part = *static_cast<const part_view*>(lines.data);
  if (line < in_block) {
    if (line < part.buffer_lines) return line + 1;
    return part.start < part.end ? in_block + int64_t(part.start) : -1;
  }
  const size_t next = files::next_stop(size_t(line - in_block)) + files::line_break_size();
  return next < part.end ? in_block + int64_t(next) : -1;
}

// Where the line that holds byte `at` of the part begins: just past the
// last line end before it.
size_t line_start_at(const part_view& part, size_t at) {
  size_t w = at / 64;
  uint64_t bits = files::files_state.ahead.stops[w] & ((uint64_t(1) << (at % 64)) - 1);
  while (bits == 0) {
    if (w == 0 || w * 64 <= part.start) return part.start;
    bits = files::files_state.ahead.stops[--w];
  }
  const size_t stop = w * 64 + 63 - size_t(std::countl_zero(bits));
  return stop < part.start ? part.start : stop + files::line_break_size();
}

// 1 when the pattern may match somewhere in the part (found from its first
// line on, whatever the search would skip): it is then read into the buffer
// and searched there.
int part_may_match(const part_view& part) {
  const match_lines lines = {part_line_text, part_next_line, &part};
  match_end end{};
  const uint8_t c0 = first_folded();
  // Every place of the buffer's lines; there are few of them.
  for (int16_t i = 1; i <= part.buffer_lines; ++i) {
    uint32_t length = 0;
    (void)part_line_text(lines, i, length);
    for (uint32_t at = c0 == 0 ? length : 0; at <= length; ++at)
      if (match_at(lines, i, at, end)) return 1;
  }
  if (c0 < 32) {
    // A pattern that begins with a wild card, a control character or a line
    // end is tried at every place of every line.
    for (size_t s = part.start; s < part.end; s = files::next_stop(s) + files::line_break_size()) {
      const uint32_t length = uint32_t(files::next_stop(s) - s);
      for (uint32_t at = c0 == 0 ? length : 0; at <= length; ++at)
        if (match_at(lines, in_block + int64_t(s), at, end)) return 1;
    }
    return 0;
  }
  // Elsewhere only where the first characters stand, looked for over the
  // whole part at once: they are no line end, so none is taken for them.
  const uint8_t* const limit = files::files_state.ahead.bytes + part.end;
  const uint8_t other = other_case(c0);
  const uint8_t c1 = own_search.find_pattern[1];
  const int pair = own_search.pattern_len >= 2 && c1 >= 32;
  const uint8_t b = pair ? second_folded() : 0, B = other_case(b);
  for (const uint8_t* at = files::files_state.ahead.bytes + part.start;; ++at) {
    at = pair ? next_pair(at, limit, c0, other, b, B) : next_candidate(at, limit, c0, other);
    if (at >= limit) return 0;
    const size_t p = size_t(at - files::files_state.ahead.bytes);
    const size_t line = line_start_at(part, p);
    if (match_at(lines, in_block + int64_t(line), uint32_t(p - line), end)) return 1;
  }
}

// The parts that hold no match, one after the other, go out from the
// read-ahead as they stand, the buffer's lines first.  The last lines of
// each stay unread for the next part (never fewer than a match over the
// boundary needs), as the buffer would keep them.  1 when a part went out:
// the buffer is empty and `kept` lines at the read-ahead's front are the
// ones kept; 0 when none could (nothing changed); -1 when a write failed.
int send_parts_without_match(int16_t& kept) {
  const int16_t ends = pattern_line_ends();
  int sent = 0;
  if (own_search.every_part_read) return 0;
  for (;;) {
    size_t end = 0;
    int32_t lines = 0;
    if (!files::plain_part_ahead(end, lines) || lines < ends) return sent;
    const part_view part{int16_t(buffer::buffer_state.next_line_slot - 1), files::files_state.ahead.next, end};
    if (part_may_match(part)) return sent;
    size_t tail = end;
    for (int16_t k = 0; k < ends; ++k) tail = line_start_at(part, tail - files::line_break_size());
    if (part.buffer_lines > 0 && !files::send_buffer()) return -1;
    if (!files::send_ahead(tail, lines - ends)) return -1;
    files::progress_step();
    ++own_search.parts_sent;
    kept = ends;
    sent = 1;
  }
}

// The screen as the parts sent would have left it, had each been read into
// the buffer, searched and written: for each, the failed search's message
// and the write's; at the first write the window shifts back to the lines'
// first column, where the failed search left the cursor.  A teletype shows
// every line of it; elsewhere each message covers the one before, so the
// first part's and the last part's are enough.
void show_parts_passed(int32_t parts) {
  for (int32_t k = 0; k < parts; ++k) {
    if (!screen::output.tty_mode && k > 0 && k < parts - 1) continue;
    screen::show_error_unreported("Not found ");
    if (files::files_state.read_only) {
      screen::show_message("Empty buffer");
      continue;
    }
    screen::show_message("Writing buffer");
    if (k == 0) (void)buffer::cursor_column();
  }
}

// The parts after the buffer, one after the other, the search going on from
// from_line and from_column in the lines kept of the first.
int search_on(int16_t n, int16_t from_line, uint16_t from_column) {
  for (;;) {
    const int16_t lines_before = int16_t(buffer::buffer_state.next_line_slot - 1);
    // A failed write keeps the text in the buffer; its message is shown and
    // the search ends there rather than reading over unwritten text.
    int16_t kept = write_all_but_the_tail(from_line);
    if (kept < 0) return 0;
    int16_t kept_ahead = 0;
    const int32_t parts_before = own_search.parts_sent;
    const int sent = send_parts_without_match(kept_ahead);
    if (sent < 0) return 0;
    if (sent) show_parts_passed(own_search.parts_sent - parts_before);
    int filled = files::fill_buffer();
    if (sent) {
      // The lines kept came back from the read-ahead: only what the fill
      // read past them is new.
      filled = filled && buffer::buffer_state.next_line_slot - 1 > kept_ahead;
      kept = kept_ahead;
      from_column = 0;
    }
    if (!filled && kept > 0) {
      // No more could be read behind the kept lines: they go out like the
      // rest, and the fill is tried again in the empty buffer.
      if (!files::write_buffer(1)) return 0;
      kept = 0;
      filled = files::fill_buffer();
    }
    if (!filled) {
      screen::clear_screen();
      screen::show_error("Search fails");
      return 0;
    }
    files::progress_step();
    if (kept > 0 && lines_before - kept + 1 == from_line)
      buffer::set_cursor(buffer::buffer_state.cur_line, uint16_t(buffer::buffer_state.cur_pos + from_column));
    from_line = 1;
    from_column = 0;
    if (find_quietly(n, pattern::same)) {
      screen::redraw_window();
      return 1;
    }
  }
}

}  // namespace

void search_parts(parts_searched where) { own_search.every_part_read = where == parts_searched::in_buffer; }

int32_t parts_sent_ahead() { return own_search.parts_sent; }

int find_across(int16_t n, pattern which) {
  own_search.parts_sent = 0;
  if (n < 0) {
    screen::show_error("Search fails");
    return 0;
  }
  if (find_quietly(n, which)) return 1;
  // Where the search began: the lines kept from this part are searched again
  // from there, no earlier.
  int16_t from_line = 1;
  uint16_t from_column = 0;
  if (buffer::buffer_state.cur_line >= 1) {
    from_line = buffer::buffer_state.cur_line;
    from_column = uint16_t(buffer::buffer_state.cur_pos - buffer::line_text(buffer::buffer_state.cur_line));
  }
  files::progress_begin("Searching");
  int found = search_on(n, from_line, from_column);
  files::progress_end();
  return found;
}

}  // namespace search
