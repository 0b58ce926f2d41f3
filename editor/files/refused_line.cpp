// The dialogue about a line the store cannot hold.
#include "editor/files/refused_line.h"

#include <cstdio>

#include "editor/files/names.h"
#include "editor/files/own_state.h"
#include "editor/files/reader.h"
#include "editor/input/reply.h"
#include "editor/output/output.h"
#include "platform/platform.h"

namespace files {

namespace {

void format_line_number(char* out, size_t size, int32_t n) { std::snprintf(out, size, "%ld", long(n)); }

// The user has seen nothing yet: says why the file cannot be edited as a
// whole and asks whether to view it read-only.  1 when the answer is yes.
int ask_read_only(why_refused why, int32_t line) {
  // Shown in tty mode too, as every question is.
  screen::tty_mode_as shown(0);
  char number[16];
  format_line_number(number, sizeof number, line);
  screen::write_string("Line ");
  screen::write_string(number);
  screen::write_line(why == why_refused::bytes
                         ? " of the file holds a byte 0, 242 or 246, which cannot be edited."
                         : " of the file is too long for the buffer and cannot be edited.");
  screen::write_line("Read only, the whole file can be viewed; otherwise the lines before it");
  screen::write_line("can be edited and it and the rest of the file are kept as they are.");
  screen::write_string("Continue in read only mode? (y/n) ");
  char reply[2] = {0, 0};
  input::get_reply_upper(reply, 1);
  return reply[0] == 'Y';
}

// Gives up the (still empty) work file and goes on read-only.
void switch_to_read_only() {
  platform::dos_release(own_files.out_file);  // still empty, and removed next
  own_files.out_file = nullptr;
  if (own_files.work_name[0]) platform::dos_delete(own_files.work_name);
  own_files.work_name[0] = 0;
  own_files.dest_name[0] = 0;
  own_files.read_only = true;
}

}  // namespace

int refuse_line(why_refused why, int32_t line, bool first_fill) {
  if (first_fill && ask_read_only(why, line)) {
    switch_to_read_only();
    return 1;
  }
  own_files.input_held = true;
  char number[16];
  format_line_number(number, sizeof number, line);
  char* text = own_files.held_message;
  std::snprintf(text, sizeof own_files.held_message, "Line %s %s; it and the rest are kept unedited ", number,
                why == why_refused::bytes ? "has a byte 0, 242 or 246" : "is too long");
  text[79] = 0;  // the width of the message line
  if (first_fill) {
    screen::tty_mode_as shown(0);
    screen::write_line(text);
  } else {
    screen::show_error(text);
  }
  return 0;
}

void show_held_reason() { screen::show_error(own_files.held_message); }

}  // namespace files
