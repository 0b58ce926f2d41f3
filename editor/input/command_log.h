// The command log "BACKUP.LOG": every character of the command stream, in
// the command-file form, so that it can be replayed with "@".
#pragma once

#include <cstdint>

#include "editor/input/state.h"
#include "platform/platform.h"

namespace input {

// The log's state is the field `log` of input_state (editor/input/state.h).

// Turns the command log on (nonzero) or off, before it is opened.
void set_command_log(int16_t enabled);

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
