// The "m" command: one line with the file name, the version, the terminal
// and the buffer figures.  The two builds lay it out differently.
#include "editor/shell/status.h"

#include <cstring>

#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/input/repeat.h"
#include "editor/output/output.h"
#include "editor/text/text.h"
#include "editor/variants/variant.h"

namespace shell {

using namespace input;

namespace {

// A line being built: appends stop at the end of its buffer.
struct line_text {
  char* buf;
  int size;
  int len;
};

void add(line_text& t, const char* s, int n) {
  for (int i = 0; i < n && t.len < t.size - 1; ++i) t.buf[t.len++] = s[i];
  t.buf[t.len] = 0;
}

void add(line_text& t, const char* s) { add(t, s, int(std::strlen(s))); }

void add_number(line_text& t, int16_t v) {
  char digits[8];
  screen::int_to_decimal(v, digits);
  add(t, digits);
}

// The free room; above 30000 shown as "+" and the rest over 30000, which
// keeps the figure within 16 bits for a store of up to 60000 bytes.
void add_room(line_text& t) {
  unsigned r = buffer::free_room();
  if (r > 30000) {
    add(t, "+");
    r -= 30000;
  }
  add_number(t, int16_t(r));
}

const char* shown_name() {
  return files::files_state.dest_name[0] ? files::files_state.dest_name : files::files_state.orig_name;
}

// The terminal name up to its 0 byte, never past its field.
int term_name_length() { return int(strnlen(config::cfg_term_name, sizeof config::cfg_term_name)); }

// The last `keep` characters of the name (the whole name when shorter).
void add_name_tail(line_text& t, int keep) {
  const char* name = shown_name();
  int len = int(strnlen(name, files::name_max + 1));
  if (keep < 0) keep = 0;
  if (len > keep) {
    name += len - keep;
    // The tail starts with a whole character of UTF-8 text.
    for (; text::utf8() && keep > 0 && (uint8_t(name[0]) & 0xC0) == 0x80; --keep) ++name;
  }
  add(t, name, len > keep ? keep : len);
}

// Never wider than the screen.
int cut_to_screen(line_text& t) {
  int cols = config::cfg_screen_cols;
  if (cols >= 0 && t.len > cols) {
    t.len = cols;
    t.buf[t.len] = 0;
  }
  return t.len;
}

}  // namespace

int status_text_a(char* line, int size) {
  char counts_buf[64];
  line_text counts{counts_buf, int(sizeof counts_buf), 0};
  counts_buf[0] = 0;
  add(counts, " Chrs left:");
  add_room(counts);
  add(counts, " Last line:");
  add_number(counts, int16_t(buffer::buffer_state.next_line_slot - 1));
  add(counts, " Rpt:");
  add_number(counts, int16_t(input_view.repeat.rpt_current + 1));
  add(counts, "/5");

  // The counts keep their place at the right end of 80 columns; the name
  // gives way to them, and the version and terminal only show when they fit.
  int room = 80 - counts.len;
  line_text t{line, size, 0};
  line[0] = 0;
  add_name_tail(t, room);
  int tag = int(std::strlen(version_tag));
  if (tag <= room - t.len) {
    add(t, version_tag);
    int term = term_name_length();
    if (term <= room - t.len) add(t, config::cfg_term_name, term);
  }
  add(t, counts_buf);
  return cut_to_screen(t);
}

int status_text_b(char* line, int size) {
  line_text t{line, size, 0};
  line[0] = 0;
  add_name_tail(t, 37);
  if (t.len <= 14) {
    add(t, version_tag);
    add(t, config::cfg_term_name, term_name_length());
  }
  add(t, " Chrs left:");
  add_room(t);
  add(t, " Last line:");
  add_number(t, int16_t(buffer::buffer_state.next_line_slot - 1));
  add(t, " Cur line:");
  add_number(t, buffer::buffer_state.cur_line);
  return cut_to_screen(t);
}

void show_status_a() {
  char line[160];
  status_text_a(line, int(sizeof line));
  screen::show_message(line);
}

void show_status_b() {
  char line[160];
  status_text_b(line, int(sizeof line));
  screen::show_message(line);
}

void show_status() {
  if (status_layout == 'B')
    show_status_b();
  else
    show_status_a();
}

}  // namespace shell
