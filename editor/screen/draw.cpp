// The line drawer: builds the display form of a line in the line image and
// sends the part of it that falls inside the screen.
#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/screen/output.h"
#include "editor/screen/window.h"

namespace screen {

int16_t last_drawn_col = 0;

namespace {

// 240 columns plus the expansion of one tab of up to 16 columns; a wider
// tab stops at the end of the image, so the tab width needs no bound.
constexpr int image_size = image_columns + 16;

uint8_t image[image_size];
int image_length = 0;
// Text columns lie this many columns to the right of draw_col: the rest of
// a line is drawn from a screen column, while its tab stops and the end of
// the image count text columns, as for the whole line.
int tab_offset = 0;

void append(uint8_t ch) {
  if (image_length >= image_size) return;
  image[image_length++] = ch;
  draw_col = int16_t(draw_col + 1);
}

void append_display_form(uint8_t ch) {
  if (ch >= 32) {
    append(ch);
  } else if (ch == 9 && config::cfg_tab_width > 0) {
    append(' ');
    while ((draw_col - 1 + tab_offset) % config::cfg_tab_width != 0 && image_length < image_size) append(' ');
  } else {
    append('^');
    // A caret in the column before the last leaves its letter out.
    if (draw_col != config::cfg_screen_cols) append(uint8_t(ch + 64));
  }
}

}  // namespace

void put_run(const uint8_t* buf, int n) {
  if (screen_updates != 1 || screen::cmdfile_active) return;
  write_chars(buf, n);
}

void draw_text_from(uint16_t pos) {
  int16_t start_col = draw_col;
  int whole_line = buffer::text_store[pos - 1] == buffer::line_mark;
  tab_offset = whole_line ? 0 : config::left_column - 1;
  image_length = 0;
  last_drawn_col = 0;
  for (uint16_t p = pos; buffer::text_store[p] != 0 && draw_col + tab_offset <= image_columns; ++p)
    append_display_form(buffer::text_store[p]);

  int n;
  if (whole_line) {
    // A whole line: the window's sideways offset applies.
    int from = config::left_column - 1;
    n = image_length - from;
    if (n > config::cfg_screen_cols) n = config::cfg_screen_cols;
    last_drawn_col = int16_t(n);
    if (n > 0) put_run(image + from, n);
  } else {
    // The rest of a line from the cursor, whose column is already a screen
    // column.
    n = config::cfg_screen_cols - start_col + 1;
    if (n > image_length) n = image_length;
    last_drawn_col = int16_t(start_col + n - 1);
    if (n > 0) put_run(image, n);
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
  for (int i = first; i <= last && i < buffer::next_line_slot; ++i) {
    if (i >= 1) {
      draw_text_from(uint16_t(buffer::line_index[i] + 1));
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
