// DOS function 02h: characters to the console.  A program that shows the
// emulated screen gets them on that screen at its cursor, as DOS wrote them on
// the PC's; the companion programs write plain lines to standard output.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

int screen_in_use = 0;

namespace {

// The BIOS teletype: CR, LF, backspace and the bell act, other bytes are
// written with the attribute already in the cell and the cursor moves on,
// wrapping to the next row and scrolling the screen at its foot.
void teletype(uint8_t ch) {
  uint8_t row, col;
  screen_cursor(row, col);
  if (ch == 7) {
    bell();
    return;
  }
  if (ch == '\r') {
    col = 0;
  } else if (ch == '\b') {
    if (col > 0) --col;
  } else if (ch == '\n') {
    ++row;
  } else {
    if (col >= screen_columns) {
      col = 0;
      ++row;
    }
    if (row >= screen_rows) {
      bios_scroll_up(1, 0x07, 0, 0, screen_rows - 1, screen_columns - 1);
      row = screen_rows - 1;
    }
    bios_set_cursor(0, row, col);
    bios_write_char_attr(0, ch, screen_attr(row, col), 1);
    ++col;
  }
  if (row >= screen_rows) {
    bios_scroll_up(1, 0x07, 0, 0, screen_rows - 1, screen_columns - 1);
    row = screen_rows - 1;
  }
  bios_set_cursor(0, row, col);
}

}  // namespace

void console_putc(uint8_t ch) {
  if (screen_in_use) teletype(ch);
  // Drawn through ncurses, the screen shows it; otherwise standard output
  // gets the byte too.  The keyboard's raw mode keeps output processing, so a
  // line feed still returns to column 1 on a terminal.
  if (!display_active()) std::putc(ch, stdout);
}

void console_write(const char* text) {
  if (text == nullptr) return;
  while (*text != '\0') console_putc(static_cast<uint8_t>(*text++));
}

void bell() { display_bell(); }

void report_line(const char* text) {
  // Only the editor, once started, has a screen that could hide it.
  if (!screen_in_use || display_active() || text == nullptr) return;
  std::string line = text;
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\n')) line.pop_back();
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

int output_is_terminal() { return isatty(STDOUT_FILENO); }

}  // namespace platform
