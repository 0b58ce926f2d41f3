// The command log: each character of the command stream written in the
// command-file form, 63 to a line, so that "@" replays it.
#include "editor/input/command_log.h"

#include "config/record/record.h"
#include "editor/input/own_state.h"
#include "editor/output/output.h"
#include "editor/text/text.h"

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

// 1 when b goes on the line just filled: the rest of a character of UTF-8
// text, so that the log's lines keep each character whole (at most three
// bytes more; a longer run of such bytes is no character).
int continues_char(uint8_t b) {
  return text::utf8() && (b & 0xC0) == 0x80 && own_input.log.column <= log_line_width + 3;
}

// A full line ends before the next byte that starts a character.
void put_log_byte(uint8_t b) {
  if (own_input.log.file == nullptr) return;
  int ok = 1;
  if (own_input.log.column > log_line_width && !continues_char(b)) {
    ok = platform::dos_write(own_input.log.file, line_end, 2);
    own_input.log.column = 1;
  }
  ok = ok && platform::dos_write(own_input.log.file, &b, 1);
  ++own_input.log.column;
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
  // A full last line ends as every full line does, then the log's own end.
  int ok = 1;
  if (own_input.log.column > log_line_width) ok = platform::dos_write(own_input.log.file, line_end, 2);
  ok = ok && platform::dos_write(own_input.log.file, line_end, 2);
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
