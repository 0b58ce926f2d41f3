// The line drawer: builds the display form of a line in the line image and
// sends the part of it that falls inside the screen.
#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/screen/output.h"
#include "editor/screen/window.h"
#include "editor/text/text.h"

namespace screen {

int16_t last_drawn_col = 0;

namespace {

// 240 columns plus the expansion of one tab of up to 16 columns; a wider
// tab stops at the end of the image, so the tab width needs no bound.
constexpr int image_size = image_columns + 16;

// The image holds the bytes of the columns; a character of UTF-8 text keeps
// all its bytes in its column (in the first of two for a wide one).
uint8_t image[image_size * 4];
int image_length = 0;  // bytes
int image_cols = 0;    // columns
// column_start[c]: where column c's bytes start in image; -1 for the second
// column of a wide character.  Kept only once a character of more than one
// byte is in the image (mapped 1); until then column c is byte c.
int column_start[image_size + 1];
int mapped = 0;

int start_of(int c) { return mapped ? column_start[c] : c; }
// Text columns lie this many columns to the right of draw_col: the rest of
// a line is drawn from a screen column, while its tab stops and the end of
// the image count text columns, as for the whole line.
int tab_offset = 0;

void append(uint8_t ch) {
  if (image_cols >= image_size) return;
  if (mapped) column_start[image_cols] = image_length;
  ++image_cols;
  image[image_length++] = ch;
  draw_col = int16_t(draw_col + 1);
}

// A character of UTF-8 text: its bytes in one column, or two for a wide one.
void append_character(const uint8_t* bytes, int length, int columns) {
  if (image_cols + columns > image_size) return;
  if (!mapped) {
    for (int c = 0; c < image_cols; ++c) column_start[c] = c;
    mapped = 1;
  }
  column_start[image_cols++] = image_length;
  if (columns == 2) column_start[image_cols++] = -1;
  for (int i = 0; i < length; ++i) image[image_length++] = bytes[i];
  draw_col = int16_t(draw_col + columns);
}

void append_display_form(uint8_t ch) {
  if (ch >= 32) {
    append(ch);
  } else if (ch == 9 && config::cfg_tab_width > 0) {
    append(' ');
    while ((draw_col - 1 + tab_offset) % config::cfg_tab_width != 0 && image_cols < image_size) append(' ');
  } else {
    append('^');
    // A caret in the column before the last leaves its letter out.
    if (draw_col != config::cfg_screen_cols) append(uint8_t(ch + 64));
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
  int cut_at_end = end < image_cols && start_of(end) < 0 && end - 1 >= from;
  if (cut_at_end) --end;
  if (end > from) {
    int first = start_of(from);
    int last = end < image_cols ? start_of(end) : image_length;
    put_run(image + first, last - first);
  }
  if (cut_at_end) put_run(&blank, 1);
}

}  // namespace

void put_run(const uint8_t* buf, int n) {
  if (screen_updates != 1 || screen::cmdfile_active) return;
  write_chars(buf, n);
}

void draw_text_from(uint16_t pos) {
  int16_t start_col = draw_col;
  int whole_line = buffer::buffer_state.text_store[pos - 1] == buffer::line_mark;
  tab_offset = whole_line ? 0 : config::left_column - 1;
  image_length = 0;
  image_cols = 0;
  mapped = 0;
  last_drawn_col = 0;
  const size_t store_end = size_t(buffer::buffer_state.store_size) + 2;
  const uint8_t* store = buffer::buffer_state.text_store;
  uint16_t p = pos;
  while (store[p] != 0 && draw_col + tab_offset <= image_columns) {
    uint8_t ch = store[p];
    if (ch >= 32 && ch < 0x80) {
      // A run of printable ASCII, the common case, in one tight loop.
      int col = draw_col, length = image_length, cols = image_cols, map = mapped;
      const int last_col = image_columns - tab_offset;
      while (ch >= 32 && ch < 0x80 && col <= last_col && cols < image_size) {
        if (map) column_start[cols] = length;
        image[length++] = ch;
        ++cols;
        ++col;
        ch = store[++p];
      }
      draw_col = int16_t(col);
      image_length = length;
      image_cols = cols;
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
    n = image_cols - from;
    if (n > config::cfg_screen_cols) n = config::cfg_screen_cols;
    last_drawn_col = int16_t(n);
    if (n > 0) put_columns(from, n);
  } else {
    // The rest of a line from the cursor, whose column is already a screen
    // column.
    n = config::cfg_screen_cols - start_col + 1;
    if (n > image_cols) n = image_cols;
    last_drawn_col = int16_t(start_col + n - 1);
    if (n > 0) put_columns(0, n);
  }
  if (last_drawn_col < 0) last_drawn_col = 0;
}

void redraw_line_rest(uint16_t pos) {
  draw_col = config::screen_col;
  draw_text_from(pos);
}

void draw_lines(int16_t first, int16_t count) {
  if (screen_updates == 0) return;
  draw_col = config::screen_col;
  int last = first + count - 1;
  for (int i = first; i <= last && i < buffer::buffer_state.next_line_slot; ++i) {
    if (i >= 1) {
      draw_text_from(uint16_t(buffer::buffer_state.line_index[i] + 1));
    } else {
      last_drawn_col = 0;  // no line above line 1: an empty row
    }
    draw_col = 1;
    if (config::cfg_erase_eol[0] != 0 && last_drawn_col < config::cfg_screen_cols) erase_eol();
    if (i != last) {
      screen_putc('\r');
      screen_putc('\n');
    }
  }
}

}  // namespace screen
