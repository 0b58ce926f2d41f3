// The help screen's command list: the commands in the order it shows them,
// with their help texts from the command table.
#pragma once

#include <cstdint>

namespace shell {

struct help_entry {
  const char* text;  // first character "n" when a count is allowed, else blank
  int16_t code;      // the command_code described
};

constexpr int help_entry_count = 51;

// The 51 entries of the command list, followed by one whose text is "/".
extern const help_entry help_table[help_entry_count + 1];

}  // namespace shell
