// Reads of the input that stop once another program has changed the file.
#include "editor/files/input_check.h"

#include <cstdio>
#include <cstring>

#include "editor/files/names.h"
#include "editor/files/reader.h"
#include "editor/screen/output.h"

namespace files {

int input_changed = 0;
int input_cut_short = 0;
char changed_name[name_max + 1];

namespace {

// The input's size and time of change at its first read.
int state_taken = 0;
platform::dos_file_state first_state = {};
// Set once the input open now was found changed.
int this_input_changed = 0;
// The starting file as its first read found it: the file its name reached,
// its size and its time of change.
int start_id_taken = 0;
platform::dos_file_id start_id = {};
// The message about it, until it has been shown after the command.
char change_message[80];
int change_message_pending = 0;

int same_file(platform::dos_file* file) {
  platform::dos_file_state now = {};
  // A file whose state cannot be had is taken as it is: it cannot be
  // compared, and refusing it would end every edit of such a file.
  if (!platform::dos_state(file, now)) return 1;
  if (!state_taken) {
    first_state = now;
    state_taken = 1;
    if (!start_id_taken && std::strcmp(in_name, orig_name) == 0)
      start_id_taken = platform::dos_file_id_of(file, start_id);
    return 1;
  }
  // The files of /proc report no size, whatever they hold, and no time
  // worth comparing; a file that was empty only counts as changed once it
  // has text.
  if (first_state.size == 0) return now.size == 0;
  return now.size == first_state.size && now.changed_ns == first_state.changed_ns && now.size >= now.read_to;
}

void note_changed() {
  input_changed = 1;
  this_input_changed = 1;
  std::snprintf(changed_name, sizeof changed_name, "%s", in_name);
}

void tell_changed() {
  note_changed();
  input_cut_short = 1;
  char text[name_max + 80];
  std::snprintf(text, sizeof text, "%s was changed by another program; no more is read from it", in_name);
  // Shown as an error, which also goes to standard error when nothing is
  // drawn.
  // Cut at the width of the message line.
  std::snprintf(change_message, sizeof change_message, "%.78s ", text);
  screen::show_error(change_message);
  change_message_pending = 1;
}

}  // namespace

void check_input() {
  if (new_file || in_file == nullptr || (input_eof && !input_held)) return;
  if (this_input_changed) return;  // told already; nothing is left to read
  if (same_file(in_file)) return;
  tell_changed();
  start_new_input();
  input_eof = 1;
}

void check_input_at_end() {
  if (new_file || in_file == nullptr || this_input_changed) return;
  if (!same_file(in_file)) note_changed();
}

int starting_file_moved() {
  if (!start_id_taken || new_file) return 0;
  platform::dos_file_id now;
  // A starting file removed meanwhile leaves nothing to keep or to lose.
  if (!platform::dos_name_id(orig_name, now)) return 0;
  if (now.device == start_id.device && now.inode == start_id.inode && now.size == start_id.size &&
      now.changed_ns == start_id.changed_ns)
    return 0;
  input_changed = 1;
  std::snprintf(changed_name, sizeof changed_name, "%s", orig_name);
  return 1;
}

size_t read_input_block(platform::dos_file* file, uint8_t* out, size_t max) {
  if (this_input_changed) return 0;
  if (!same_file(file)) {
    tell_changed();
    return 0;
  }
  size_t n = platform::dos_read_block(file, out, max);
  if (n != 0 && !same_file(file)) {
    tell_changed();
    return 0;
  }
  return n;
}

void show_change_again() {
  if (!change_message_pending) return;
  change_message_pending = 0;
  screen::show_error(change_message);
}

void forget_input_state() {
  state_taken = 0;
  this_input_changed = 0;
  first_state = {};
}

void reset_input_check() {
  forget_input_state();
  input_changed = 0;
  input_cut_short = 0;
  start_id_taken = 0;
  start_id = {};
  changed_name[0] = 0;
  change_message_pending = 0;
}

}  // namespace files
