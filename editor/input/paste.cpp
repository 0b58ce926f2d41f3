// Pastes from the terminal.  Their text comes marked from the keyboard; here
// it goes where the waiting reader takes text, or becomes an insert command
// at the command level, or is dropped.
//
// In the command log a paste is what replays it: at the command level the
// insert key, the text and ESC; inside an insert, the text.  Pasted text is
// neither indented nor wrapped, which a replay could not know: when
// autoindent or the wrap is on, the log turns them off around the pasted
// text with the parameter command ("0:a", "0:w") and back on after it, and a
// paste inside an insert is logged as an insert of its own (ESC, the
// settings, the insert key before the text; ESC, the settings, the insert
// key after it), so the text around it is the same as well.
#include "editor/input/paste.h"

#include <string>

#include "config/record/commands.h"
#include "config/record/record.h"
#include "editor/input/command_log.h"
#include "editor/input/keys.h"
#include "editor/screen/output.h"
#include "platform/platform.h"

namespace input {

int16_t paste_use = paste_by_mode;
int16_t char_pasted = 0;
uint8_t (*command_key)(int16_t code) = nullptr;
void (*make_paste_room)() = nullptr;

namespace {

// Where the paste that is coming in goes.
enum { no_paste, pasting_text, pasting_insert, pasting_dropped };
int state = no_paste;
int dropping = 0;     // the rest of the paste goes: nothing takes it any more
int held = -1;        // a pasted byte kept back behind the insert key
int held_typed = -1;  // a typed key kept back behind the ESC that ends a paste's insert
int restore_autoindent = 0;
int16_t restore_wrap = 0;
int settings_off = 0;  // the log turned autoindent or the wrap off for the paste
std::string tail;      // written to the log after the character just logged

uint8_t key_for(int16_t code) { return command_key != nullptr ? command_key(code) : 0; }

void log_text(const std::string& text) {
  for (char c : text) log_char(uint8_t(c));
}

std::string set_parameter_text(int value, char letter) {
  uint8_t key = key_for(config::cmd_set_parameter);
  if (key == 0) return "";
  return std::to_string(value) + char(key) + letter;
}

// The parameter commands that turn autoindent and the wrap off in a replay,
// noting what puts them back; empty when both are off already.
std::string settings_off_text() {
  restore_autoindent = config::cfg_autoindent != 0;
  restore_wrap = config::cfg_wrap_width > 1 ? config::cfg_wrap_width : int16_t(0);
  std::string text;
  if (restore_autoindent) text += set_parameter_text(0, 'a');
  if (restore_wrap) text += set_parameter_text(0, 'w');
  settings_off = !text.empty();
  return text;
}

std::string settings_back_text() {
  std::string text;
  if (restore_autoindent) text += set_parameter_text(1, 'a');
  if (restore_wrap) text += set_parameter_text(restore_wrap, 'w');
  return text;
}

// The rest of the paste goes, with the bell once.
void start_dropping() {
  if (!dropping) platform::bell();
  dropping = 1;
}

// A pasted character on its way out: the insert engine's text is given room
// first.
uint8_t deliver(uint8_t ch) {
  char_pasted = 1;
  if (paste_use == paste_into_insert && make_paste_room != nullptr) make_paste_room();
  return ch;
}

// 1 while the reader now waiting takes the paste's text.
int text_wanted() {
  if (state == pasting_insert) return paste_use == paste_into_insert;
  return paste_use == paste_into_insert || (paste_use == paste_by_mode && screen::output.insert_mode);
}

// The first byte of a paste: 1 with the character to deliver.
int begin_paste(uint8_t first, uint8_t& ch) {
  settings_off = 0;
  if (paste_use == paste_as_command) {
    uint8_t insert_key = key_for(config::cmd_insert);
    if (insert_key != 0) {
      log_text(settings_off_text());
      state = pasting_insert;
      held = first;
      ch = insert_key;
      return 1;
    }
  } else if (text_wanted()) {
    state = pasting_text;
    if (paste_use == paste_into_insert) {
      std::string off = settings_off_text();
      // A key table without an insert key cannot leave the insert and
      // come back to it in the log: the text is logged as it stands.
      uint8_t insert_key = key_for(config::cmd_insert);
      if (settings_off && insert_key != 0) log_text(std::string(1, char(esc)) + off + char(insert_key));
    }
    ch = first;
    return 1;
  }
  state = pasting_dropped;
  dropping = 1;
  platform::bell();
  return 0;
}

// The end of a paste: 1 with the character to deliver.
int end_paste(uint8_t& ch) {
  int was = state;
  state = no_paste;
  dropping = 0;
  int insert_goes_on = paste_use == paste_into_insert;
  if (was == pasting_insert) {
    if (insert_goes_on) {
      tail = settings_back_text();
      ch = esc;
      return 1;
    }
    log_text(settings_back_text());
  } else if (was == pasting_text && settings_off) {
    const uint8_t insert_key = key_for(config::cmd_insert);
    if (!insert_goes_on)
      log_text(settings_back_text());
    else if (insert_key != 0)
      log_text(std::string(1, char(esc)).append(settings_back_text()).append(1, char(insert_key)));
  }
  return 0;
}

}  // namespace

uint8_t next_key() {
  for (;;) {
    if (held_typed >= 0) {
      uint8_t typed = uint8_t(held_typed);
      held_typed = -1;
      char_pasted = 0;
      return typed;
    }
    if (held >= 0) {
      uint8_t first = uint8_t(held);
      held = -1;
      if (text_wanted()) return deliver(first);
      start_dropping();
      continue;
    }
    int k = platform::read_key_or_paste_end();
    uint8_t ch = 0;
    if (k == platform::paste_end) {
      if (end_paste(ch)) {
        char_pasted = 0;
        return ch;
      }
      continue;
    }
    if (!platform::key_pasted()) {
      // A typed key always comes after the paste's end; should the end have
      // been lost, the paste is over now.
      char_pasted = 0;
      if (state != no_paste && end_paste(ch)) {
        held_typed = k;
        return ch;
      }
      return uint8_t(k);
    }
    if (state == no_paste) {
      if (begin_paste(uint8_t(k), ch)) {
        if (state == pasting_text) return deliver(ch);
        char_pasted = 0;
        return ch;
      }
      continue;
    }
    if (!dropping && text_wanted()) return deliver(uint8_t(k));
    // The rest of a paste whose insert has ended (at a character it cannot
    // take, or where the store is full) goes, as does the rest of a paste
    // that filled a find pattern.
    start_dropping();
  }
}

void log_paste_tail() {
  if (tail.empty()) return;
  std::string text;
  text.swap(tail);
  log_text(text);
}

void reset_paste_state() {
  paste_use = paste_by_mode;
  char_pasted = 0;
  state = no_paste;
  dropping = 0;
  held = -1;
  held_typed = -1;
  settings_off = 0;
  tail.clear();
}

}  // namespace input
