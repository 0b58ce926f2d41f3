// The files of an edit: the names the edit started with, reads from and
// writes to, the two open files and the flags that say what may be done
// with them.  The command line (editor/shell/options) sets them; the file
// layer changes them at each file-beginning cycle and at the end.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace files {

// Longest file name: as long as the system takes a path (PATH_MAX less its
// 0), so that a name from the command line is never refused or cut short
// where the system would take it.  Every name buffer holds name_max + 1
// bytes.  Names typed at a prompt keep the reply line's own limit
// (input::reply_name_max).
constexpr int name_max = 4095;

// The name the edit was started with; empty when the edit created a new file.
extern char orig_name[name_max + 1];
// The file open as input: orig_name, or the previous work file after ^B.
extern char in_name[name_max + 1];
// The output work file (NAME.$$1 or NAME.$$2); empty in read-only mode.
extern char work_name[name_max + 1];
// The name the output finally takes; empty in read-only mode or when it is
// still to be asked for at the end.
extern char dest_name[name_max + 1];

// The open input file (nullptr for a new file, or after it failed).
extern platform::dos_file* in_file;
// The open work file (nullptr in read-only mode, or after it failed).
extern platform::dos_file* out_file;

// 1: nothing is written; the starting file stays as it is.
extern int read_only;
// 1: the edit started on a file that did not exist; there is no input.
extern int new_file;
// 1 once the input has been read to its end; fill_buffer then reads nothing.
extern int input_eof;
// 1: the replaced starting file is kept as NAME.BAK (option -b, the default).
extern int keep_backup;
// 1: the work files are in the user's private folder, as the starting
// file's directory could not take them; the output is copied in place.
extern int work_elsewhere;
// Free bytes that must remain above the text before another line is read:
// 3000, or 9000 with -s.
extern uint16_t read_reserve;

// Turns a file name into a work-file name in place.  fresh = 1: the first
// work name (the extension becomes ".$$1"); fresh = 0: the next name of the
// file-beginning cycle (a last "1" becomes "2", anything else "1").  A name
// that would be the starting file's own takes the ending after the whole
// name instead (NAME.$$1.$$1).  Returns 0, leaving the name unchanged, when
// the result would not fit in name_max characters.
[[nodiscard]] int make_work_name(char* name, int fresh);

// The same rule with any four-character ending, such as ".BAK"; the result
// is written to `out` (name_max + 1 bytes).  Returns 0 when it would not fit.
[[nodiscard]] int replace_extension(const char* name, const char* ending, char* out);

// Every global of the file layer back to its start-up value (names empty,
// no files, flags 0, keep_backup 1, read_reserve 3000); open files are
// forgotten, not closed.
void reset_files_state();

}  // namespace files
