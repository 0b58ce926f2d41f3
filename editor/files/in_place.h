// The in-place path as Linux needs it: a file in a folder this user may not
// write is still saved (its work files in the user's private folder, the
// output copied into it); a second edit is held off by a lock on the file
// itself; and a copy into the file that a kill cut short is recognised by
// the next edit, which tells the user and builds nothing on it.
#pragma once

#include "platform/platform.h"

namespace files {

// When the work file could not be made beside the starting file (its folder
// may not be written): the work file is made in the user's private folder
// instead (created new, mode 0600): it is the open work file, `work_name`
// names it and work_elsewhere is on; 1.  0 when that cannot be made either.
[[nodiscard]] int create_work_file_elsewhere();

// The starting file itself locked for the whole edit; 0 when another
// running edit holds it (said, as for a held work file).
int hold_starting_file();

// The mark that a copy into the starting file is under way: it names the
// backup and the output, so that a kill during the copy is not taken for a
// finished edit.  mark_copy_done takes it away once the copy is on the disk.
void mark_copy_begun(const char* backup, const char* output);
void mark_copy_done();

// At the start of an edit: a copy into this file that was cut off is told
// (where the old text and the new are; the output is kept as the next
// recovery file), and its mark goes.  1 when one was found: the edit is
// then not to write the file.
int tell_cut_off_copy();

}  // namespace files
