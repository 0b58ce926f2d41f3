/*
 * Defines the shell's one state object and resets it between edits.
 */
#include "editor/shell/state.h"

#include <utility>

#include "editor/shell/own_state.h"

namespace shell {

edit_loop_state own_shell;
const edit_loop_state& shell_state = own_shell;

void reset_shell_state() {
  // Moved out first, since the assignment below clears run too.
  run_facts run = std::move(own_shell.run);
  own_shell = {};
  own_shell.run = std::move(run);
}

}  // namespace shell
