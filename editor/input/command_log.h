// The command log "BACKUP.LOG": every character of the command stream, in
// the command-file form, so that it can be replayed with "@".
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace input {

// 1 when the command log is written (from the options).
extern int16_t log_enabled;
// The open log, or nullptr.
extern platform::dos_file* log_file;
// 1-based column of the next log character; lines hold 63.
extern int16_t log_column;
// 1 once a write or the close of the log failed; it has been said once.
extern int log_failed;

// Creates BACKUP.LOG in the current directory when logging is on; logging
// goes off when it cannot be created.
void open_log();

// Writes ch in the command-file form ("@" escapes) when logging is on.
void log_char(uint8_t ch);

// Ends the log with CR LF (and ^Z when ^Z ends files) and closes it.
// 0 when the log could not be written whole (said on the screen), 1 when
// it is complete or there is none.
[[nodiscard]] int close_log();

// Closes the log without its ending and puts the log state back.
void reset_command_log_state();

}  // namespace input
