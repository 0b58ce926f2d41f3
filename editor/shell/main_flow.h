// The editor's program entry and its start and stop order.
#pragma once

namespace shell {

// Runs the whole edit and ends the process; never returns.
[[noreturn]] void main_flow(int argc, char** argv);

// The sign-on: the editor's name, the version tag, the terminal's name and
// the hint "? for help".
void show_sign_on();

// Every library of the editor back to its state at start-up, between two
// edits of one run; the configuration record as the program holds it.
void reset_editor_state();

}  // namespace shell
