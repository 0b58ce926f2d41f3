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
#include "editor/output/keys.h"
#include "editor/input/own_state.h"
#include "editor/output/output.h"
#include "platform/platform.h"

namespace input {

namespace {

paste_state& paste = own_input.paste;

uint8_t key_for(int16_t code) {
  uint8_t (*command_key)(int16_t) = own_input.hooks.command_key;
  return command_key != nullptr ? command_key(code) : 0;
}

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
  paste.restore_autoindent = config::cfg_autoindent != 0;
  paste.restore_wrap = config::cfg_wrap_width > 1 ? config::cfg_wrap_width : int16_t(0);
  std::string text;
  if (paste.restore_autoindent) text += set_parameter_text(0, 'a');
  if (paste.restore_wrap) text += set_parameter_text(0, 'w');
  paste.settings_off = !text.empty();
  return text;
}

std::string settings_back_text() {
  std::string text;
  if (paste.restore_autoindent) text += set_parameter_text(1, 'a');
  if (paste.restore_wrap) text += set_parameter_text(paste.restore_wrap, 'w');
  return text;
}

// The rest of the paste goes, with the bell once.
void start_dropping() {
  if (!paste.dropping) platform::bell();
  paste.dropping = 1;
}

// A pasted character on its way out: the insert engine's text is given room
// first.
uint8_t deliver(uint8_t ch) {
  paste.char_pasted = 1;
  if (paste.use == paste_way::into_insert && own_input.hooks.make_paste_room != nullptr) own_input.hooks.make_paste_room();
  return ch;
}

// 1 while the reader now waiting takes the paste's text.
int text_wanted() {
  if (paste.phase == paste_phase::insert) return paste.use == paste_way::into_insert;
  return paste.use == paste_way::into_insert || (paste.use == paste_way::by_mode && screen::output.insert_mode);
}

// The first byte of a paste: 1 with the character to deliver.
int begin_paste(uint8_t first, uint8_t& ch) {
  paste.settings_off = 0;
  if (paste.use == paste_way::as_command) {
    uint8_t insert_key = key_for(config::cmd_insert);
    if (insert_key != 0) {
      log_text(settings_off_text());
      paste.phase = paste_phase::insert;
      paste.held = first;
      ch = insert_key;
      return 1;
    }
  } else if (text_wanted()) {
    paste.phase = paste_phase::text;
    if (paste.use == paste_way::into_insert) {
      std::string off = settings_off_text();
      // A key table without an insert key cannot leave the insert and
      // come back to it in the log: the text is logged as it stands.
      uint8_t insert_key = key_for(config::cmd_insert);
      if (paste.settings_off && insert_key != 0) log_text(std::string(1, char(esc)) + off + char(insert_key));
    }
    ch = first;
    return 1;
  }
  paste.phase = paste_phase::dropped;
  paste.dropping = 1;
  platform::bell();
  return 0;
}

// The end of a paste: 1 with the character to deliver.
int end_paste(uint8_t& ch) {
  const paste_phase was = paste.phase;
  paste.phase = paste_phase::none;
  paste.dropping = 0;
  int insert_goes_on = paste.use == paste_way::into_insert;
  if (was == paste_phase::insert) {
    if (insert_goes_on) {
      paste.tail = settings_back_text();
      ch = esc;
      return 1;
    }
    log_text(settings_back_text());
  } else if (was == paste_phase::text && paste.settings_off) {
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
    if (paste.held_typed >= 0) {
      uint8_t typed = uint8_t(paste.held_typed);
      paste.held_typed = -1;
      paste.char_pasted = 0;
      return typed;
    }
    if (paste.held >= 0) {
      uint8_t first = uint8_t(paste.held);
      paste.held = -1;
      if (text_wanted()) return deliver(first);
      start_dropping();
      continue;
    }
    int k = platform::read_key_or_paste_end();
    uint8_t ch = 0;
    if (k == platform::paste_end) {
      if (end_paste(ch)) {
        paste.char_pasted = 0;
        return ch;
      }
      continue;
    }
    if (!platform::key_pasted()) {
      // A typed key always comes after the paste's end; should the end have
      // been lost, the paste is over now.
      paste.char_pasted = 0;
      if (paste.phase != paste_phase::none && end_paste(ch)) {
        paste.held_typed = k;
        return ch;
      }
      return uint8_t(k);
    }
    if (paste.phase == paste_phase::none) {
      if (begin_paste(uint8_t(k), ch)) {
        if (paste.phase == paste_phase::text) return deliver(ch);
        paste.char_pasted = 0;
        return ch;
      }
      continue;
    }
    if (!paste.dropping && text_wanted()) return deliver(uint8_t(k));
    // The rest of a paste whose insert has ended (at a character it cannot
    // take, or where the store is full) goes, as does the rest of a paste
    // that filled a find pattern.
    start_dropping();
  }
}

void log_paste_tail() {
  if (paste.tail.empty()) return;
  std::string text;
  text.swap(paste.tail);
  log_text(text);
}

void reset_paste_state() { own_input.paste = {}; }

paste_use_guard::paste_use_guard(paste_way way) : before_(own_input.paste.use) { own_input.paste.use = way; }

paste_use_guard::~paste_use_guard() { own_input.paste.use = before_; }

void clear_char_pasted() { own_input.paste.char_pasted = false; }

void set_command_key(uint8_t (*command_key)(int16_t code)) { own_input.hooks.command_key = command_key; }

void set_make_paste_room(void (*make_paste_room)()) { own_input.hooks.make_paste_room = make_paste_room; }

}  // namespace input
