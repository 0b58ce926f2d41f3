// The installer: the editor's executable found on a drive, a configuration
// file read into the installer's copy of the record, and the executable
// copied byte by byte with that record written behind its marker.
#pragma once

#include <cstdint>
#include <string>

#include "config/record/record.h"

namespace platform {
struct dos_file;
}

namespace installer {

// The installer's copy of the marker and the record: the shared record module
// itself, so its layout and built-in values are the editor's byte for byte.
inline config::config_record& installer_block = config::config_block;

// "A:NEB.EXE" and "A:TEMP1.$$$" with the first character replaced by the
// drive the user names.
extern char editor_path[10];
extern char temp_path[12];
// 1 once a marker has been followed by its full 523 bytes.
extern int patched;

// Reads one line of standard input into `buf`: characters up to a new line,
// the end of the input or n-1 characters, then a NUL.  The new line (and a
// carriage return before it) is not stored; what a longer line has left is
// read by the next reply.  When the input ends before anything was read, the
// program ends with a message and status 999, changing nothing.
void read_reply(char* buf, int n);

// The file a DOS name "X:NAME" stands for: NAME in the directory of
// NEB_DRIVE_X (else the current directory); "NEB.EXE" is the file of that
// name in any letter case, else the editor's executable "neb".  An empty
// string when the name names no drive.
std::string drive_file_path(const char* dos_name);

// Copies `in` to `out` byte by byte; behind every "#####:" the 523 bytes of
// `record` replace those of the input.  Returns `patched`: 1 when at least
// one marker had all 523 bytes behind it.  A byte that breaks a run of "#"
// is written and not looked at again.  `write_failed` becomes 1 when a byte
// could not be written.
[[nodiscard]] int copy_with_record(platform::dos_file* in, platform::dos_file* out, const uint8_t* record,
                     int& write_failed);

// The whole patch of the executable named by `path` (a DOS name): the copy
// to the temporary file on the same drive, then the temporary file in the
// executable's place, with the executable's permission bits.  Every failure
// writes its lines and ends the program with status 999.
void patch_editor_file(char* path);

// Ends the program after a failure: status 999, which the system reports as 231.
[[noreturn]] void abort_installation();

// Puts the paths and the flag back to their start-up values and the record
// to its built-in values.
void reset_installer_state();

}  // namespace installer
