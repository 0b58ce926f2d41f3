// Writing the buffer to the output work file.
#include "editor/files/writer.h"

#include <cstring>

#include "config/record/record.h"
#include "editor/buffer/delete.h"
#include "editor/buffer/store.h"
#include "editor/files/input_check.h"
#include "editor/files/line_ends.h"
#include "editor/files/names.h"
#include "editor/files/own_state.h"
#include "editor/files/progress.h"
#include "editor/files/reader.h"
#include "editor/files/work_file.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"

namespace files {

namespace {

// Writes lines first to last, each followed by the edit's line end; 0 when a
// write failed.
int write_lines(int16_t first, int16_t last) {
  // Lines are gathered here and written in large pieces.
  uint8_t stage[32768];
  size_t n = 0;
  for (int16_t i = first; i <= last; ++i) {
    const uint8_t* text = buffer::buffer_state.text_store + buffer::buffer_state.line_index[i] + 1;
    size_t length = std::strlen(reinterpret_cast<const char*>(text));
    if (n + length + 2 > sizeof stage) {
      if (n != 0 && !write_out(stage, n)) return 0;
      n = 0;
      if (length + 2 > sizeof stage) {
        if (!write_out(text, length) || !write_out(line_break(), line_break_size())) return 0;
        continue;
      }
    }
    std::memcpy(stage + n, text, length);
    n += length;
    std::memcpy(stage + n, line_break(), line_break_size());
    n += line_break_size();
  }
  return n == 0 || write_out(stage, n);
}

// Copies n bytes with every end byte made CR and every line mark LF, 16
// bytes at a time.
void to_line_ends(const uint8_t* from, uint8_t* to, size_t n) {
  typedef uint8_t v16 __attribute__((vector_size(16)));
  size_t k = 0;
  for (; k + 16 <= n; k += 16) {
    v16 v;
    std::memcpy(&v, from + k, 16);
    v16 end = v == 0;
    v16 mark = v == buffer::line_mark;
    v16 out = (v & ~(end | mark)) | (end & 13) | (mark & 10);
    std::memcpy(to + k, &out, 16);
  }
  for (; k < n; ++k) {
    uint8_t b = from[k];
    to[k] = b == 0 ? 13 : b == buffer::line_mark ? 10 : b;
  }
}

// Lines 1 to last, when they lie in the store in their order with no free
// byte between them (as a fill leaves them): the run from the first line's
// text to the last end byte is written with every end byte and the mark
// after it turned into CR LF, a piece at a time through stage.  0 when the
// lines are not so laid out; nothing has been written then.
int write_run(int16_t last, int& ok) {
  const uint8_t* store = buffer::buffer_state.text_store;
  const uint16_t* index = buffer::buffer_state.line_index;
  // Every line of the buffer in order, so that no other line can lie among
  // those written.  Short of the last line, the run ends at the next line's
  // mark.
  const int16_t lines = int16_t(buffer::buffer_state.next_line_slot - 1);
  for (int16_t i = 1; i < lines; ++i)
    if (index[i + 1] <= index[i]) return 0;
  uint16_t from = uint16_t(index[1] + 1);
  uint16_t to =
      last < lines ? index[last + 1] : buffer::buffer_state.free_start;  // one past the last end byte
  if (std::memchr(store + from, buffer::free_mark, size_t(to - from)) != nullptr) return 0;
  ok = 1;
  while (ok && from < to) {
    // Translated straight into the work file's own buffer.
    size_t room = 0;
    uint8_t* space = own_files.output_failed ? nullptr : platform::dos_write_room(own_files.out_file, room);
    if (space == nullptr) {
      work_file_failed();
      ok = 0;
      break;
    }
    size_t n = size_t(to - from) < room ? size_t(to - from) : room;
    to_line_ends(store + from, space, n);
    ok = platform::dos_commit(own_files.out_file, n);
    if (!ok) work_file_failed();
    from = uint16_t(from + n);
  }
  static const uint8_t lf = 10;
  if (ok) ok = write_out(&lf, 1);
  return 1;
}

// Every byte below save_bottom free again; the save buffer stays.
void empty_buffer() {
  std::memset(buffer::buffer_state.text_store, buffer::free_mark, buffer::buffer_state.save_bottom);
  buffer::set_text_end(1, 1);
  screen::set_cur_line_row(1);
  buffer::set_cursor(0, 0);
}

// The lines from first_kept to the last become lines 1 onward, packed at
// the start of the store; every other byte below save_bottom is free again.
// They are moved in the order they lie in the store, so that none is
// overwritten before it has moved (each goes down, never past one not yet
// moved).
void keep_lines_from(int16_t first_kept) {
  uint16_t* index = buffer::buffer_state.line_index;
  const int16_t kept = int16_t(buffer::buffer_state.next_line_slot - first_kept);
  for (int16_t i = 0; i < kept; ++i) index[1 + i] = index[first_kept + i];
  // Slots above the kept lines, ordered by where their lines lie.
  int16_t order[buffer::max_lines + 1];
  for (int16_t i = 0; i < kept; ++i) {
    int16_t j = i;
    while (j > 0 && index[order[j - 1]] > index[1 + i]) {
      order[j] = order[j - 1];
      --j;
    }
    order[j] = int16_t(1 + i);
  }
  uint16_t to = 1;
  for (int16_t i = 0; i < kept; ++i) {
    const int16_t slot = order[i];
    const uint16_t from = index[slot];
    index[slot] = to;
    buffer::copy_run(from, to);  // leaves to on the copied end byte
    ++to;
  }
  std::memset(buffer::buffer_state.text_store + to, buffer::free_mark, size_t(buffer::buffer_state.save_bottom - to));
  buffer::set_text_end(to, int16_t(kept + 1));
  screen::set_cur_line_row(1);
  buffer::set_cursor(0, 0);
}

}  // namespace

const char* write_failed_text() {
  return "Write error: output incomplete, nothing more written; your file is unchanged ";
}

void work_file_failed() {
  if (!own_files.output_failed) {
    own_files.output_failed = true;
    screen::show_error(write_failed_text());
  }
}

void input_read_failed() {
  if (own_files.read_only) {
    screen::show_error("Read error: the rest of the file cannot be shown ");
    return;
  }
  if (!own_files.output_failed) {
    own_files.output_failed = true;
    screen::show_error("Read error: output would be incomplete, your file is kept unchanged ");
  }
}

int write_out(const uint8_t* bytes, size_t count) {
  if (own_files.output_failed || own_files.out_file == nullptr) {
    work_file_failed();
    return 0;
  }
  if (count == 0) return 1;
  if (!platform::dos_write(own_files.out_file, bytes, count)) {
    work_file_failed();
    return 0;
  }
  return 1;
}

int close_work_file() {
  int ok = !own_files.output_failed && own_files.out_file != nullptr;
  if (ok && config::cfg_ctrlz_eof != 0) {
    static const uint8_t ctrl_z = 26;
    ok = write_out(&ctrl_z, 1);
  }
  // On the disk before it can take any name or become the input.
  if (ok && !platform::dos_sync(own_files.out_file)) ok = 0;
  if (own_files.out_file != nullptr && !platform::dos_close(own_files.out_file)) ok = 0;
  own_files.out_file = nullptr;
  if (!ok) work_file_failed();
  return ok;
}

int write_buffer(int16_t count) {
  int16_t last = count < 0 ? int16_t(buffer::buffer_state.cur_line - 1) : int16_t(buffer::buffer_state.next_line_slot - 1);
  if (buffer::buffer_state.next_line_slot == 1 || own_files.read_only) {
    screen::show_message("Empty buffer");
  } else if (own_files.output_failed) {
    // The lines stay in the buffer: they exist nowhere else.
    screen::show_error(write_failed_text());
    return 0;
  } else {
    screen::show_message(count < 0 ? "Writing partial buffer" : "Writing buffer");
    screen::place_cursor();
    int ok = 1;
    // LF text takes a byte less per line than the store: its lines go out
    // one by one.
    if (count < 0 || own_files.ends == line_ends::lf || !write_run(last, ok)) ok = write_lines(1, last);
    if (!ok) return 0;
  }
  if (count >= 0) {
    empty_buffer();
    return 1;
  }
  // On line 1 nothing lies above the cursor: a kill of 0 lines would take
  // the current line.
  // Lines written out (or, read-only, let go) leave the text as it was.
  const bool changed = buffer::buffer_state.text_changed;
  if (last >= 1) buffer::kill_lines(int16_t(-last));
  buffer::set_text_changed(changed);
  if (!buffer::compact_store()) {
    screen::redraw_window();
    screen::show_error("Warning: no extra room created");
    return 0;
  }
  return 1;
}

int send_buffer() {
  if (buffer::buffer_state.next_line_slot > 1 && !own_files.read_only) {
    if (own_files.output_failed) {
      screen::show_error(write_failed_text());
      return 0;
    }
    int ok = 1;
    const int16_t last = int16_t(buffer::buffer_state.next_line_slot - 1);
    if (own_files.ends == line_ends::lf || !write_run(last, ok)) ok = write_lines(1, last);
    if (!ok) return 0;
  }
  empty_buffer();
  return 1;
}

int write_lines_before(int16_t first_kept) {
  const int16_t last = int16_t(first_kept - 1);
  if (last < 1) return 1;
  if (last >= buffer::buffer_state.next_line_slot - 1) return write_buffer(1);
  if (own_files.output_failed && !own_files.read_only) {
    screen::show_error(write_failed_text());
    return 0;
  }
  if (own_files.read_only) {
    screen::show_message("Empty buffer");
  } else {
    screen::show_message("Writing buffer");
    screen::place_cursor();
    int ok = 1;
    if (own_files.ends == line_ends::lf || !write_run(last, ok)) ok = write_lines(1, last);
    if (!ok) return 0;
  }
  keep_lines_from(first_kept);
  return 1;
}

void copy_rest() {
  if (!write_buffer(1)) return;
  // Read-only: nothing is written, so the rest need not be read either.
  if (own_files.read_only) return;
  progress_begin("Writing");
  int ok = 1;
  for (;;) {
    if (!copy_plain_lines()) {
      ok = 0;
      break;
    }
    if (fill_buffer() != 1) break;
    progress_step();
    if (!write_buffer(1)) {
      ok = 0;
      break;
    }
  }
  if (ok) {
    check_input();
    // A failed write has marked the output failed, which the end of the edit
    // checks before anything is renamed.
    (void)copy_held_input();
  }
  progress_end();
}

}  // namespace files
