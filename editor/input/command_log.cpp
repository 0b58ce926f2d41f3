// The command log: each character of the command stream written in the
// command-file form, 63 to a line, so that "@" replays it.
#include "editor/input/command_log.h"

#include "config/record/record.h"

namespace input {

int16_t log_enabled = 0;
platform::dos_file* log_file = nullptr;
int16_t log_column = 1;

namespace {

constexpr int16_t log_line_width = 63;
constexpr char log_name[] = "BACKUP.LOG";
constexpr uint8_t line_end[2] = {13, 10};

void put_log_byte(uint8_t b) {
  if (log_file == nullptr) return;
  platform::dos_write(log_file, &b, 1);
  ++log_column;
  if (log_column > log_line_width) {
    platform::dos_write(log_file, line_end, 2);
    log_column = 1;
  }
}

}  // namespace

void open_log() {
  if (!log_enabled) return;
  log_file = platform::dos_create(log_name);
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

void close_log() {
  if (!log_enabled || log_file == nullptr) return;
  platform::dos_write(log_file, line_end, 2);
  if (config::cfg_ctrlz_eof) {
    static const uint8_t ctrl_z = 26;
    platform::dos_write(log_file, &ctrl_z, 1);
  }
  platform::dos_close(log_file);
  log_file = nullptr;
}

void reset_command_log_state() {
  if (log_file != nullptr) platform::dos_close(log_file);
  log_file = nullptr;
  log_enabled = 0;
  log_column = 1;
}

}  // namespace input
