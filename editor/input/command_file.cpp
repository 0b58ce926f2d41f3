// Command files: keys read from a file in the form the command log writes,
// with "@" escapes for control characters and line breaks ignored.
#include "editor/input/command_file.h"

#include "config/record/record.h"
#include "editor/output/keys.h"
#include "editor/input/own_state.h"
#include "editor/input/reply.h"
#include "editor/output/output.h"

namespace input {


namespace {

void redraw() {
  if (own_input.hooks.cmdfile_redraw != nullptr) own_input.hooks.cmdfile_redraw();
}

// The next byte that is not a line break, or -1 at the end of the file or a
// ^Z (which always ends a command file).
int next_file_byte() {
  for (;;) {
    int b = platform::dos_read_byte(own_input.cmd_file);
    if (b < 0 || b == ctrl_z) return -1;
    if (b != cr && b != lf) return b;
  }
}

void close_command_file() {
  platform::dos_release(own_input.cmd_file);
  own_input.cmd_file = nullptr;
  screen::set_cmdfile_active(false);
}

}  // namespace

void cmdfile_char(uint8_t* ch) {
  int b = next_file_byte();
  if (b == '@') {
    int escaped = next_file_byte();
    if (escaped < 0) {
      b = -1;
    } else if (escaped == '?') {
      b = config::cfg_erase_char;
    } else if (escaped == '@') {
      b = '@';
    } else {
      b = uint8_t(escaped - 64);
    }
  }
  if (b < 0) {
    // Back to the keyboard: the 0 delivered here is answered as a bad
    // command, which tells the user the file has ended.
    close_command_file();
    redraw();
    *ch = 0;
    return;
  }
  *ch = uint8_t(b);
}

void open_command_file() {
  char name[reply_name_max + 1];
  screen::clear_screen();
  prompt_reply("Name of command file: ", name, reply_name_max);
  if (name[0] == 0) {
    redraw();
    return;
  }
  platform::dos_file* file = platform::dos_open(name);
  if (file == nullptr) {
    redraw();
    screen::show_error("Bad @ name");
    return;
  }
  // A new file replaces a running one; input never returns to the old one.
  close_command_file();
  own_input.cmd_file = file;
  screen::set_cmdfile_active(true);
  redraw();
}

void reset_command_file_state() { close_command_file(); }

void set_cmdfile_redraw(void (*redraw)()) { own_input.hooks.cmdfile_redraw = redraw; }

}  // namespace input
