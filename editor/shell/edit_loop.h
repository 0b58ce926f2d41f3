// The edit loop: one command a pass, from the reader to its operation.
#pragma once

#include <cstdint>

#include "config/record/commands.h"
#include "editor/shell/state.h"

namespace shell {

// The command codes and their numbers come from the command table.
using config::command_code;
using config::command_count;
using config::no_command;
using enum config::command_id;

// Prepares the loop state for the first pass (after the first fill).
void start_edit_loop();

// Runs commands until the exit command; then returns.
void edit_loop();

// One pass: reads a command and carries it out.  Returns 0 after the exit
// command, 1 otherwise.
int edit_pass();

// Carries out a command already read (the edit loop's last step).
// Returns 0 for the exit command, 1 otherwise.
[[nodiscard]] int dispatch_command(command_code code, int16_t n);

// The commands allowed while the buffer is empty.
int allowed_on_empty_buffer(command_code code);

// Puts the loop state back to its start-up values.
void reset_edit_loop();

}  // namespace shell
