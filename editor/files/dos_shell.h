// The ^O command: runs DOS command lines through the command interpreter
// while the editor waits, then gives the screen back to the edit.
#pragma once

namespace files {

// Asks for a command line and runs it; "!" at the bell asks for another,
// any other key returns to the redrawn window.
void dos_shell();

}  // namespace files
