// Find across the file: the buffer is written out and the next part of the
// input read in until the pattern turns up or the file ends.
#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/files/progress.h"
#include "editor/files/reader.h"
#include "editor/files/writer.h"
#include "editor/screen/output.h"
#include "editor/screen/window.h"
#include "editor/search/search.h"

namespace search {

namespace {

// A match takes as many lines after its first as the pattern has line ends.
int16_t pattern_line_ends() {
  int16_t ends = 0;
  for (int16_t i = 0; i < pattern_len; ++i)
    if (find_pattern[i] == 0) ++ends;
  return ends;
}

// The pattern was not in the buffer, searched from `from_line`.  A match
// that begins in one of its last lines may still go on into the next part,
// so those lines (never any above from_line) stay, and the rest is written
// out.  With no more input, or a pattern of one line, everything goes.
// Returns the number of lines kept, or -1 when the write failed.
int16_t write_all_but_the_tail(int16_t from_line) {
  const int16_t last = int16_t(buffer::next_line_slot - 1);
  int16_t first_kept = int16_t(last - pattern_line_ends() + 1);
  if (first_kept < from_line) first_kept = from_line;
  if (first_kept > last || files::input_eof || files::input_held) {
    return files::write_buffer(1) ? 0 : -1;
  }
  return files::write_lines_before(first_kept) ? int16_t(last - first_kept + 1) : -1;
}

// The parts after the buffer, one after the other, the search going on from
// from_line and from_column in the lines kept of the first.
int search_on(int16_t n, int16_t from_line, uint16_t from_column) {
  for (;;) {
    const int16_t lines_before = int16_t(buffer::next_line_slot - 1);
    // A failed write keeps the text in the buffer; its message is shown and
    // the search ends there rather than reading over unwritten text.
    int16_t kept = write_all_but_the_tail(from_line);
    if (kept < 0) return 0;
    int filled = files::fill_buffer();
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
      buffer::cur_pos = uint16_t(buffer::cur_pos + from_column);
    from_line = 1;
    from_column = 0;
    if (find(n, 0)) {
      screen::redraw_window();
      return 1;
    }
  }
}

}  // namespace

int find_across(int16_t n, int prompt) {
  if (n < 0) {
    screen::show_error("Search fails");
    return 0;
  }
  if (find(n, prompt)) return 1;
  // Where the search began: the lines kept from this part are searched again
  // from there, no earlier.
  int16_t from_line = 1;
  uint16_t from_column = 0;
  if (buffer::cur_line >= 1) {
    from_line = buffer::cur_line;
    from_column = uint16_t(buffer::cur_pos - buffer::line_text(buffer::cur_line));
  }
  files::progress_begin("Searching");
  int found = search_on(n, from_line, from_column);
  files::progress_end();
  return found;
}

}  // namespace search
