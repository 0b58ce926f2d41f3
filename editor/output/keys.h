// The control characters that input, replies, loops and the find entry treat
// specially, by name.
#pragma once

#include <cstdint>

namespace input {

constexpr uint8_t ctrl_c = 3;      // the exit question in a reply line
constexpr uint8_t bell = 7;
constexpr uint8_t backspace = 8;   // a reply line's own erase key
constexpr uint8_t lf = 10;
constexpr uint8_t cr = 13;         // Enter; a line break in typed text
constexpr uint8_t ctrl_z = 26;     // ends a command file
constexpr uint8_t esc = 27;        // ends insert text, a pattern, a loop

}  // namespace input
