// Reads of the input that stop once another program has changed the file.
#include "editor/files/input_check.h"

#include <cstdio>
#include <cstring>

#include "editor/files/names.h"
#include "editor/files/own_state.h"
#include "editor/files/reader.h"
#include "editor/output/output.h"

namespace files {

namespace {

int same_file(platform::dos_file* file) {
  platform::dos_file_state now = {};
  // A file whose state cannot be had is taken as it is: it cannot be
  // compared, and refusing it would end every edit of such a file.
  if (!platform::dos_state(file, now)) return 1;
  if (!own_files.check.state_taken) {
    own_files.check.first_state = now;
    own_files.check.state_taken = true;
    if (!own_files.check.start_id_taken && std::strcmp(own_files.in_name, own_files.orig_name) == 0)
      own_files.check.start_id_taken = platform::dos_file_id_of(file, own_files.check.start_id);
    return 1;
  }
  // The files of /proc report no size, whatever they hold, and no time
  // worth comparing; a file that was empty only counts as changed once it
  // has text.
  if (own_files.check.first_state.size == 0) return now.size == 0;
  return now.size == own_files.check.first_state.size && now.changed_ns == own_files.check.first_state.changed_ns &&
         now.size >= now.read_to;
}

void note_changed() {
  own_files.input_changed = true;
  own_files.check.this_input_changed = true;
  std::snprintf(own_files.changed_name, sizeof own_files.changed_name, "%s", own_files.in_name);
}

void tell_changed() {
  note_changed();
  own_files.input_cut_short = true;
  char text[name_max + 80];
  std::snprintf(text, sizeof text, "%s was changed by another program; no more is read from it", own_files.in_name);
  // Shown as an error, which also goes to standard error when nothing is
  // drawn.
  // Cut at the width of the message line.
  std::snprintf(own_files.check.change_message, sizeof own_files.check.change_message, "%.78s ", text);
  screen::show_error(own_files.check.change_message);
  own_files.check.change_message_pending = true;
}

}  // namespace

void check_input() {
  if (own_files.new_file || own_files.in_file == nullptr || (own_files.input_eof && !own_files.input_held)) return;
  if (own_files.check.this_input_changed) return;  // told already; nothing is left to read
  if (same_file(own_files.in_file)) return;
  tell_changed();
  start_new_input();
  own_files.input_eof = true;
}

void check_input_at_end() {
  if (own_files.new_file || own_files.in_file == nullptr || own_files.check.this_input_changed) return;
  if (!same_file(own_files.in_file)) note_changed();
}

int starting_file_moved() {
  if (!own_files.check.start_id_taken || own_files.new_file) return 0;
  platform::dos_file_id now;
  // A starting file removed meanwhile leaves nothing to keep or to lose.
  if (!platform::dos_name_id(own_files.orig_name, now)) return 0;
  if (now.device == own_files.check.start_id.device && now.inode == own_files.check.start_id.inode &&
      now.size == own_files.check.start_id.size && now.changed_ns == own_files.check.start_id.changed_ns)
    return 0;
  own_files.input_changed = true;
  std::snprintf(own_files.changed_name, sizeof own_files.changed_name, "%s", own_files.orig_name);
  return 1;
}

size_t read_input_block(platform::dos_file* file, uint8_t* out, size_t max) {
  if (own_files.check.this_input_changed) return 0;
  // The file's state is first taken before anything is read of it; after
  // that the look after each read also covers the time before it, as a
  // change stays to be seen.
  if (!own_files.check.state_taken && !same_file(file)) {
    tell_changed();
    return 0;
  }
  size_t n = platform::dos_read_block(file, out, max);
  if (!same_file(file)) {
    tell_changed();
    return 0;
  }
  return n;
}

void show_change_again() {
  if (!own_files.check.change_message_pending) return;
  own_files.check.change_message_pending = false;
  screen::show_error(own_files.check.change_message);
}

void forget_input_state() {
  own_files.check.state_taken = false;
  own_files.check.this_input_changed = false;
  own_files.check.first_state = {};
}

}  // namespace files
