// A checker of the store's invariants, for tests and for diagnosing a
// store the compactor has found broken.
#pragma once

#include <string>

namespace buffer {

// 1 when the store satisfies all seven invariants: distinct indexed marks
// below free_start, every byte below free_start in exactly one line or
// free, clean line text, a free area of free_mark only, the line count
// limit, the cursor on its line, and save_bottom not below free_start.
// Otherwise 0, with the first violation described in *why when given.
[[nodiscard]] int check_store_invariants(std::string* why);

}  // namespace buffer
