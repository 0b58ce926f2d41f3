// Reading the builder's replies key by key.
#include "config/builder/reply.h"

#include "config/builder/output.h"
#include "config/record/console.h"
#include "platform/platform.h"

namespace builder {

namespace {

constexpr uint8_t backspace = 8;
constexpr uint8_t control_c = 3;
constexpr uint8_t carriage_return = 13;
constexpr uint8_t line_feed = 10;

// 1 when the last byte from a pipe was a carriage return.
int after_cr = 0;

// A control key takes two columns: 4 is shown as ^D, since 4 + 64 is the code of 'D'. The
// backspace handling in read_key_line relies on this width.
void echo_key(uint8_t key) {
  if (key < 32) {
    platform::console_putc('^');
    platform::console_putc(static_cast<uint8_t>(key + 64));
  } else {
    platform::console_putc(key);
  }
}

void rub_out_column() { config::print_text("\b \b"); }

// The CONTROL-C question.  Returns only when the user stays.
void confirm_exit(const char* buf, int n) {
  config::print_line("^C");
  config::print_text("Exit to operating system - are you sure? (y/n) ");
  // Reads a single key with no RETURN. A second CONTROL-C here is just another key that is not y,
  // so the user stays.
  const uint8_t answer = read_console_key();
  if (answer == 'y' || answer == 'Y') {
    config::print_line("y");
    // Must come before output_file_fate, which reports what is left under the name once the
    // temporary file is gone.
    abandon_output_file();
    config::print_text("Stopped: ");
    config::print_text(output_file_fate());
    config::print_line(".");
    platform::exit_program(0);
  }
  config::print_line("n");
  config::print_text("Re-enter? ");
  // Shows the partial reply again; buf and n are unchanged, so read_key_line carries on at the
  // same position.
  for (int i = 0; i < n; ++i) echo_key(static_cast<uint8_t>(buf[i]));
}

}  // namespace

uint8_t read_console_key() {
  for (;;) {
    uint8_t key = platform::read_key();
    if (platform::keyboard_is_terminal()) return key;
    // Uses after_cr as the previous key left it, before the next line updates it. For 13, 10, 10
    // the first line feed is skipped and the second returns as RETURN, an empty line.
    const int skip = key == line_feed && after_cr;
    after_cr = key == carriage_return;
    if (skip) continue;
    return key == line_feed ? carriage_return : key;
  }
}

int read_key_line(char* buf, int max) {
  int n = 0;
  buf[0] = '\0';
  for (;;) {
    // Tested before a key is read, so with max 10 the tenth character ends the reply, and a RETURN
    // sent after it goes to the next reply. It also keeps the closing NUL within buf.
    if (n >= max) {
      config::print_line("");
      return n;
    }
    const uint8_t key = read_console_key();
    if (key == backspace) {
      if (n > 0) {
        const uint8_t removed = static_cast<uint8_t>(buf[--n]);
        buf[n] = '\0';
        rub_out_column();
        if (removed < 32) rub_out_column();
      }
    } else if (key == control_c) {
      confirm_exit(buf, n);
    } else if (key == carriage_return) {
      config::print_line("");
      return n;
    } else {
      buf[n++] = static_cast<char>(key);
      buf[n] = '\0';
      echo_key(key);
    }
  }
}

// "A" and "65" both give 65. Only a digit starts a number, so "-5" gives 45, the code of '-'.
long parse_key_value(const char* reply) {
  const uint8_t first = static_cast<uint8_t>(reply[0]);
  if (first >= '0' && first <= '9') return decimal_value(reply);
  return first;
}

long decimal_value(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  int negative = 0;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long value = 0;
  // Replies are short; the bound only keeps a long text from overflowing.
  for (; *p >= '0' && *p <= '9'; ++p)
    if (value < 100000000000000L) value = value * 10 + (*p - '0');
  return negative ? -value : value;
}

uint8_t read_key_reply() {
  char reply[reply_size];
  read_key_line(reply, 10);
  // Keeps the low 8 bits: "300" becomes 44, and "256" becomes 0, the same as an empty reply.
  return static_cast<uint8_t>(parse_key_value(reply) & 0xFF);
}

long read_number() {
  char buf[reply_size];
  read_key_line(buf, 11);
  return decimal_value(buf);
}

char read_yes_no() {
  char buf[reply_size];
  read_key_line(buf, 10);
  char first = buf[0];
  if (first >= 'A' && first <= 'Z') first = static_cast<char>(first - 'A' + 'a');
  return first;
}

int definitions_ok(const char* what) {
  config::clear_console();
  config::print_text(what);
  config::print_line(" have been defined. You can start over if you made any mistakes.");
  config::print_line("");
  config::print_text("Are they ok? (y/n) ");
  return read_yes_no() != 'n';
}

void reset_reply_state() { after_cr = 0; }

}  // namespace builder
