// Killing whole lines, unkill of the last killed line, and delete last.
#include <cstring>

#include "config/record/record.h"
#include "editor/buffer/delete.h"
#include "editor/buffer/insert.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/save.h"
#include "editor/buffer/store.h"
#include "editor/buffer/own_state.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "config/record/commands.h"

namespace buffer {

namespace {

void free_lines(int16_t first, int16_t last) {
  own_store.text_changed = true;
  for (int16_t i = first; i <= last; ++i) free_line_bytes(own_store.line_index[i]);
}

// Every line from the current one to the end of the buffer.
void kill_to_end() {
  copy_to_unkill(int16_t(own_store.next_line_slot - 1));
  free_lines(own_store.cur_line, int16_t(own_store.next_line_slot - 1));
  own_store.next_line_slot = own_store.cur_line;
  --own_store.cur_line;
  if (own_store.cur_line >= 1) {
    own_store.cur_pos = line_text(own_store.cur_line);
    screen::redraw_window();
  } else {
    own_store.cur_pos = 0;
    screen::clear_screen();
  }
}

// Deletes the cursor row on the screen; the rows below move up.  A message
// on the bottom row moves up with them, into the row above it, which gets
// its own line back (or nothing, past the last line or below the window).
void delete_row() {
  int16_t row = screen::cur_line_row();
  screen::goto_xy(1, row);
  screen::send_ctl(config::cfg_delete_line);
  int16_t above_message = int16_t(config::cfg_screen_lines - 1);
  if (!screen::output.message_shown || above_message < row) return;
  screen::goto_xy(1, above_message);
  int16_t line = int16_t(own_store.cur_line - row + above_message);
  if (above_message <= config::cfg_window_lines && line < own_store.next_line_slot)
    screen::draw_lines(line, 1);
  else
    screen::erase_eol();
}

// The screen after killed lines from the current one on: a row deleted
// where the terminal can, the rows from the cursor down redrawn where they
// changed, or the whole window.
void show_kill(int16_t killed) {
  int16_t window = config::cfg_window_lines;
  int16_t row = screen::cur_line_row();
  int has_delete = config::cfg_delete_line[0] != 0;
  if (window - row + own_store.cur_line < own_store.next_line_slot && row != window) {
    if (killed == 1 && has_delete) {
      delete_row();
      screen::goto_xy(1, window);
      screen::draw_lines(int16_t(own_store.cur_line + window - row), 1);
    } else {
      screen::goto_xy(1, row);
      screen::erase_eos();
      screen::draw_lines(own_store.cur_line, int16_t(window - row + 1));
    }
    screen::place_cursor();
    return;
  }
  if (killed > 1) {
    screen::redraw_window();
    return;
  }
  int16_t lines = int16_t(own_store.next_line_slot - 1);
  if (lines < window && has_delete) {
    delete_row();
    screen::place_cursor();
  } else if (lines >= window && row < window && has_delete && config::cfg_reverse_scroll[0] != 0) {
    delete_row();
    int16_t above = int16_t(own_store.cur_line - row);
    if (above >= 1) {
      screen::scroll_down(1);
      screen::goto_xy(1, 1);
      screen::draw_lines(above, 1);
      screen::set_cur_line_row(int16_t(row + 1));
    }
    screen::place_cursor();
  } else {
    screen::redraw_window();
  }
}

// Commands that leave a last thing for delete last to act on.
int leaves_last_thing(config::command_code code) {
  switch (code) {
    case config::cmd_find:
    case config::cmd_find_across_buffer:
    case config::cmd_save_lines:
    case config::cmd_get_save_buffer:
    case config::cmd_find_again:
    case config::cmd_append_to_save_buffer:
    case config::cmd_word_right:
    case config::cmd_word_left: return 1;
    default: return 0;
  }
}

}  // namespace

void kill_lines(int16_t n) {
  if (own_store.cur_line < 1) return;
  int count = n;
  if (own_store.cur_line + count >= own_store.next_line_slot || (on_last_line() && count >= 0)) {
    kill_to_end();
    return;
  }
  if (count < 0) {
    count = -count;
    if (count > own_store.cur_line - 1) count = own_store.cur_line - 1;
    move_lines(int16_t(-count));
  }
  if (count == 0) return;

  int16_t last = int16_t(own_store.cur_line + count - 1);
  if (last > own_store.next_line_slot - 1) last = int16_t(own_store.next_line_slot - 1);
  int16_t killed = int16_t(last - own_store.cur_line + 1);
  copy_to_unkill(last);
  free_lines(own_store.cur_line, last);
  std::memmove(own_store.line_index + own_store.cur_line, own_store.line_index + last + 1,
               sizeof(uint16_t) * size_t(own_store.next_line_slot - 1 - last));
  own_store.next_line_slot = int16_t(own_store.next_line_slot - killed);
  own_store.cur_pos = line_text(own_store.cur_line);
  show_kill(killed);
}

int unkill() {
  for (const uint8_t* p = own_store.unkill_line; *p != 0; ++p)
    if (!insert_char(*p)) return 0;
  return insert_char(13);
}

int delete_last() {
  if (!leaves_last_thing(own_store.prev_command)) return 0;
  if (own_store.last_lines > 0) {
    // A save that took the last line leaves the cursor on it, as the last
    // of the saved lines.  Otherwise (a get, or a save or append that
    // stopped above the last line, even with the last line saved by an
    // earlier save) the lines concerned are all above the cursor.
    int after_save = own_store.prev_command == config::cmd_save_lines || own_store.prev_command == config::cmd_append_to_save_buffer;
    if (after_save && own_store.save_ended_on_last_line && on_last_line() && own_store.last_line_saved) {
      --own_store.last_lines;
      if (own_store.last_lines > 0) {
        screen::screen_updates_as quiet(false);
        kill_lines(int16_t(-own_store.last_lines));
      }
      kill_lines(1);
    } else {
      kill_lines(int16_t(-own_store.last_lines));
    }
  } else if (own_store.last_chars != 0) {
    if (!delete_bytes(int16_t(-own_store.last_chars))) return 0;
  }
  own_store.last_chars = 0;
  own_store.last_lines = -1;
  return 1;
}

}  // namespace buffer
