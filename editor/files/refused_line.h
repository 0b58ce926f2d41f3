// The dialogue about a line the store cannot hold (a byte 0, 242 or 246 in
// it, or more text than the store's room): before the user has seen the
// file, the question whether to view it read-only instead; otherwise the
// reason, on the message line, whenever more input is asked for.
#pragma once

#include <cstdint>

#include "editor/files/state.h"

namespace files {

// Line number `line` cannot be held.  At the first fill of an edit
// (first_fill) the user is asked whether to go on read-only; on yes the
// work file is given up and the result is 1: reading goes on.  Otherwise
// input_held is set, the reason is shown, and the result is 0.
[[nodiscard]] int refuse_line(why_refused why, int32_t line, bool first_fill);

// Shows again why the input is held.
void show_held_reason();

}  // namespace files
