// Reading the input file into the text buffer, a line at a time, at the free
// end of the store.
#pragma once

#include "platform/platform.h"

namespace files {

// What read_text_char returns at the end of a text file.
constexpr int text_eof = -1;

// The next byte of file, or text_eof at its end, on a read error, or at a
// byte 26 when the ^Z option (config::cfg_ctrlz_eof) is on.
int read_text_char(platform::dos_file* file);

// Appends whole lines from in_file until the line slots or the room above
// read_reserve run short or the input ends; a line once started is read to
// its end.  1 when at least one line was appended, else 0.  Afterwards the
// cursor is on the first character of line 1 when the buffer holds a line.
// "Lines filled " when the buffer is already full.
int fill_buffer();

}  // namespace files
