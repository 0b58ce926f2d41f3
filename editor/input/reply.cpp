// Reply lines: prompts read straight from the keyboard with backspace, Enter,
// a length limit and the ^C question.  Everything is written through
// raw_putc, so a reply shows while screen updates are off or a command file
// runs.
#include "editor/input/reply.h"

#include "editor/input/command_log.h"
#include "editor/output/keys.h"
#include "editor/input/own_state.h"
#include "editor/output/output.h"
#include "editor/text/text.h"
#include "platform/platform.h"

namespace input {

namespace {

uint8_t reply_key() {
  if (own_input.reply_held_key >= 0) {
    uint8_t k = uint8_t(own_input.reply_held_key);
    own_input.reply_held_key = -1;
    return k;
  }
  return platform::read_reply_key();
}

// The rest of the paste that the key just read came from goes, with the
// bell: a paste never answers a question and never reaches past the reply
// it was pasted into.
void drop_rest_of_paste() {
  platform::bell();
  for (;;) {
    int k = platform::read_reply_key_or_paste_end();
    if (k == platform::paste_end) return;
    if (!platform::key_pasted()) {
      own_input.reply_held_key = k;
      return;
    }
  }
}

// A key typed at a one-key question; pastes are dropped.
uint8_t typed_answer() {
  for (;;) {
    uint8_t k = reply_key();
    if (!platform::key_pasted()) return k;
    drop_rest_of_paste();
  }
}

void rub_out(int columns) {
  for (int i = 0; i < columns; ++i) {
    screen::raw_putc(backspace);
    screen::raw_putc(' ');
    screen::raw_putc(backspace);
  }
}

// The ^C question.  "y" abandons the edit at once: the buffer is not
// written and the starting file stays as it was; only the command log is
// closed, so that the keys that led here are not lost with it.
void ask_exit(char* buf, int n) {
  screen::write_line("^C");
  screen::write_string("Exit to operating system - are you sure? (y/n) ");
  // A pasted "y" is no answer: only a typed one ends the edit.
  uint8_t answer = typed_answer();
  if (answer == 'y' || answer == 'Y') {
    screen::write_line("y");
    (void)close_log();  // says so itself if the log is incomplete
    screen::term_reset();
    platform::exit_program(0);
  }
  screen::write_line("n");
  buf[n] = 0;
  screen::write_string("Re-enter? ");
  screen::write_string(buf);
}

// The bytes of the character of UTF-8 text that ends the reply's n bytes (1
// when it ends in a byte of its own), its columns in columns.
int last_char(const char* buf, int n, int& columns) {
  columns = 1;
  if (!text::utf8() || n == 0 || uint8_t(buf[n - 1]) < 0x80) return 1;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(buf);
  const int start = int(text::char_before(bytes, 0, size_t(n)));
  return text::long_char(bytes + start, size_t(n - start), columns) == n - start ? n - start : 1;
}

// The byte just stored ends a character of UTF-8 text: it is shown whole in
// place of the glyphs its first bytes were shown as.
void show_joined(const char* buf, int n, int length, int columns) {
  for (int i = 1; i < length; ++i) screen::raw_putc(backspace);
  screen::write_chars(reinterpret_cast<const uint8_t*>(buf + n - length), length);
  for (int i = columns; i < length - 1; ++i) screen::raw_putc(' ');
  for (int i = columns; i < length - 1; ++i) screen::raw_putc(backspace);
}

}  // namespace

void show_char(uint8_t ch) {
  if (ch < 32) {
    screen::raw_putc('^');
    screen::raw_putc(uint8_t(ch + 64));
  } else {
    screen::raw_putc(ch);
  }
}

void get_line(char* buf, int max) {
  screen::tty_mode_as shown(0);
  int n = 0;
  buf[0] = 0;
  while (max > 0) {
    uint8_t k = reply_key();
    const int pasted = platform::key_pasted();
    // A paste is text for the reply: its line ends do not end it, and
    // neither does its filling the line; it answers no one-key question.
    // What does not fit is dropped.
    if (pasted && (max == 1 || n == max)) {
      drop_rest_of_paste();
      continue;
    }
    if (pasted && k == cr) continue;
    if (k == backspace) {
      int columns = 1;
      const int length = n > 0 ? last_char(buf, n, columns) : 0;
      if (length > 1) {
        // A character of UTF-8 text goes whole, as it was shown.
        n -= length;
        rub_out(columns);
        buf[n] = 0;
      } else if (n > 0) {
        --n;
        rub_out(uint8_t(buf[n]) < 32 ? 2 : 1);
        buf[n] = 0;
      }
    } else if (k == ctrl_c && screen::output.insert_mode == 0) {
      ask_exit(buf, n);
    } else if (k == cr) {
      screen::write_line("");
      buf[n] = 0;
      return;
    } else if (n == max) {
      // A line that a paste filled takes no more: Enter ends it, Backspace
      // rubs out.
      platform::bell();
    } else {
      buf[n++] = char(k);
      buf[n] = 0;
      int columns = 1;
      const int length = last_char(buf, n, columns);
      if (length > 1)
        show_joined(buf, n, length, columns);
      else
        show_char(k);
      // A typed line ends by itself at max characters.
      if (n == max && !pasted) break;
    }
  }
  shown.end();
  screen::write_line("");
}

void prompt_reply(const char* prompt, char* buf, int max) {
  screen::tty_mode_as shown(0);
  screen::write_string(prompt);
  get_line(buf, max);
}

void reset_reply_state() { own_input.reply_held_key = -1; }

void get_reply_upper(char* buf, int max) {
  get_line(buf, max);
  screen::string_to_upper(buf);
}

}  // namespace input
