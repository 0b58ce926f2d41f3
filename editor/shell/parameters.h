// Command ":": the parameter named by the next letter takes the count.
#pragma once

#include <cstdint>

namespace shell {

// Reads the parameter letter with next_arg_char and sets it to n, with its
// range check and redisplay.  "Bad par val", "Bad par name" and
// "Can't :o, R/O" are shown but are no failure of the command.
void set_parameter(int16_t n);

}  // namespace shell
