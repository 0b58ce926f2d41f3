// Argument characters of a command, from the running repeat loop or the
// command stream.
#pragma once

#include <cstdint>

namespace input {

// Next argument character of a command (insert text, a find pattern, a
// parameter letter, a buffer digit).  Returns 1, or 0 when the running loop's
// body is used up (the closing ">" is still delivered; the read after it
// fails).
[[nodiscard]] int next_arg_char(uint8_t* ch);

}  // namespace input
