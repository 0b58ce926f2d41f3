// Keyboard input for the command stream: raw keys or the typed tty line,
// function-key translation, and the command file in their place while one
// runs.  Every character delivered goes to the command log.
#include "editor/input/keyboard.h"

#include "config/record/record.h"
#include "editor/input/command_file.h"
#include "editor/input/command_log.h"
#include "editor/output/keys.h"
#include "editor/input/own_state.h"
#include "editor/input/paste.h"
#include "editor/input/reply.h"
#include "editor/output/output.h"
#include "platform/platform.h"

namespace input {


constexpr int tty_line_max = 80;
constexpr int fkey_entries = 50;

namespace {

uint8_t read_one_key() {
  if (!screen::output.tty_mode) return next_key();
  own_input.paste.char_pasted = false;  // a paste in tty mode lands on the typed line
  return tty_get_char();
}

}  // namespace

uint8_t tty_get_char() {
  for (;;) {
    screen::tty_mode_as shown(0);  // the prompt and the echo must show
    if (screen::output.tty_line_pos < 0 || screen::output.tty_line_pos > tty_line_max) {
      screen::write_string(screen::output.insert_mode ? "+" : "neb>");
      get_line(reinterpret_cast<char*>(screen::tty_line_to_fill()), tty_line_max);
      screen::set_tty_line_pos(0);
    }
    shown.end();
    uint8_t ch = screen::output.tty_line[screen::output.tty_line_pos];
    if (ch == 0) {
      screen::discard_tty_line();
      // In insert mode the end of the typed line is a line break; in command
      // mode it only asks for the next line.
      if (screen::output.insert_mode) return cr;
      continue;
    }
    screen::set_tty_line_pos(int16_t(screen::output.tty_line_pos + 1));
    return ch;
  }
}

uint8_t get_key() {
  for (;;) {
    uint8_t k = read_one_key();
    if (k != config::cfg_fkey_escape || own_input.paste.char_pasted) return k;
    uint8_t second = read_one_key();
    for (int i = 0; i < fkey_entries && config::cfg_fkey_codes[i] != 0; ++i) {
      if (config::cfg_fkey_codes[i] == second) return config::cfg_fkey_values[i];
    }
    // An unknown function key: both bytes are dropped.
  }
}

void read_cmd_char(uint8_t* ch) {
  if (screen::output.cmdfile_active) {
    cmdfile_char(ch);
    own_input.paste.char_pasted = false;
  } else {
    do {
      *ch = get_key();
    } while (*ch == 0);
  }
  log_char(*ch);
  log_paste_tail();
}

void reset_keyboard_state() {
  reset_paste_state();
  reset_reply_state();
  screen::forget_tty_line();
}

}  // namespace input
