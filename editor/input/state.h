// The character stream's state: the command file, the command log, the paste
// coming in, the repeat buffers and the reply line's held key, in one object
// that the library owns.  Others read it through input_view and change it
// through the functions of the library's headers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace input {

constexpr int rpt_buffers = 5;
constexpr int rpt_size = 102;  // body, ">" and 0

// How the reader now waiting takes a paste.
enum class paste_way : int16_t {
  by_mode,      // as text while insert_mode is 1 (a find pattern), else dropped
  as_command,   // the first key of a command: the paste becomes an insert
  into_insert,  // the insert engine's text: the paste is inserted as it stands
  refused,      // a repeat loop being defined, a full find pattern: the paste is dropped
};

// Where the paste that is coming in goes.
enum class paste_phase { none, text, insert, dropped };

// The command log BACKUP.LOG.
struct command_log_state {
  // Nonzero when the command log is written (from the options; the
  // configuration record's command-log word passes through it whole).
  int16_t enabled = 0;
  // The open log, or nullptr.
  platform::dos_file* file = nullptr;
  // 1-based column of the next log character; lines hold 63.
  int16_t column = 1;
  // A write or the close of the log failed; it has been said once.
  bool failed = false;
};

// A paste from the terminal on its way to the reader.
struct paste_state {
  // How the reader now waiting takes a paste.
  paste_way use = paste_way::by_mode;
  // The character the keyboard gave last is pasted text: the insert engine
  // neither indents nor wraps it.
  bool char_pasted = false;
  paste_phase phase = paste_phase::none;
  // The rest of the paste goes: nothing takes it any more.
  bool dropping = false;
  // A pasted byte kept back behind the insert key (-1: none).
  int held = -1;
  // A typed key kept back behind the ESC that ends a paste's insert (-1: none).
  int held_typed = -1;
  // What the log's settings commands put back after the paste.
  bool restore_autoindent = false;
  int16_t restore_wrap = 0;
  // The log turned autoindent or the wrap off for the paste.
  bool settings_off = false;
  // Written to the log after the character just logged.
  std::string tail;
};

// The five repeat buffers.
struct repeat_state {
  // Stored body of each buffer, always followed by ">" and a 0 within its bytes.
  uint8_t rpt_text[rpt_buffers][rpt_size] = {{'>'}, {'>'}, {'>'}, {'>'}, {'>'}};
  // Iterations still to run; above 0 means the buffer is running.
  int16_t rpt_count[rpt_buffers] = {};
  // Index of the next character to read from rpt_text.
  int16_t rpt_pos[rpt_buffers] = {};
  // Length of the body: the index of the closing ">".
  int16_t rpt_len[rpt_buffers] = {};
  // The current buffer, 0 to 4: the one that <, &, #0, ^E without a count
  // and the reader use.
  int16_t rpt_current = 0;
  // A stored carriage return has been erased in the definition being typed
  // (the screen can no longer be erased backwards).
  bool rpt_newline = false;
};

// The calls into the layers above, set once by the edit loop; a reset
// leaves them as they are.
struct stream_hooks {
  // The window's redraw, run when the "@" prompt is answered and when a
  // command file ends; nullptr draws nothing.
  void (*cmdfile_redraw)() = nullptr;
  // A key that the key table and the synonyms turn into the command `code`,
  // or 0 when none does: the command reader's mapping.
  uint8_t (*command_key)(int16_t code) = nullptr;
  // Called before each pasted character goes to the insert engine, so that
  // room can be made for it.
  void (*make_paste_room)() = nullptr;
};

struct input_state {
  // The open command file, or nullptr.
  platform::dos_file* cmd_file = nullptr;
  command_log_state log;
  paste_state paste;
  repeat_state repeat;
  // A typed key that came where the rest of a paste was being dropped: the
  // reply line reads it next (-1: none).
  int reply_held_key = -1;
  stream_hooks hooks;
};

// The read-only view for the other libraries.
extern const input_state& input_view;

// The whole stream back to its start (any command file and log let go); the
// hooks stay.
void reset_input_state();

}  // namespace input
