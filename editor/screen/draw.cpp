// The line drawer: builds the display form of a line in the line image and
// sends the part of it that falls inside the screen.
#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/output/output.h"
#include "editor/screen/own_state.h"
#include "editor/screen/window.h"
#include "editor/text/text.h"

namespace screen {

namespace {

// The line image, a part of the window's state.
line_image& img = own_window.image;

int start_of(int c) { return img.mapped ? img.column_start[c] : c; }
void append(uint8_t ch) {
  if (img.cols >= image_size) return;
  if (img.mapped) img.column_start[img.cols] = img.length;
  ++img.cols;
  img.bytes[img.length++] = ch;
  own_window.draw_col = int16_t(own_window.draw_col + 1);
}

// A character of UTF-8 text: its bytes in one column, or two for a wide one.
void append_character(const uint8_t* bytes, int length, int columns) {
  if (img.cols + columns > image_size) return;
  if (!img.mapped) {
    for (int c = 0; c < img.cols; ++c) img.column_start[c] = c;
    img.mapped = true;
  }
  img.column_start[img.cols++] = img.length;
  if (columns == 2) img.column_start[img.cols++] = -1;
  for (int i = 0; i < length; ++i) img.bytes[img.length++] = bytes[i];
  own_window.draw_col = int16_t(own_window.draw_col + columns);
}

void append_display_form(uint8_t ch) {
  if (ch >= 32) {
    append(ch);
  } else if (ch == 9 && config::cfg_tab_width > 0) {
    append(' ');
    while ((own_window.draw_col - 1 + img.tab_offset) % config::cfg_tab_width != 0 && img.cols < image_size) append(' ');
  } else {
    append('^');
    // A caret in the column before the last leaves its letter out.
    if (own_window.draw_col != config::cfg_screen_cols) append(uint8_t(ch + 64));
  }
}

// Sends columns from .. from + n - 1 of the image; a wide character cut by
// either end shows as a blank in the column that is inside.
void put_columns(int from, int n) {
  static const uint8_t blank = ' ';
  int end = from + n;
  if (n > 0 && start_of(from) < 0) {
    put_run(&blank, 1);
    ++from;
  }
  int cut_at_end = end < img.cols && start_of(end) < 0 && end - 1 >= from;
  if (cut_at_end) --end;
  if (end > from) {
    int first = start_of(from);
    int last = end < img.cols ? start_of(end) : img.length;
    put_run(img.bytes + first, last - first);
  }
  if (cut_at_end) put_run(&blank, 1);
}

}  // namespace

void put_run(const uint8_t* buf, int n) {
  if (output.screen_updates != 1 || output.cmdfile_active) return;
  write_chars(buf, n);
}

void draw_text_from(uint16_t pos) {
  int16_t start_col = own_window.draw_col;
  int whole_line = buffer::buffer_state.text_store[pos - 1] == buffer::line_mark;
  img.tab_offset = whole_line ? 0 : config::left_column - 1;
  img.length = 0;
  img.cols = 0;
  img.mapped = false;
  own_window.last_drawn_col = 0;
  const size_t store_end = size_t(buffer::buffer_state.store_size) + 2;
  const uint8_t* store = buffer::buffer_state.text_store;
  uint16_t p = pos;
  while (store[p] != 0 && own_window.draw_col + img.tab_offset <= image_columns) {
    uint8_t ch = store[p];
    if (ch >= 32 && ch < 0x80) {
      // A run of printable ASCII, the common case, in one tight loop.
      int col = own_window.draw_col, length = img.length, cols = img.cols, map = img.mapped;
      const int last_col = image_columns - img.tab_offset;
      while (ch >= 32 && ch < 0x80 && col <= last_col && cols < image_size) {
        if (map) img.column_start[cols] = length;
        img.bytes[length++] = ch;
        ++cols;
        ++col;
        ch = store[++p];
      }
      own_window.draw_col = int16_t(col);
      img.length = length;
      img.cols = cols;
      continue;
    }
    int columns = 1;
    int length = ch < 0x80 ? 1 : text::long_char(store + p, store_end - p, columns);
    if (length > 1)
      append_character(store + p, length, columns);
    else
      append_display_form(ch);
    p = uint16_t(p + length);
  }

  int n;
  if (whole_line) {
    // A whole line: the window's sideways offset applies.
    int from = config::left_column - 1;
    n = img.cols - from;
    if (n > config::cfg_screen_cols) n = config::cfg_screen_cols;
    own_window.last_drawn_col = int16_t(n);
    if (n > 0) put_columns(from, n);
  } else {
    // The rest of a line from the cursor, whose column is already a screen
    // column.
    n = config::cfg_screen_cols - start_col + 1;
    if (n > img.cols) n = img.cols;
    own_window.last_drawn_col = int16_t(start_col + n - 1);
    if (n > 0) put_columns(0, n);
  }
  if (own_window.last_drawn_col < 0) own_window.last_drawn_col = 0;
}

void redraw_line_rest(uint16_t pos) {
  own_window.draw_col = config::screen_col;
  draw_text_from(pos);
}

void draw_lines(int16_t first, int16_t count) {
  if (output.screen_updates == 0) return;
  own_window.draw_col = config::screen_col;
  int last = first + count - 1;
  for (int i = first; i <= last && i < buffer::buffer_state.next_line_slot; ++i) {
    if (i >= 1) {
      draw_text_from(uint16_t(buffer::buffer_state.line_index[i] + 1));
    } else {
      own_window.last_drawn_col = 0;  // no line above line 1: an empty row
    }
    own_window.draw_col = 1;
    if (config::cfg_erase_eol[0] != 0 && own_window.last_drawn_col < config::cfg_screen_cols) erase_eol();
    if (i != last) {
      screen_putc('\r');
      screen_putc('\n');
    }
  }
}

}  // namespace screen
