// The output layer's state object itself, for the layer's own files only.
#pragma once

#include "editor/output/state.h"

namespace screen {

extern output_state own_output;

}  // namespace screen
