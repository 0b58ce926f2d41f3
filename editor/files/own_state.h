// The file layer's state object, for the file layer's own sources only:
// every other library reads files_state and calls the named functions.
#pragma once

#include "editor/files/read_ahead.h"
#include "editor/files/state.h"

namespace files {

extern edit_files own_files;

// next_stop on the object itself, for the reader's own loops.
inline size_t own_next_stop(size_t i) { return find_stop(own_files.ahead.stops, own_files.ahead.end, i); }

}  // namespace files
