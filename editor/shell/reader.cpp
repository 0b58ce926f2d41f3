// The command reader: count, repeat-loop definition, the command-file
// prefix and the key-to-command mapping; and the character sources below it
// (the running repeat loop, else the command stream).
#include "editor/shell/reader.h"

#include "config/record/record.h"
#include "editor/input/command_file.h"
#include "editor/input/keyboard.h"
#include "editor/output/keys.h"
#include "editor/input/paste.h"
#include "editor/input/repeat.h"
#include "editor/output/echo.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/shell/own_state.h"
#include "platform/platform.h"

namespace shell {

using namespace input;
using screen::echo_char;
using screen::rub_out_echo;

namespace {

// A definition stops at its 100th character after the "<".
constexpr int16_t definition_limit = 100;

constexpr int synonym_entries = 20;
constexpr int recent_ring = 16;

int is_digit(uint8_t ch) { return ch >= '0' && ch <= '9'; }

// Character of the running buffer b at pos.  Positions beyond the buffer's
// bytes read as the iteration's end, so no run can leave the buffer.
uint8_t rpt_char_at(int16_t b, int16_t pos) {
  if (pos < 0 || pos >= rpt_size) return '>';
  return input_view.repeat.rpt_text[b][pos];
}

void remember_recent(uint8_t ch) {
  // The index lives in the configuration record, which a patched executable
  // may have filled with anything: keep it inside the ring.
  unsigned at = uint16_t(int16_t(config::recent_cmd_index)) % recent_ring;
  config::recent_cmds[at] = ch;
  config::recent_cmd_index = int16_t((at + 1) % recent_ring);
}

// A count's digits after its first character: inside a running loop straight
// from the body (so a ">" right after a count becomes the key), otherwise
// from the command stream.
uint8_t next_count_char() {
  if (rpt_running()) {
    int16_t b = input_view.repeat.rpt_current;
    int16_t pos = input_view.repeat.rpt_pos[b];
    uint8_t ch = rpt_char_at(b, pos);
    set_repeat_pos(b, int16_t(pos + 1));
    return ch;
  }
  uint8_t ch;
  next_command_char(&ch);
  return ch;
}

// A count that starts with ch (a digit or "-"); ch is left on the key that
// follows it.  A minus sign alone or with 0 gives -1; the 16 bits wrap.
int16_t read_count(uint8_t& ch) {
  own_shell.count_defaulted = false;
  int negative = ch == '-';
  int16_t n = negative ? 0 : int16_t(ch - '0');
  ch = next_count_char();
  while (is_digit(ch)) {
    n = int16_t(n * 10 + (ch - '0'));
    ch = next_count_char();
  }
  return negative ? screen::min_int(int16_t(-n), -1) : n;
}

// Backs over the last stored character of a definition being typed.
void erase_in_definition(int16_t b) {
  const int16_t pos = input_view.repeat.rpt_pos[b];
  if (pos <= 0) {
    screen::screen_putc(bell);
    return;
  }
  set_repeat_pos(b, int16_t(pos - 1));
  uint8_t d = input_view.repeat.rpt_text[b][pos - 1];
  if (d == cr) {
    echo_char(cr);
    set_repeat_newline(true);
  } else if (!input_view.repeat.rpt_newline) {
    rub_out_echo(d);
  } else {
    // Above a line break the screen cannot be erased backwards: show what
    // went instead.
    echo_char(d);
    screen::screen_putc('\\');
  }
}

// "repeat[1]: 3<" on the message line; the body is echoed behind it.
void show_definition_prompt(int16_t b, int16_t count) {
  screen::put_message_line("repeat[", screen::tty_form::hidden);
  screen::write_number(int16_t(b + 1));
  screen::write_string("]: ");
  screen::write_number(count);
  screen::screen_putc('<');
}

// 1 when the characters stored in buffer b end in ">" ESC ESC.
int definition_complete(int16_t b) {
  const uint8_t* text = input_view.repeat.rpt_text[b];
  int16_t pos = input_view.repeat.rpt_pos[b];
  return pos >= 3 && text[pos - 1] == esc && text[pos - 2] == esc && text[pos - 3] == '>';
}

// The 100th character: the loop does not run; what was typed stays
// readable with ^E.
void refuse_long_definition(int16_t b) {
  screen::redraw_window();
  screen::show_error("100 chars only");
  close_repeat_body(b, input_view.repeat.rpt_pos[b]);
  set_repeat_count(b, 0);
  screen::set_insert_mode(false);
}

// Ends the body before its ESC ESC and sets the screen for the run.
void complete_definition(int16_t b) {
  screen::set_insert_mode(false);
  const repeat_state& rpt = input_view.repeat;
  if (rpt.rpt_count[b] > 1 || (rpt.rpt_newline && rpt.rpt_count[b] > 0)) {
    screen::set_screen_updates(false);  // one redraw when the loop ends
  } else {
    // Nothing will run to end a stored-only body: erased line breaks
    // have scrolled the window, so it is drawn again now.
    if (rpt.rpt_newline) screen::redraw_window();
    screen::restore_bottom_line();
    screen::place_cursor();
  }
  // The body ends at the ">" before the ESC ESC.
  close_repeat_body(b, int16_t(rpt.rpt_pos[b] - 3));
}

// Reads a loop body into the current buffer up to ">" ESC ESC and sets it
// running |count| times.
void define_loop(int16_t count) {
  int16_t b = input_view.repeat.rpt_current;
  own_shell.count_defaulted = true;
  set_repeat_count(b, count < 0 ? int16_t(-count) : count);
  // Tty-mode lines then end in carriage returns and ^C stays a character.
  screen::set_insert_mode(true);
  show_definition_prompt(b, count);
  set_repeat_pos(b, 0);
  set_repeat_newline(false);

  for (;;) {
    uint8_t ch;
    {
      // A paste would be run as the loop's commands: it is not taken.
      const paste_use_guard refused(paste_way::refused);
      read_cmd_char(&ch);
    }
    if (ch == config::cfg_erase_char) {
      erase_in_definition(b);
      continue;
    }
    echo_char(ch);
    const int16_t pos = input_view.repeat.rpt_pos[b];
    set_repeat_char(b, pos, ch);
    set_repeat_pos(b, int16_t(pos + 1));
    if (pos + 1 >= definition_limit) {
      refuse_long_definition(b);
      return;
    }
    if (ch == esc && definition_complete(b)) {
      complete_definition(b);
      return;
    }
  }
}

}  // namespace

void next_command_char(uint8_t* ch) {
  while (rpt_running()) {
    if (platform::interrupt_typed()) {
      // ^C stops a loop that runs away, as a failed command stops it.
      stop_repeat();
      screen::set_screen_updates(true);
      screen::redraw_window();
      screen::show_error("<> not complete ");
      break;
    }
    int16_t b = input_view.repeat.rpt_current;
    const int16_t pos = input_view.repeat.rpt_pos[b];
    uint8_t c = rpt_char_at(b, pos);
    if (c != '>') {
      set_repeat_pos(b, int16_t(pos + 1));
      *ch = c;
      return;
    }
    // End of an iteration; the last one brings the screen up to date.
    end_repeat_iteration(b);
    if (input_view.repeat.rpt_count[b] == 0 && !screen::output.screen_updates) {
      screen::set_screen_updates(true);
      screen::redraw_window();
    }
  }
  read_cmd_char(ch);
  remember_recent(*ch);
}

int16_t key_to_command(uint8_t key) {
  uint8_t k = screen::to_lower(key);
  for (int i = 0; i < synonym_entries && config::cfg_syn_keys[i] != 0; ++i) {
    if (k == config::cfg_syn_keys[i]) k = config::cfg_syn_cmds[i];
  }
  // A 0 in the key table gives its command no key, so a 0 byte (the end of a
  // command file) never matches.
  if (k == 0) return no_command;
  for (int code = 1; code <= command_count; ++code) {
    if (config::cfg_key_table[code] == k) return int16_t(code);
  }
  return no_command;
}

uint8_t key_of_command(int16_t code) {
  if (code < 1 || code > command_count) return 0;
  uint8_t own = config::cfg_key_table[code];
  if (own != 0 && key_to_command(own) == code) return own;
  for (int k = 1; k < 256; ++k)
    if (key_to_command(uint8_t(k)) == code) return uint8_t(k);
  return 0;
}

int read_command(command_code* cmd, int16_t* count, uint8_t* key, int last_ok) {
  own_shell.count_defaulted = true;
  if (last_ok == 0) {
    if (rpt_running()) {
      screen::redraw_window();
      screen::show_error("<> not complete ");
    }
    stop_repeat();
  }
  for (;;) {
    int16_t n = 1;
    uint8_t ch;
    {
      // A paste arriving instead of a command is inserted at the cursor.
      const paste_use_guard as_command(paste_way::as_command);
      next_command_char(&ch);
    }
    if (rpt_running() && ch == '<') {
      stop_repeat();
      screen::set_screen_updates(true);
      screen::redraw_window();
      screen::show_error("?No nesting ");
      continue;
    }
    if (is_digit(ch) || ch == '-') n = read_count(ch);
    uint8_t folded = screen::to_lower(ch);
    if (folded == '<') {
      define_loop(n);
      continue;
    }
    if (folded == '@') {
      open_command_file();
      continue;
    }
    *cmd = key_to_command(folded);
    *count = n;
    *key = ch;
    return own_shell.count_defaulted;
  }
}

}  // namespace shell
