// Reading the input file into the text buffer, a line at a time, at the free
// end of the store.
//
// The store cannot hold the bytes 0, 242 and 246 inside a line, nor a line
// longer than its room.  Such a line is never changed: in an edit it stops
// the reading, and it and the rest of the input are copied to the output
// unchanged (copy_rest); only in read-only mode, where nothing is written,
// is it shown with those bytes as a small square and split where the room
// ends.  When the first fill meets one, the user is asked first whether to
// go on read-only instead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace files {

// What read_text_char returns at the end of a text file.
constexpr int text_eof = -1;

// Shown in read-only mode in place of a byte 0, 242 or 246.
constexpr uint8_t shown_for_unstorable = 254;

// files_state.input_held: a line that cannot be held was met in an edit;
// fill_buffer reads nothing more, and copy_rest copies that line and the
// rest of the input to the work file unchanged.  input_line_number: lines
// read from the current input so far.

// The next byte of file, or text_eof at its end, on a read error, or at a
// byte 26 when the ^Z option (config::cfg_ctrlz_eof) is on.
int read_text_char(platform::dos_file* file);

// Appends whole lines from in_file until the line slots or the room above
// read_reserve run short or the input ends; a line once started is read to
// its end.  1 when at least one line was appended, else 0.  Afterwards the
// cursor is on the first character of line 1 when the buffer holds a line.
// "Lines filled " when the buffer is already full.  A read error ends the
// input like its end, but is reported and marks the output incomplete, so
// that it never replaces the starting file.
[[nodiscard]] int fill_buffer();

// The end of an edit's copy-through, with the buffer written out and empty:
// the lines that a fill and a write of the buffer would pass through
// unchanged go from the read-ahead straight to out_file, as many as follow
// one another.  It stops before the first line that needs the careful way
// (one without its line end at the end of the input, a ^Z that ends the
// input, a byte or a length the store cannot hold, a CR without its LF) and
// leaves it to fill_buffer.  0 when a write failed.
[[nodiscard]] int copy_plain_lines();

// Writes the held line and the rest of the input to out_file unchanged (up
// to a ^Z when the ^Z option is on) and ends the input; 0 when a write
// failed.  Nothing to do once the input has ended with no line held.
[[nodiscard]] int copy_held_input();

// The part the next fill would read, when it can be told from the
// read-ahead alone: every line of it plain (as copy_plain_lines takes them:
// whole, ended by CR LF or by LF, no other stop) and the part ended by the
// buffer's limits, as fill_buffer would end it, before the end of the
// input.  1 with the part's bytes ahead[ahead_next, end_of_part) and its
// part_lines lines; 0 when the part must be left to fill_buffer.  More of
// the input may be read into the block to see the whole part.
[[nodiscard]] int plain_part_ahead(size_t& end_of_part, int32_t& part_lines);

// The read-ahead up to `to`, `lines` whole lines, goes out as it stands
// (read-only, it is dropped), as if filled into the buffer and written; 0
// when a write failed.
[[nodiscard]] int send_ahead(size_t to, int32_t lines);

// Forgets any held or half-read line: a new input file starts.
void start_new_input();

}  // namespace files
