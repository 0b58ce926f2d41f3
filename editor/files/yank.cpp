// Yank and write external file: the save buffer filled from, or written to,
// a text file of the user's choosing.  The file is always one of its own, so
// a yank met inside a command file leaves that file open where it was.
#include "editor/files/yank.h"

#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/files/line_ends.h"
#include "editor/files/names.h"
#include "editor/files/reader.h"
#include "editor/input/reply.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "platform/platform.h"

namespace files {

namespace {

// Bytes that mean something to the store can never be line text; a yanked
// file carrying them has them left out, as the input file does.
int store_byte(int b) { return b == 0 || b == buffer::line_mark || b == buffer::free_mark; }

// The lowest offset the save buffer may reach: 300 bytes below the middle of
// the store or below the end of the text, whichever is higher, but never
// nearer than 300 bytes above the text, so that a yank beside a text that
// fills more than half the store cannot run into it.
int yank_floor() {
  int half = buffer::buffer_state.store_size / 2;
  int text_end = buffer::buffer_state.free_start;
  int floor = (half > text_end ? half : text_end) - 300;
  int above_text = text_end + 300;
  return floor > above_text ? floor : above_text;
}

// The yank replaces the save buffer: its old bytes become free room again.
void empty_save_buffer() {
  for (int p = buffer::buffer_state.save_bottom + 1; p < buffer::buffer_state.store_size; p++)
    buffer::buffer_state.text_store[p] = buffer::free_mark;
  buffer::buffer_state.text_store[buffer::buffer_state.store_size] = 0;
  buffer::set_last_lines(0);
  buffer::set_save_buffer(buffer::buffer_state.store_size, 0);
}

void drop_unfinished_line(uint16_t whole_lines_bottom) {
  for (int p = buffer::buffer_state.save_bottom; p <= whole_lines_bottom; p++)
    buffer::buffer_state.text_store[p] = buffer::free_mark;
  buffer::set_save_buffer(whole_lines_bottom, buffer::buffer_state.saved_lines);
}

// How the file asked for is opened: as it is, or made new in its place.
enum class open_as { existing, created };

// Asks for the file's name on a cleared screen and opens it.  When there is
// no name or the file cannot be opened, the window comes back with
// `refusal` and the result is null.
platform::dos_file* ask_and_open(const char* question, open_as way, const char* refusal) {
  char reply[input::reply_name_max + 1];
  screen::clear_screen();
  input::prompt_reply(question, reply, input::reply_name_max);
  platform::dos_file* file = nullptr;
  if (reply[0]) file = way == open_as::created ? platform::dos_create(reply) : platform::dos_open(reply);
  if (!file) {
    screen::redraw_window();
    // A FIFO, a device or a socket is never read or written: said as such.
    char text[80];
    const int special = reply[0] && platform::dos_is_special(reply);
    std::snprintf(text, sizeof text, "%.*s: not a regular file ", int(std::strlen(refusal)) - 1, refusal);
    screen::show_error(special ? text : refusal);
  }
  return file;
}

// Fills the emptied save buffer with the file's lines, down to the yank
// floor; 1 when the floor stopped it before the end of the file.
int yank_lines(platform::dos_file* file) {
  int floor = yank_floor();
  // Where the last complete line ends: a line the file does not finish
  // with its line end is not kept, so the save buffer holds whole lines only and a
  // later append cannot run on from a stray piece of text.
  uint16_t whole_lines_bottom = buffer::buffer_state.save_bottom;
  int at_end = 0;
  int partly = 0;
  // The file's first LF decides how it is split, as for the input.  A file
  // that cannot be looked at ahead (a pipe) goes by its first line end as it
  // comes: until then (-1) a CR or an LF may come first.
  int lf_lines = lf_text_allowed() ? lf_text_in_file(file, 0, 0, 0) : 0;
  for (;;) {
    int b = read_text_char(file);
    if (b == text_eof || at_end) break;
    if (lf_lines < 0 && (b == '\r' || b == '\n')) lf_lines = b == '\n' && lf_text_allowed();
    int line_done = 0;
    if (b == '\n' && lf_lines == 1) {
      b = 0;
      line_done = 1;
    } else if (b == '\r' && lf_lines == 0) {
      // The byte after a CR is taken as its LF, whatever it is; if it is
      // the end of the file, the file ends after this line.
      at_end = read_text_char(file) == text_eof;
      b = 0;
      line_done = 1;
    } else if (store_byte(b)) {
      continue;
    }
    // The limit is checked before the byte goes in, so that even a store
    // whose text leaves no room at all is never written below the limit.
    if (buffer::buffer_state.save_bottom <= floor) {
      partly = 1;
      break;
    }
    buffer::buffer_state.text_store[buffer::buffer_state.save_bottom] = static_cast<uint8_t>(b);
    buffer::set_save_buffer(uint16_t(buffer::buffer_state.save_bottom - 1),
                            int16_t(buffer::buffer_state.saved_lines + line_done));
    if (line_done) {
      whole_lines_bottom = buffer::buffer_state.save_bottom;
    }
  }
  drop_unfinished_line(whole_lines_bottom);
  return partly;
}

int yank_file() {
  if (!buffer::compact_store()) {
    screen::redraw_window();
    screen::show_error("No save room");
    return 0;
  }
  platform::dos_file* file = ask_and_open("Yank filename: ", open_as::existing, " Unable to open yank file ");
  if (!file) return 0;
  empty_save_buffer();
  const int partly = yank_lines(file);
  platform::dos_release(file);
  screen::redraw_window();
  if (partly) screen::show_error("File only partly read");
  return 1;
}

int write_external() {
  if (buffer::buffer_state.save_bottom == buffer::buffer_state.store_size) {
    screen::show_error("Save buffer empty!");
    return 1;
  }
  platform::dos_file* file =
      ask_and_open("Write to external filename: ", open_as::created, " Unable to open external file ");
  if (!file) return 0;
  static const uint8_t ctrl_z = 26;
  int ok = 1;
  int lines = 0;
  for (int p = buffer::buffer_state.store_size;
       p > buffer::buffer_state.save_bottom && lines < buffer::buffer_state.saved_lines; p--) {
    uint8_t b = buffer::buffer_state.text_store[p];
    if (b == 0) {
      ok &= platform::dos_write(file, line_break(), line_break_size());
      lines++;
    } else {
      ok &= platform::dos_write(file, &b, 1);
    }
  }
  if (config::cfg_ctrlz_eof == 1) ok &= platform::dos_write(file, &ctrl_z, 1);
  ok &= platform::dos_close(file);
  screen::redraw_window();
  if (!ok) {
    // A full disk must not pass for a written file.
    screen::show_error(" Unable to write external file ");
    return 0;
  }
  return 1;
}

}  // namespace

int yank_or_write(int16_t count) { return count >= 0 ? yank_file() : write_external(); }

}  // namespace files
