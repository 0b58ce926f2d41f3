// The commands' help texts, in the order the command list shows them.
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
