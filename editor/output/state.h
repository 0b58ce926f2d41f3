// The state of the terminal output layer: one object, read by the rest of
// the editor through the const view `screen::output` and changed only
// through the layer's functions (output.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace screen {

// The rest of a typed tty line is used up: a new line must be typed.
constexpr int16_t tty_line_used_up = 1000;

// The PC screen driver's own state (pc_driver.cpp).
struct pc_driver_state {
  bool initialised = false;         // set up from the BIOS on the first byte
  bool teletype = false;            // the terminal shows teletype lines only
  uint8_t last_row = 24;            // the text mode's last row: 24 on the PC's own screen
  uint8_t max_col = 79;             // the text mode's last column
  uint8_t page = 0;                 // the video page written
  uint8_t attribute = 0x07;         // attribute of the characters written
  uint8_t row = 0;                  // the driver's cursor, 0-based
  uint8_t col = 0;
  int addr_state = 0;               // 0 idle, 1 expecting the row byte, 2 the column byte
  uint8_t addr_row = 0;             // the row byte of a cursor address
  uint8_t normal_start = 6, normal_end = 7;  // cursor shapes of the adapter
  uint8_t insert_start = 3, insert_end = 7;
};

struct output_state {
  // Screen output is wanted; off suppresses screen_putc and the redisplay.
  bool screen_updates = true;
  // The :t count; not 0 in tty mode: raw_putc sends nothing and text is
  // shown by verify as lines.
  int16_t tty_mode = 0;
  // Print screen copies every raw_putc byte to the printer.
  bool print_echo = false;
  // Insert mode (else command mode).
  bool insert_mode = false;
  // Set whenever a message is written; the edit loop clears the message line
  // before the next command when it is set.
  bool message_shown = false;
  // From a message's writing until a redraw of the whole window draws over
  // it; message_shown stays set until the next command even then.  A resize
  // carries the bottom row to the new last row only while it holds the message.
  bool message_in_view = false;
  // A command file supplies the keys: nothing but messages reaches the
  // screen until it ends.
  bool cmdfile_active = false;
  // show_message is writing its text: that output reaches the screen even
  // while a command file runs.
  bool message_forced = false;
  // The line typed in tty mode, kept here because every message throws its
  // rest away: 80 characters and a terminating 0.  The keyboard reads it.
  uint8_t tty_line[81] = {};
  // Index of the next character of tty_line; 81 or more means a new line
  // must be typed.
  int16_t tty_line_pos = tty_line_used_up;
  // The line being written while it is to be reported (report_next_line).
  bool reporting = false;
  size_t report_length = 0;
  char report_text[2 * 4096 + 256] = {};
  // The PC screen driver.
  pc_driver_state driver;
};

// The read-only view of the output layer's state.
extern const output_state& output;

// Sets tty_mode for the length of a scope (or up to end()) and gives the old
// value back at its end.
class tty_mode_as {
 public:
  explicit tty_mode_as(int16_t mode);
  ~tty_mode_as();
  tty_mode_as(const tty_mode_as&) = delete;
  tty_mode_as& operator=(const tty_mode_as&) = delete;
  // The old value back now, before the scope ends (nothing more at its end).
  void end();

 private:
  int16_t old_;
  bool ended_ = false;
};

// Sets screen_updates for the length of a scope (or up to end()) and gives
// the old value back at its end.
class screen_updates_as {
 public:
  explicit screen_updates_as(bool on);
  ~screen_updates_as();
  screen_updates_as(const screen_updates_as&) = delete;
  screen_updates_as& operator=(const screen_updates_as&) = delete;
  // The old value back now, before the scope ends (nothing more at its end).
  void end();

 private:
  bool old_;
  bool ended_ = false;
};

}  // namespace screen
