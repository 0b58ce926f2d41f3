// Reading the input file into the text buffer.
#include "editor/files/reader.h"

#include <cstdio>
#include <cstring>

#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/files/work_file.h"
#include "editor/files/writer.h"
#include "editor/screen/output.h"
#include "editor/shell/reply.h"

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

inline int next_byte(platform::dos_file* file, int ctrlz_ends) {
  int ch = platform::dos_read_byte(file);
  if (ch == 26 && ctrlz_ends) return text_eof;
  return ch;
}

enum class why_held { bytes, length };

// Moves the line begun at mark (its text up to end) and the byte ch that
// did not go in out of the store, which is left as it was before the line.
void hold_line(uint16_t mark, uint16_t end, int ch) {
  uint32_t n = uint32_t(end - mark - 1);
  std::memmove(held_text, text_store + mark + 1, n);
  held_text[n++] = uint8_t(ch);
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
  shell::get_reply_upper(reply, 1);
  return reply[0] == 'Y';
}

// Gives up the (still empty) work file and goes on read-only.
void switch_to_read_only() {
  if (out_file) platform::dos_close(out_file);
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
  char text[120];
  std::snprintf(text, sizeof text, "Line %s %s: it and the rest of the file are kept as they are ",
                number, why == why_held::bytes ? "holds byte 0, 242 or 246" : "is too long");
  if (first_fill)
    screen::write_line(text);
  else
    screen::show_error(text);
  return 0;
}

// Result of reading one line.
enum class read_result { line, none, stop };

// Reads one line into the store (step 4 to 8 of a fill), the room checks
// having been made.
read_result read_line() {
  platform::dos_file* file = in_file;
  const int ctrlz_ends = config::cfg_ctrlz_eof != 0;
  int ch = 0;
  if (!line_pending) {
    ch = next_byte(file, ctrlz_ends);
    if (ch < 0) {
      input_eof = 1;
      return read_result::stop;
    }
    if (ch == 10) return read_result::none;  // the LF of a CR LF pair
  }
  // Text may go up to (not including) limit, leaving room for the end byte
  // and line_keep_free bytes above it.
  const uint16_t limit = uint16_t(buffer::save_bottom - line_keep_free - 1);
  const int buffer_empty = buffer::next_line_slot == 1 && buffer::free_start == 1;
  uint16_t mark = buffer::free_start;
  uint16_t p = uint16_t(mark + 1);
  if (line_pending) {
    if (held_length > uint32_t(limit - p)) {
      if (!buffer_empty) return read_result::stop;  // waits for a fuller room
      if (read_only) {
        ch = -2;  // split the held text below
      } else {
        return refuse_line(why_held::length) ? read_line() : read_result::stop;
      }
    }
    uint32_t n = held_length;
    if (n > uint32_t(limit - p)) n = uint32_t(limit - p);
    for (uint32_t i = 0; i < n; ++i) {
      uint8_t b = held_text[i];
      text_store[p++] = unstorable(b) ? shown_for_unstorable : b;  // read-only after a refusal
    }
    if (n < held_length) {
      // Read-only: the rest of the held text begins the next line.
      std::memmove(held_text, held_text + n, held_length - n);
      held_length -= n;
    } else {
      held_length = 0;
      line_pending = 0;
      ch = next_byte(file, ctrlz_ends);
    }
  }
  text_store[mark] = buffer::line_mark;
  for (;;) {
    if (ch == 13 || ch == -2) break;
    if (ch < 0) {
      input_eof = 1;
      break;
    }
    if (unstorable(ch)) {
      if (read_only) {
        ch = shown_for_unstorable;
      } else {
        hold_line(mark, p, ch);
        return refuse_line(why_held::bytes) ? read_line() : read_result::stop;
      }
    }
    if (p >= limit) {
      hold_line(mark, p, ch);
      if (!buffer_empty) return read_result::stop;
      if (!read_only) return refuse_line(why_held::length) ? read_line() : read_result::stop;
      return read_line();  // the first part fits now, the rest follows
    }
    text_store[p++] = uint8_t(ch);
    ch = next_byte(file, ctrlz_ends);
  }
  text_store[p++] = 0;
  buffer::line_index[buffer::next_line_slot] = mark;
  buffer::free_start = p;
  ++buffer::next_line_slot;
  if (!line_pending) ++input_line_number;
  return read_result::line;
}

}  // namespace

int read_text_char(platform::dos_file* file) { return next_byte(file, config::cfg_ctrlz_eof != 0); }

int fill_buffer() {
  first_fill = first_fill_pending;
  first_fill_pending = 0;
  if (new_file) return 0;
  if (buffer::next_line_slot > buffer::max_lines ||
      buffer::free_start > uint16_t(buffer::store_size - 130)) {
    screen::show_error("Lines filled ");
    return 0;
  }
  int lines_read = 0;
  for (;;) {
    if (buffer::max_lines - buffer::next_line_slot <= 75) break;
    if (uint16_t(buffer::save_bottom - buffer::free_start) <= read_reserve) break;
    if (input_eof || input_held || in_file == nullptr) break;
    read_result r = read_line();
    if (r == read_result::stop) break;
    if (r == read_result::line) ++lines_read;
  }
  first_fill = 0;
  if (buffer::next_line_slot > 1) {
    buffer::cur_line = 1;
    buffer::cur_pos = uint16_t(buffer::line_index[1] + 1);
  }
  return lines_read > 0;
}

int copy_held_input() {
  if (!input_held) return 1;
  input_held = 0;
  int ok = write_out(held_text, held_length);
  held_length = 0;
  line_pending = 0;
  // The rest goes through in large blocks; held_text is free again.
  const int ctrlz_ends = config::cfg_ctrlz_eof != 0;
  size_t n = 0;
  for (;;) {
    int ch = next_byte(in_file, ctrlz_ends);
    if (ch < 0) break;
    held_text[n++] = uint8_t(ch);
    if (n == sizeof held_text) {
      if (ok) ok = write_out(held_text, n);
      n = 0;
    }
  }
  if (ok && n) ok = write_out(held_text, n);
  input_eof = 1;
  return ok;
}

void start_new_input() {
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
