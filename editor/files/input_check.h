// The input file must stay the file the edit began with.  Another program
// may write to it or cut it short while the edit runs; what would be read
// from it then belongs to no version of the file, and an output made of it
// would replace the file with a part of one version and a fragment of the
// other.  So every read of the input first makes sure that the open file
// still has the size and the time of change it had at its first read, and
// that it was not cut below the point already read.  Once it has changed,
// nothing more is read from it and the output never replaces it.
//
// A file only renamed over (a new file put in its place) is no change to
// the reading: the open file is still the one being read.  But the output
// never replaces a file that another program put under the name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/files/names.h"
#include "platform/platform.h"

namespace files {

// files_state.input_changed: the input was found changed; nothing more is
// read from it, and at the end the output stays in the work file.
// input_cut_short: the change was found before the input was read to its
// end.  changed_name: the input found changed (the starting file, or the
// copy a file beginning made of the edit).

// Up to max bytes of the input into out, as dos_read_block gives them, as
// long as the file is still the one first read; 0 once it has changed, said
// at once on the message line (and on standard error in batch mode).  A
// block read while the file was being changed counts for nothing.
size_t read_input_block(platform::dos_file* file, uint8_t* out, size_t max);

// Before the input is read on (a fill, the copy of the rest of it): when it
// has changed, says so and forgets what of it is not yet in the buffer, so
// that the edit goes on with the buffer as its last part.
void check_input();

// At the end, before the output takes the starting file's place: a file
// read to its end long ago must still be the one read, too.  A change is
// noted for the end to say, not shown on the message line.
void check_input_at_end();

// The last check, with signals held, just before the output takes the
// starting file's place: its name must still reach the file first read, with
// the size and time of change it had then.  Another file renamed over it, an
// append or any write since is a change underneath: 1, noted for the end.
int starting_file_moved();

// Once after the command that found the input changed: the message again,
// since the command's own redisplay may have wiped it.  It then stays until
// the next command has been read, as every message does.
void show_change_again();

// A new input file: its state is taken at its first read.
void forget_input_state();

}  // namespace files
