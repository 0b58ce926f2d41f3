// The output work file as the file layer's parts share it: every write and
// every close is checked, and the first failure stops all further output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace files {

// Appends bytes to out_file; on failure (or after an earlier one) records
// the failure, shows it, and returns 0.
[[nodiscard]] int write_out(const uint8_t* bytes, size_t count);

// Writes the ^Z end mark when the ^Z option is on, puts out_file on the
// disk (fsync) and closes it; 0 (failure recorded and shown) when the file
// is not complete on disk.
[[nodiscard]] int close_work_file();

// Records that the work file is incomplete and tells the user, once.
void work_file_failed();

// The message shown when the output can no longer be written.
const char* write_failed_text();

// The input could not be read to its end: the output can never be whole,
// so it is treated as a failed work file (nothing is renamed at the end).
// Tells the user, once.
void input_read_failed();

}  // namespace files
