// The output layer's state object, its view, its setters and scoped overrides.
#include "editor/output/output.h"
#include "editor/output/own_state.h"

namespace screen {

// Holds the layer's one mutable state object and binds the const view to it, so a setter's change
// shows at once through the view. The two scoped overrides keep the old value from construction
// and put it back once. Nested overrides of one field must therefore end in reverse order.
output_state own_output;
const output_state& output = own_output;

void set_screen_updates(bool on) { own_output.screen_updates = on; }
void set_tty_mode(int16_t mode) { own_output.tty_mode = mode; }
void set_print_echo(bool on) { own_output.print_echo = on; }
void set_insert_mode(bool on) { own_output.insert_mode = on; }
void set_message_shown(bool shown) { own_output.message_shown = shown; }
void set_message_in_view(bool in_view) { own_output.message_in_view = in_view; }
void set_cmdfile_active(bool active) { own_output.cmdfile_active = active; }
uint8_t* tty_line_to_fill() { return own_output.tty_line; }
void set_tty_line_pos(int16_t pos) { own_output.tty_line_pos = pos; }
void forget_tty_line() {
  for (auto& byte : own_output.tty_line) byte = 0;
  // Index 1000 lies past the 81-byte buffer, so the keyboard must take a new line.
  own_output.tty_line_pos = tty_line_used_up;
}

void reset_output_state() { own_output = {}; }

tty_mode_as::tty_mode_as(int16_t mode) : old_(own_output.tty_mode) { own_output.tty_mode = mode; }
tty_mode_as::~tty_mode_as() { end(); }
void tty_mode_as::end() {
  // Only the first end() restores, so the destructor's later call cannot undo a mode set in
  // between.
  if (!ended_) own_output.tty_mode = old_;
  ended_ = true;
}

screen_updates_as::screen_updates_as(bool on) : old_(own_output.screen_updates) {
  own_output.screen_updates = on;
}
screen_updates_as::~screen_updates_as() { end(); }
void screen_updates_as::end() {
  if (!ended_) own_output.screen_updates = old_;
  ended_ = true;
}

}  // namespace screen
