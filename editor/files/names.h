// The files of an edit: the names the edit started with, reads from and
// writes to, the two open files and the flags that say what may be done
// with them (fields of files_state, state.h).  The command line
// (editor/shell/options) sets them through the functions below; the file
// layer changes them at each file-beginning cycle and at the end.
#pragma once

#include <cstdint>

#include "editor/files/state.h"
#include "platform/platform.h"

namespace files {

// Which work name make_work_name forms.
enum class work_name_step { first, next };

// Turns a file name into a work-file name in place.  first: the first
// work name (the extension becomes ".$$1"); next: the next name of the
// file-beginning cycle (a last "1" becomes "2", anything else "1").  A name
// that would be the starting file's own takes the ending after the whole
// name instead (NAME.$$1.$$1).  Returns 0, leaving the name unchanged, when
// the result would not fit in name_max characters.
[[nodiscard]] int make_work_name(char* name, work_name_step step);

// The same rule with any four-character ending, such as ".BAK"; the result
// is written to `out` (name_max + 1 bytes).  Returns 0 when it would not fit.
[[nodiscard]] int replace_extension(const char* name, const char* ending, char* out);

// The file layer's state back to its start-up value (names empty, no files,
// flags off, keep_backup on, read_reserve 3000, nothing read ahead or held);
// open files are forgotten, not closed.
void reset_files_state();

// ---- The names and files as the command line settles them ----------------

// The switches' settings back to their defaults before the switches are
// read: not read-only, not a new file, the backup kept, read_reserve 3000.
void set_switch_defaults();
void set_read_only(bool on);            // -r
void set_keep_backup(bool on);          // -b
void set_read_reserve(uint16_t bytes);  // -s

// The name the edit starts with ("" forgets it), and the name the output is
// to take (-o=, the :o parameter; "" leaves it to be asked for at the end).
// Names of at most name_max characters.
void set_starting_name(const char* name);
void set_output_name(const char* name);

// Opens the starting file as the input; 0 when it cannot be opened.
[[nodiscard]] int open_starting_file();

// The starting name is a file to create: no input, no output name yet, not
// read-only.
void start_new_file();

// The names settled once the starting file is open (or to be created): a
// symbolic link followed to its target, the recovery files named, the input
// read from its start, and the input, work and output names taken from the
// starting name (the output's only when none was given).
void name_edit();

// The input opened again by its settled name (a link's target); for a new
// file the names of the input and the starting file are emptied.  0 when it
// cannot be opened again.
[[nodiscard]] int reopen_input();

// The first work name formed from the starting name; 0 when it would be too
// long (the name is then left as it was).
[[nodiscard]] int form_work_name();

// The work file created new under its name; 0 (errno as the system left it)
// when it cannot be.
[[nodiscard]] int create_work_file();

// The work file let go and removed (another running edit holds the file).
void drop_work_file();

// Nothing is written from here on: no work name, no output name, no work
// file (let go already), read-only.
void give_up_output();

// The input let go (the edit ends before it is read).
void release_input();

// No input stands behind the buffer: fill_buffer reads nothing.
void set_input_ended();

// An edit abandoned (a signal, the end of piped keys): the input let go, the
// work file let go and removed; the names stay, to be told.
void abandon_files();

// The open files and the input's and work file's names as they are given
// (for an edit set up piece by piece).
void set_input_file(platform::dos_file* file);
void set_work_file(platform::dos_file* file);
void set_input_name(const char* name);
void set_work_name(const char* name);

}  // namespace files
