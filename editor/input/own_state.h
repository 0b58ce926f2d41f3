// The character stream's own, writable state (for the library's own files).
#pragma once

#include "editor/input/state.h"

namespace input {

extern input_state own_input;

}  // namespace input
