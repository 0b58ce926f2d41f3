// The configuration file the builder writes, one byte at a time in file
// order, as each part of the dialogue is accepted.  The bytes go to a new
// file beside the one named (NAME.PID-N.tmp, created only where no file has
// that name), which takes the name when the dialogue is complete.
#pragma once

#include <cstdint>

namespace builder {

// Prepares to write `name`, replacing an existing file at the end.  1 on
// success; 0 when a file of that name could not be written (a directory, a
// file this user may not write, a missing directory), with nothing shown.
int open_output_file(const char* name);

// Writes the low 8 bits of `value` to the output file.
void write_config_byte(long value);

// Writes `count` bytes of a table, each through write_config_byte.
void write_config_bytes(const uint8_t* bytes, int count);

// The end of the dialogue: when all 203 bytes were written and closed, the
// file takes the name asked for (an existing file's permission bits
// kept) and 1 is returned.  Otherwise (a failed write or close, for instance
// a full disk) the bytes are thrown away, a file of that name is as it was,
// and 0 is returned.
int finish_output_file();

// The dialogue ended early (^C, the answers ran out, a signal): the bytes
// written so far are thrown away; a file of that name is as it was.
void abandon_output_file();

// What became of the name after abandon_output_file or a failed
// finish_output_file: "NAME was left as it was" or "no configuration file
// was written".
const char* output_file_fate();

}  // namespace builder
