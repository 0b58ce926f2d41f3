// Tidy, built from motions, deletion and single-character inserts only, so
// the store is kept sound by the operations it calls.  The margin test reads
// the cursor's window column as the last motion placed it, which is kept
// even while screen output is off.
#include "editor/buffer/tidy.h"

#include "config/record/record.h"
#include "editor/buffer/delete.h"
#include "editor/buffer/insert.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/store.h"
#include "editor/buffer/own_state.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"

namespace buffer {

namespace {

int blank(uint8_t b) { return b == ' ' || b == '\t'; }

// A word starting here would stand too far right to stay on its line.
int past_margin() { return screen::left_column() + screen::screen_col() >= config::cfg_wrap_width; }

// An empty line, or one starting with a blank, a tab or ".", starts a new
// paragraph and is never joined to the line above.
int starts_paragraph(int16_t line) {
  uint8_t first = own_store.text_store[line_text(line)];
  return first == 0 || blank(first) || first == '.';
}

enum turn_end { next_turn, stop };

// Fills the current line from the cursor on: joins the next line on while
// the line is short, breaks it before a word that starts past the margin.
// Adds the lines it finishes to done; result 0 when a join or break failed.
turn_end fill_line(int& done, int& result) {
  for (;;) {
    if (own_store.text_store[own_store.cur_pos] == 0) {
      if (past_margin()) {
        move_lines(1);
        ++done;
        return next_turn;
      }
      if (on_last_line()) return stop;
      if (starts_paragraph(int16_t(own_store.cur_line + 1))) {
        move_lines(1);
        ++done;
        return next_turn;
      }
      if (!replace_chars(1, ' ')) {
        result = 0;
        return stop;
      }
    }
    if (own_store.text_store[own_store.cur_pos - 1] == ' ' && past_margin()) {
      if (!replace_chars(-1, 13)) {
        result = 0;
        return stop;
      }
      ++done;
      return next_turn;
    }
    move_words(1);
  }
}

// Runs the turns of a tidy of n lines.
int tidy_lines(int16_t n) {
  int result = 1;
  int done = 1;
  while (done <= n) {
    line_begin();
    if (on_last_line()) break;
    if (own_store.text_store[own_store.cur_pos] == '.') {
      move_lines(1);
      ++done;
      continue;
    }
    // Blank and empty lines are passed over without being counted.
    while (blank(own_store.text_store[own_store.cur_pos]) || own_store.text_store[own_store.cur_pos] == 0) {
      if (own_store.text_store[own_store.cur_pos] == 0 && on_last_line()) return result;
      move_chars(1);
    }
    if (fill_line(done, result) == stop) break;
  }
  return result;
}

}  // namespace

int replace_chars(int16_t n, uint8_t c) {
  int16_t wrap = config::cfg_wrap_width;
  config::cfg_wrap_width = 0;
  int ok = delete_chars(n) && insert_char(c);
  config::cfg_wrap_width = wrap;
  return ok;
}

int tidy(int16_t n) {
  const bool updates = screen::output.screen_updates;
  screen::screen_updates_as quiet(n > 1 ? false : updates);
  int result = 1;
  if (config::cfg_wrap_width > 1 && own_store.cur_line >= 1 && !on_last_line()) result = tidy_lines(n);
  quiet.end();
  if (updates && n > 1) screen::redraw_window();
  return result;
}

}  // namespace buffer
