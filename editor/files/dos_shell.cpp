// The ^O command.  The interpreter takes over the screen and the terminal
// while it runs; afterwards the bell asks for a key, "!" for another command.
#include "editor/files/dos_shell.h"

#include "editor/input/reply.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "platform/platform.h"

namespace files {

void dos_shell() {
  constexpr int command_max = 79;
  char command[command_max + 1];
  char key[2];
  for (;;) {
    screen::clear_screen();
    input::prompt_reply("DOS command (any key to resume edit when done): ", command, command_max);
    screen::write_line("");
    // The line goes to the interpreter exactly as typed: running it is the
    // command's job, and nothing else is put into it.
    if (platform::run_command(command) != 0) {
      screen::goto_xy(1, 1);
      input::prompt_reply("Sorry, but couldn't find COMMAND.COM.\a", key, 1);
      break;
    }
    screen::goto_xy(1, 1);
    input::prompt_reply("\a", key, 1);
    if (key[0] != '!') break;
  }
  screen::verify_screen(1);
}

}  // namespace files
