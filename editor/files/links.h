// The starting file as Linux has it: reached through symbolic links, known
// by other names (hard links), owned by someone who may not be the user.
// The edit writes beside the file itself, and the output takes its place in
// a way that keeps all of that.
#pragma once

namespace files {

// The name of the file `name` refers to through its symbolic links, in
// place of the link's name, so that the work file and the backup are made
// beside it and the link stays a link; for the output's name too, so that
// the output goes to the target and the link stays.  A name whose target does not fit
// the name buffer is kept; the end of the edit then writes through it.
void follow_link(char* name);

// 1 when the output must be copied into the starting file `orig` rather
// than take its name: `orig` is a symbolic link still, or has other names,
// or the work file cannot be given its owner and group.  Otherwise the work
// file now has them, and the output may replace `orig` by a rename.
int must_write_in_place(const char* work, const char* orig);

// The line that tells why a work file could not be created: another
// running edit holds a file of that name (it writes its own output there).
void tell_held(const char* name);

}  // namespace files
