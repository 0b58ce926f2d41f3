#include "editor/input/state.h"

#include "editor/input/command_file.h"
#include "editor/input/command_log.h"
#include "editor/input/keyboard.h"
#include "editor/input/own_state.h"

namespace input {

input_state own_input;
const input_state& input_view = own_input;

void reset_input_state() {
  // The open files are let go and the typed line emptied first; then every
  // field takes its start value.
  reset_command_file_state();
  reset_command_log_state();
  reset_keyboard_state();
  const stream_hooks hooks = own_input.hooks;
  own_input = {};
  own_input.hooks = hooks;
}

}  // namespace input
