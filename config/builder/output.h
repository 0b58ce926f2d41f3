// The configuration file the builder writes, one byte at a time in file
// order, as each part of the dialogue is accepted.
#pragma once

#include <cstdint>

namespace builder {

// Creates `name` for binary writing, replacing an existing file.  1 on
// success; 0 when it cannot be created (nothing is shown).
int open_output_file(const char* name);

// Writes the low 8 bits of `value` to the output file.
void write_config_byte(long value);

// Writes `count` bytes of a table, each through write_config_byte.
void write_config_bytes(const uint8_t* bytes, int count);

// Closes the output file, if one is open, with what has been written so far.
// 1 when every byte written has reached the file; 0 after a failed write or
// close (for instance a full disk).
int close_output_file();

// Number of bytes written to the output file since it was opened.
int config_bytes_written();

}  // namespace builder
