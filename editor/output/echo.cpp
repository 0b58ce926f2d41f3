// Echoes of typed characters, through screen_putc (so they follow the screen
// updates and the command-file silence like any other output).
#include "editor/output/echo.h"

#include "editor/output/keys.h"
#include "editor/output/message.h"
#include "editor/output/output.h"
#include "editor/output/own_state.h"

namespace screen {

void echo_char(uint8_t ch) {
  if (ch >= 32) {
    screen_putc(ch);
  } else if (ch == input::cr) {
    screen_putc(input::cr);
    screen_putc(input::lf);
  } else if (ch == input::esc) {
    screen_putc('$');
  } else {
    screen_putc('^');
    screen_putc(uint8_t(ch + 64));
  }
}

void rub_out_echo(uint8_t ch) {
  int columns = (ch < 32 && ch != input::esc) ? 2 : 1;
  for (int i = 0; i < columns; ++i) {
    screen_putc(input::backspace);
    screen_putc(' ');
    screen_putc(input::backspace);
  }
}

void echo_joined(const uint8_t* start, int length, int columns) {
  for (int i = 1; i < length; ++i) screen_putc(input::backspace);
  if (own_output.screen_updates && (!own_output.cmdfile_active || message_forced())) write_chars(start, length);
  // Its first bytes took a column each; a character narrower than them
  // leaves the rest blank.
  for (int i = columns; i < length - 1; ++i) screen_putc(' ');
  for (int i = columns; i < length - 1; ++i) screen_putc(input::backspace);
}

void rub_out_columns(int columns) {
  for (int i = 0; i < columns; ++i) {
    screen_putc(input::backspace);
    screen_putc(' ');
    screen_putc(input::backspace);
  }
}

}  // namespace screen
