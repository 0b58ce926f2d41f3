// The message line on the bottom row: messages, errors and, in tty mode, the
// marked teletype form of a message.
#include "editor/screen/message.h"

#include "config/record/record.h"
#include "editor/screen/echo.h"
#include "editor/screen/output.h"
#include "platform/platform.h"

namespace screen {

namespace {

// Writes messages on the bottom row through echo_char, so control characters show in visible form.
// An error is reported first, then passes through show_message between the highlight strings.
// show_message saves the cursor, draw column and flags, forces output on and restores them after
// put_message_line.
int forced = 0;

}  // namespace

int message_forced() { return forced; }

void reset_message_state() { forced = 0; }

void put_message_line(const char* text, int tty_marks) {
  goto_xy(1, config::cfg_screen_lines);
  erase_eol();
  int was_tty = tty_mode;
  if (tty_mode && tty_marks == 1) {
    // Lifted only after the cursor move and erase, so that just the marked text gets past
    // raw_putc's tty check.
    tty_mode = 0;
    write_string(">");
  }
  for (const char* p = text; *p; ++p) echo_char(uint8_t(*p));
  if (was_tty) write_line("<");
  tty_mode = was_tty;
}

void show_message(const char* text) {
  message_shown = 1;
  message_in_view = 1;
  int16_t col = config::screen_col, row = config::screen_row;
  int16_t saved_draw_col = draw_col;
  int saved_updates = screen_updates;
  int saved_forced = forced;
  discard_tty_line();
  screen_updates = 1;
  forced = 1;
  put_message_line(text, 1);
  // Done while output is still forced, or a command file would hold the cursor bytes back.
  goto_xy(col, row);
  forced = saved_forced;
  draw_col = saved_draw_col;
  screen_updates = saved_updates;
}

void show_error_unreported(const char* text) {
  send_ctl(config::cfg_error_on);
  show_message(text);
  send_ctl(config::cfg_error_off);
}

void show_error(const char* text) {
  platform::report_line(text);
  show_error_unreported(text);
}

}  // namespace screen
