// The shell's own, writable state (for the library's own files).
#pragma once

#include "editor/shell/state.h"

namespace shell {

extern edit_loop_state own_shell;

}  // namespace shell
