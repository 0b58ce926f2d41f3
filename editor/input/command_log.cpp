// The command log: each character of the command stream written in the
// command-file form, 63 to a line, so that "@" replays it.
#include "editor/input/command_log.h"

#include "config/record/record.h"
#include "editor/input/own_state.h"
#include "editor/output/output.h"

namespace input {

namespace {

constexpr int16_t log_line_width = 63;
constexpr char log_name[] = "BACKUP.LOG";
constexpr uint8_t line_end[2] = {13, 10};
constexpr char log_failed_text[] = "Unable to write command log BACKUP.LOG";

// A log that cannot be written is given up: the edit goes on, the user is
// told once, and no later key tries the full disk again.
void give_up_log() {
  platform::dos_release(own_input.log.file);
  own_input.log.file = nullptr;
  own_input.log.failed = true;
  screen::show_error(log_failed_text);
}

void put_log_byte(uint8_t b) {
  if (own_input.log.file == nullptr) return;
  int ok = platform::dos_write(own_input.log.file, &b, 1);
  ++own_input.log.column;
  if (ok && own_input.log.column > log_line_width) {
    ok = platform::dos_write(own_input.log.file, line_end, 2);
    own_input.log.column = 1;
  }
  if (!ok) give_up_log();
}

}  // namespace

void open_log() {
  if (!own_input.log.enabled) return;
  // Every key of the edit goes in: readable by this user only, and never
  // written through a link planted under its name.
  own_input.log.file = platform::dos_create_private(log_name);
  own_input.log.column = 1;
  if (own_input.log.file == nullptr) own_input.log.enabled = 0;
}

void log_char(uint8_t ch) {
  if (!own_input.log.enabled || own_input.log.file == nullptr) return;
  uint8_t erase = config::cfg_erase_char;
  if (ch < 32 || ch == '@' || ch == erase) {
    put_log_byte('@');
    if (ch < 32) {
      put_log_byte(uint8_t(ch + 64));
    } else if (ch == erase) {
      put_log_byte('?');
    } else {
      put_log_byte('@');
    }
    return;
  }
  put_log_byte(ch);
}

int close_log() {
  if (!own_input.log.enabled || own_input.log.file == nullptr) return !own_input.log.failed;
  static const uint8_t ctrl_z = 26;
  int ok = platform::dos_write(own_input.log.file, line_end, 2);
  if (ok && config::cfg_ctrlz_eof) ok = platform::dos_write(own_input.log.file, &ctrl_z, 1);
  // The close can fail too: it is where the last buffered bytes go out.
  ok = platform::dos_close(own_input.log.file) && ok;
  own_input.log.file = nullptr;
  if (!ok) {
    // The editing screen is gone by now: the reason goes with the final lines.
    own_input.log.failed = true;
    screen::write_line(log_failed_text);
  }
  return ok;
}

void reset_command_log_state() {
  platform::dos_release(own_input.log.file);
  own_input.log = {};
}

void set_command_log(int16_t enabled) { own_input.log.enabled = enabled; }

}  // namespace input
