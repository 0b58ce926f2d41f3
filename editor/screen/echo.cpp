// Echoes of typed characters, through screen_putc (so they follow the screen
// updates and the command-file silence like any other output).
#include "editor/screen/echo.h"

#include "editor/input/keys.h"
#include "editor/screen/output.h"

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

}  // namespace screen
