// The buffer library's mutable state, for the library's own files only:
// they use it directly, so the store's scans go through no reference.
#pragma once

#include "editor/buffer/state.h"

namespace buffer {

extern edit_store own_store;

}  // namespace buffer
