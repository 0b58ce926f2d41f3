// The window's state object itself, for the window's own files only.
#pragma once

#include "editor/screen/state.h"

namespace screen {

extern window_state own_window;

}  // namespace screen
