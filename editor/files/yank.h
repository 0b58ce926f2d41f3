// Yank an external file into the save buffer, or write the save buffer out
// to an external file: the ^Y command.
#pragma once

#include <cstdint>

namespace files {

// count >= 0: asks for a file name and reads that file into the save buffer
// (at most the upper half of the store).  count < 0: asks for a file name
// and writes the save buffer to it, leaving the save buffer as it was.
// Returns 1 on success, also when the file was only partly read or the save
// buffer is empty; 0 when the file cannot be opened or no room is found.
[[nodiscard]] int yank_or_write(int16_t count);

}  // namespace files
