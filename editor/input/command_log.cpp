// The command log: each character of the command stream written in the
// command-file form, 63 to a line, so that "@" replays it.
#include "editor/input/command_log.h"

#include "config/record/record.h"
#include "editor/screen/output.h"

namespace input {

int16_t log_enabled = 0;
platform::dos_file* log_file = nullptr;
int16_t log_column = 1;
int log_failed = 0;

namespace {

constexpr int16_t log_line_width = 63;
constexpr char log_name[] = "BACKUP.LOG";
constexpr uint8_t line_end[2] = {13, 10};
constexpr char log_failed_text[] = "Unable to write command log BACKUP.LOG";

// A log that cannot be written is given up: the edit goes on, the user is
// told once, and no later key tries the full disk again.
void give_up_log() {
  platform::dos_release(log_file);
  log_file = nullptr;
  log_failed = 1;
  screen::show_error(log_failed_text);
}

void put_log_byte(uint8_t b) {
  if (log_file == nullptr) return;
  int ok = platform::dos_write(log_file, &b, 1);
  ++log_column;
  if (ok && log_column > log_line_width) {
    ok = platform::dos_write(log_file, line_end, 2);
    log_column = 1;
  }
  if (!ok) give_up_log();
}

}  // namespace

void open_log() {
  if (!log_enabled) return;
  // Every key of the edit goes in: readable by this user only, and never
  // written through a link planted under its name.
  log_file = platform::dos_create_private(log_name);
  log_column = 1;
  if (log_file == nullptr) log_enabled = 0;
}

void log_char(uint8_t ch) {
  if (!log_enabled || log_file == nullptr) return;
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
  if (!log_enabled || log_file == nullptr) return !log_failed;
  static const uint8_t ctrl_z = 26;
  int ok = platform::dos_write(log_file, line_end, 2);
  if (ok && config::cfg_ctrlz_eof) ok = platform::dos_write(log_file, &ctrl_z, 1);
  // The close can fail too: it is where the last buffered bytes go out.
  ok = platform::dos_close(log_file) && ok;
  log_file = nullptr;
  if (!ok) {
    // The editing screen is gone by now: the reason goes with the final lines.
    log_failed = 1;
    screen::write_line(log_failed_text);
  }
  return ok;
}

void reset_command_log_state() {
  platform::dos_release(log_file);
  log_file = nullptr;
  log_enabled = 0;
  log_column = 1;
  log_failed = 0;
}

}  // namespace input
