// DOS function 02h: characters to the console.  A program that shows the
// emulated screen gets them on that screen at its cursor, as DOS wrote them on
// the PC's; the companion programs write plain lines to standard output.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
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
  // The line often holds a file name, which may hold any byte.
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, shown_safely(line.c_str()).c_str());
}

namespace {

// The locale's character set is UTF-8, as the environment names it (the
// programs do not all set their locale).
int utf8_locale() {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == 0) continue;
    std::string v = value;
    for (char& ch : v) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
  }
  return 0;
}

// The length of the UTF-8 character at `s` (2 to 4 bytes, no overlong form,
// no surrogate), 0 when none begins there.
size_t utf8_length(const unsigned char* s) {
  unsigned char b = s[0];
  size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  for (size_t i = 1; i < n; ++i)
    if ((s[i] & 0xC0) != 0x80) return 0;
  if (n == 3 && ((b == 0xE0 && s[1] < 0xA0) || (b == 0xED && s[1] >= 0xA0))) return 0;
  if (n == 4 && ((b == 0xF0 && s[1] < 0x90) || (b == 0xF4 && s[1] >= 0x90))) return 0;
  return n;
}

void append_hex(std::string& out, unsigned char b) {
  static const char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[b >> 4];
  out += digits[b & 15];
}

}  // namespace

std::string shown_safely(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  const int utf8 = utf8_locale();
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  while (*s != 0) {
    unsigned char b = *s;
    if (b < 0x20 || b == 0x7F) {
      out += '^';
      out += char(b == 0x7F ? '?' : b + 0x40);
      ++s;
    } else if (b < 0x80) {
      out += char(b);
      ++s;
    } else if (!utf8) {
      // Read as one byte a character, 0x80-0x9F are the C1 controls.
      if (b <= 0x9F)
        append_hex(out, b);
      else
        out += char(b);
      ++s;
    } else if (size_t n = utf8_length(s)) {
      // U+0080 to U+009F are the C1 controls written in UTF-8.
      if (n == 2 && b == 0xC2 && s[1] <= 0x9F)
        append_hex(out, s[1]);
      else
        out.append(reinterpret_cast<const char*>(s), n);
      s += n;
    } else {
      // A byte of no character is shown as the byte it is.
      append_hex(out, b);
      ++s;
    }
  }
  return out;
}

int output_is_terminal() { return isatty(STDOUT_FILENO); }

}  // namespace platform
