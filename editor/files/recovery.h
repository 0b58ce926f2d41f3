// Recovery files: the text of an edit that a signal ended (the terminal hung
// up, the process was told to terminate) is not thrown away.  The whole
// would-be output (what the work file already holds, the buffer, and the rest
// of the input copied through to its end) is kept beside the edited file as
// NAME.rec.N, N being the first number not in use, so that no later edit
// and no other recovery ever replaces it; where that name cannot be made, in
// the user's private folder.  The starting file is not touched.
#pragma once

#include <cstddef>
#include <string>

namespace files {

// The recovery files of `name` (the file named for the edit, existing or
// new) are NAME.rec.1, NAME.rec.2, ...; called once its name is settled.
void set_recovery_name(const char* name);

// 1 once the edited file's name is settled (set_recovery_name has run).
int edit_name_settled();

// The newest recovery file of the edited file (the highest N) into `out`,
// beside it or else in the user's private folder; 0 when there is none.
int find_recovery_file(char* out, size_t size);

// At the end of an edit that a signal ended: the would-be output is
// completed in the work file and renamed to the first free NAME.rec.N, whose
// name goes to `out`.  1 when kept; 0 when there is nothing to keep (nothing
// was changed, a read-only edit, the edit not yet begun); -1 when it could not
// be kept whole: `out` then names what is left (the work file), or is empty.
// Signals wait meanwhile.
int keep_recovery_file(char* out, size_t size);

// The output that could not take the file's name, kept where no later edit
// removes it: the closed work file renamed to the first free NAME.rec.N, or
// where that cannot be made, put in the user's private folder.  Its name goes
// to `out`; 1 when kept, 0 when it stays in the work file (named in `out`).
int keep_output(char* out, size_t size);

// The same for a finished file of the cycle (the edits up to the last file
// beginning) named in `name`, which then names where it went; 0 when it
// stays where it is.
int keep_edits(char* name, size_t size);

// A name for a file of the edit of `name` in the user's private folder: the
// file's own name, a sum of its path, and `ending`; "" when there is no
// such folder (made: the folder is made when missing; named: only named).
enum class private_folder { named, made };
std::string private_file_name(const char* name, const char* ending, private_folder folder);

// The complete output of an edit whose work file another program replaced,
// copied from what this edit still holds of it to the first free NAME.rec.N
// (named in `out`); the other program's file is left alone.  1 when kept.
int keep_held_output(char* out, size_t size);

}  // namespace files
