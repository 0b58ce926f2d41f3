// The save buffer: lines saved (replacing or appending) at the top of the
// store, and got back at the cursor any number of times.  It survives
// writes of the buffer, so lines can be carried through a file.
#pragma once

#include <cstdint>

#include "editor/buffer/state.h"

namespace buffer {

// Whether save_lines starts the save buffer afresh or adds to it.
enum class save_mode { replace, append };

// Saves n lines from the current one into the save buffer (append adds to
// it; a save after another command starts a new one; n = 0 empties it)
// and moves the cursor below them.  0 with "No save room " when the store is
// full (lines saved before stay), with "Can't save last line twice! " when
// the last line was already taken, and silently for n < 0.
[[nodiscard]] int save_lines(int16_t n, save_mode mode);

// Inserts the saved lines above the cursor's line, breaking the line first
// when the cursor is inside it; 0 with "No get room " when the store or the
// line index cannot take them.
[[nodiscard]] int get_save_buffer();

// Empties the save buffer (saved_lines 0, save_bottom at store_size),
// marking the bytes it gives back free.
void empty_save_buffer();

}  // namespace buffer
