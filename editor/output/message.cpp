// The message line on the bottom row: messages, errors and, in tty mode, the
// marked teletype form of a message.
#include "editor/output/message.h"

#include <cstring>

#include "config/record/record.h"
#include "editor/output/echo.h"
#include "editor/output/output.h"
#include "editor/output/own_state.h"
#include "editor/text/text.h"
#include "platform/platform.h"

namespace screen {

int message_forced() { return own_output.message_forced; }

void put_message_line(const char* text, tty_form form) {
  goto_xy(1, config::cfg_screen_lines);
  erase_eol();
  const int16_t was_tty = own_output.tty_mode;
  const bool marked = was_tty && form == tty_form::marked;
  tty_mode_as shown(marked ? 0 : was_tty);
  if (marked) write_string(">");
  for (const char* p = text; *p;) {
    // A character of UTF-8 text (in a file's name) shows as one, as it does
    // in the window; every other byte as its echo.
    const uint8_t* at = reinterpret_cast<const uint8_t*>(p);
    int columns = 1;
    int length = text::utf8() && at[0] >= 0x80 ? text::long_char(at, strnlen(p, 4), columns) : 1;
    if (length > 1)
      write_chars(at, length);
    else
      echo_char(at[0]);
    p += length;
  }
  if (was_tty) write_line("<");
}

void show_message(const char* text) {
  own_output.message_shown = true;
  own_output.message_in_view = true;
  int16_t col = config::screen_col, row = config::screen_row;
  const bool saved_forced = own_output.message_forced;
  discard_tty_line();
  screen_updates_as updates(true);
  own_output.message_forced = true;
  put_message_line(text, tty_form::marked);
  goto_xy(col, row);
  own_output.message_forced = saved_forced;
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
