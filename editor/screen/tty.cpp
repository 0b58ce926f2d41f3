// Tty mode: the text shown as teletype lines by the verify command.
#include "editor/buffer/store.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/text/text.h"

namespace screen {

namespace {

// A teletype line is broken when its column count passes this; the
// continuation starts with "_".
constexpr int tty_width = 78;

void new_line() {
  raw_putc('\r');
  raw_putc('\n');
}

}  // namespace

int tty_putc(uint8_t c) {
  if (c >= 32 && c <= 127) {
    raw_putc(c);
    return 1;
  }
  raw_putc('^');
  raw_putc(uint8_t(c + 64));
  return 2;
}

void tty_show_line(int16_t line) {
  int count = 0;
  for (uint16_t p = uint16_t(buffer::buffer_state.line_index[line] + 1);; ++p) {
    if (p == buffer::buffer_state.cur_pos) {
      count += 2;
      if (count > tty_width) {
        new_line();
        raw_putc('_');
        count = 3;
      }
      raw_putc('/');
      raw_putc('\\');
    }
    uint8_t ch = buffer::buffer_state.text_store[p];
    if (ch == 0) {
      new_line();
      return;
    }
    int columns = 1;
    int length = ch < 0x80 ? 1
                           : text::long_char(buffer::buffer_state.text_store + p,
                                             size_t(buffer::buffer_state.store_size) + 2 - p, columns);
    if (length > 1) {
      // A character of UTF-8 text, whole and in its columns.
      write_chars(buffer::buffer_state.text_store + p, length);
      p = uint16_t(p + length - 1);
      count += columns;
    } else {
      count += tty_putc(ch);
    }
    if (count > tty_width) {
      new_line();
      raw_putc('_');
      count = 1;
    }
  }
}

void tty_show(int16_t n) {
  int L = buffer::buffer_state.cur_line;
  tty_mode_as shown(0);
  if (L >= 1) {
    if (n < 0) {
      buffer::cursor_mark_hidden no_mark;  // no cursor mark above the current line
      int from = L + n > 1 ? L + n : 1;
      for (int line = from; line <= L - 1; ++line) tty_show_line(int16_t(line));
    } else {
      tty_show_line(int16_t(L));
      buffer::cursor_mark_hidden no_mark;
      int last = L + n - 1;
      if (last > buffer::buffer_state.next_line_slot - 1) last = buffer::buffer_state.next_line_slot - 1;
      for (int line = L + 1; line <= last; ++line) tty_show_line(int16_t(line));
    }
  }
}

}  // namespace screen
