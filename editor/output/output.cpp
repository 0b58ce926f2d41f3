// The output primitives, cursor addressing, erasing and scrolling with the
// configured control strings, and the terminal's start and end.
#include "editor/output/output.h"

#include <cstring>

#include "config/record/record.h"
#include "editor/output/message.h"
#include "editor/output/own_state.h"
#include "editor/output/pc_driver.h"
#include "platform/platform.h"
#include "editor/text/text.h"

namespace screen {

void discard_tty_line() { own_output.tty_line_pos = tty_line_used_up; }

void raw_putc(uint8_t ch) {
  if (own_output.tty_mode) return;
  pc_screen_put(ch);
  if (own_output.print_echo == 1) platform::printer_putc(ch);
}

void screen_putc(uint8_t ch) {
  if (own_output.screen_updates != 1) return;
  if (own_output.cmdfile_active && !message_forced()) return;
  raw_putc(ch);
}

void send_ctl(const uint8_t* str, size_t max_len) {
  for (size_t i = 0; i < max_len && str[i] != 0; ++i) screen_putc(str[i]);
}

void send_ctl(const char* str) {
  send_ctl(reinterpret_cast<const uint8_t*>(str), std::strlen(str));
}

void report_next_line() {
  own_output.reporting = true;
  own_output.report_length = 0;
}

void write_chars(const uint8_t* buf, int n) {
  const int utf8 = text::utf8();
  for (int i = 0; i < n && !utf8; ++i) raw_putc(buf[i]);
  for (int i = 0; i < n && utf8;) {
    // A character of UTF-8 text goes to the screen whole, as one.
    int columns = 1;
    int length = buf[i] < 0x80 ? 1 : text::long_char(buf + i, size_t(n - i), columns);
    if (length > 1 && !own_output.tty_mode) {
      pc_screen_put_utf8(buf + i, length, columns);
      for (int k = 0; own_output.print_echo == 1 && k < length; ++k) platform::printer_putc(buf[i + k]);
    } else {
      for (int k = 0; k < length; ++k) raw_putc(buf[i + k]);
    }
    i += length;
  }
  for (int i = 0; own_output.reporting && i < n && own_output.report_length + 1 < sizeof own_output.report_text; ++i)
    own_output.report_text[own_output.report_length++] = char(buf[i]);
}

void write_string(const char* s) {
  write_chars(reinterpret_cast<const uint8_t*>(s), int(std::strlen(s)));
}

void write_line(const char* s) {
  write_string(s);
  if (own_output.reporting) {
    own_output.reporting = false;
    own_output.report_text[own_output.report_length] = 0;
    platform::report_line(own_output.report_text);
  }
  raw_putc('\r');
  raw_putc('\n');
}

void int_to_decimal(int16_t n, char* buf) {
  int value = n;  // wide enough for -32768
  int at = 0;
  if (value < 0) {
    buf[at++] = '-';
    value = -value;
  }
  char digits[6];
  int count = 0;
  do {
    digits[count++] = char('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) buf[at++] = digits[--count];
  buf[at] = 0;
}

void write_number(int16_t n) {
  char text[8];
  int_to_decimal(n, text);
  write_string(text);
}

namespace {

void send_coordinate(int16_t value) {
  if (config::cfg_addr_decimal != 0) {
    char digits[8];
    int_to_decimal(value, digits);
    send_ctl(digits);
  } else {
    screen_putc(uint8_t(value));
  }
}

}  // namespace

void goto_xy(int16_t col, int16_t row) {
  config::screen_col = col;
  config::screen_row = row;
  int16_t col_value = min_int(int16_t(col + config::cfg_addr_col_offset),
                              int16_t(config::cfg_addr_col_offset + config::cfg_screen_cols));
  int16_t row_value = int16_t(row + config::cfg_addr_row_offset);
  int row_first = config::cfg_addr_order == 'l';
  send_ctl(config::cfg_addr_lead);
  send_coordinate(row_first ? row_value : col_value);
  send_ctl(config::cfg_addr_mid);
  send_coordinate(row_first ? col_value : row_value);
  send_ctl(config::cfg_addr_tail);
}

void erase_eol() { send_ctl(config::cfg_erase_eol); }

void erase_eos() {
  if (config::cfg_erase_eos[0] != 0) {
    send_ctl(config::cfg_erase_eos);
    return;
  }
  int16_t col = config::screen_col, row = config::screen_row;
  erase_eol();
  for (int16_t r = int16_t(row + 1); r <= config::cfg_screen_lines; ++r) {
    goto_xy(1, r);
    erase_eol();
  }
  goto_xy(col, row);
}

void clear_screen() {
  goto_xy(1, 1);
  erase_eos();
}

void clear_whole_screen() {
  screen_updates_as updates(true);
  const bool saved_cmdfile = own_output.cmdfile_active;
  own_output.cmdfile_active = false;
  clear_screen();
  own_output.cmdfile_active = saved_cmdfile;
}

namespace {

// In a virtual window the rows below it hold no text: wipe the n lines that
// an insert or a reverse scroll pushed out of the window.
void wipe_rows_below_window(int16_t n) {
  int16_t last = min_int(int16_t(config::cfg_window_lines + n), config::cfg_screen_lines);
  for (int16_t row = int16_t(config::cfg_window_lines + 1); row <= last; ++row) {
    goto_xy(1, row);
    erase_eol();
  }
}

}  // namespace

void insert_line() {
  int16_t col = config::screen_col, row = config::screen_row;
  send_ctl(config::cfg_insert_line);
  if (config::cfg_window_lines != config::cfg_screen_lines) {
    wipe_rows_below_window(1);
    goto_xy(col, row);
  }
}

void scroll_down(int16_t n) {
  if (config::cfg_reverse_scroll[0] == 0) return;
  goto_xy(1, 1);
  if (n >= config::cfg_window_lines) {
    erase_eos();
    return;
  }
  for (int16_t i = 0; i < n; ++i) send_ctl(config::cfg_reverse_scroll);
  if (config::cfg_window_lines != config::cfg_screen_lines) {
    // Each scroll pushes one more line below the window, not only the first.
    wipe_rows_below_window(n);
    goto_xy(1, 1);
  }
}

void scroll_up(int16_t n) {
  if (n >= config::cfg_window_lines) {
    clear_screen();
    return;
  }
  goto_xy(1, config::cfg_screen_lines);
  for (int16_t i = 0; i < n; ++i) send_ctl(config::cfg_scroll_forward);
  goto_xy(1, int16_t(config::cfg_window_lines - n + 1));
}

void term_init() {
  // The built-in PC terminal needs no preparation beyond its init string:
  // the driver sets itself up from the BIOS on the first byte.
  send_ctl(config::cfg_term_init);
  clear_screen();
}

void term_reset() {
  // No closing step follows for the PC terminal; the platform shows the last
  // screen and gives the user's terminal back when the process ends.
  send_ctl(config::cfg_term_reset);
}

void enter_command_mode() {
  own_output.insert_mode = false;
  send_ctl(config::cfg_insert_mode_off);
}

void enter_insert_mode() {
  own_output.insert_mode = true;
  send_ctl(config::cfg_insert_mode_on);
  if (config::cur_line_row == config::cfg_screen_lines) return;
  int16_t col = config::screen_col, row = config::screen_row;
  put_message_line("### Insert Mode ###", tty_form::hidden);
  goto_xy(col, row);
}

}  // namespace screen
