// Tidy: refills running text to the wrap width, pulling words up onto short
// lines and pushing words that start past the margin onto a new line.
// Lines starting with "." are left alone; paragraph breaks stop joining.
#pragma once

#include <cstdint>

namespace buffer {

// Finishes n lines from the current one; 0 when a join or a line break
// failed.  Does nothing unless the wrap width is above 1.
[[nodiscard]] int tidy(int16_t n);

// delete_chars(n) then insert_char(c), with the word wrap off meanwhile;
// 1 when both succeed.
[[nodiscard]] int replace_chars(int16_t n, uint8_t c);

}  // namespace buffer
