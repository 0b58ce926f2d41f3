// The file names, open files and flags of the edit.
#include "editor/files/names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/files/input_check.h"
#include "editor/files/links.h"
#include "editor/files/own_state.h"
#include "editor/files/reader.h"
#include "editor/files/recovery.h"
#include "editor/files/writer.h"
#include "editor/output/text.h"

namespace files {

// The extension is what follows the last "." of the file's own name, not of a
// directory above it: a dot in a directory name would put the work file and
// the backup into the parent directory, over files the edit has nothing to do
// with.  A name that starts with its only dot has no extension.
int replace_extension(const char* name, const char* ending, char* out) {
  int16_t base = int16_t(std::max(screen::last_index(name, '/'), screen::last_index(name, '\\')) + 1);
  int16_t dot = screen::last_index(name + base, '.');
  size_t keep = dot > 0 ? size_t(base + dot) : std::strlen(name);
  if (keep + std::strlen(ending) > size_t(name_max)) return 0;
  std::memmove(out, name, keep);
  std::strcpy(out + keep, ending);
  return 1;
}

// A work name that would be the starting file's own name (the file edited
// is NAME.$$1, or NAME.$$2 and the cycle comes to it) would cost the file its
// text: the whole name takes the ending then, NAME.$$1.$$1.
static int away_from_starting_file(char* name, char digit) {
  if (own_files.orig_name[0] == 0 || std::strcmp(name, own_files.orig_name) != 0) return 1;
  if (std::strlen(own_files.orig_name) + 4 > size_t(name_max)) return 0;
  const char ending[] = {'.', '$', '$', digit, 0};
  std::strcat(name, ending);
  return 1;
}

int make_work_name(char* name, work_name_step step) {
  char formed[name_max + 1];
  if (step == work_name_step::first) {
    if (!replace_extension(name, ".$$1", formed)) return 0;
    // When the cycle's other name is the starting file's (NAME.$$2), both
    // names of the cycle are formed from the whole name from the start, so
    // that ^B never comes back to NAME.$$1, another file's work name.
    formed[std::strlen(formed) - 1] = '2';
    const int second_is_start = std::strcmp(formed, own_files.orig_name) == 0;
    formed[std::strlen(formed) - 1] = '1';
    if (second_is_start) {
      const size_t length = std::strlen(own_files.orig_name);
      if (length + 4 > size_t(name_max)) return 0;
      std::memcpy(formed, own_files.orig_name, length);
      std::memcpy(formed + length, ".$$1", 5);
    }
  } else {
    size_t len = std::strlen(name);
    if (len == 0) return 0;
    std::strcpy(formed, name);
    formed[len - 1] = formed[len - 1] == '1' ? '2' : '1';
  }
  if (!away_from_starting_file(formed, formed[std::strlen(formed) - 1])) return 0;
  std::strcpy(name, formed);
  return 1;
}

void reset_files_state() { own_files = {}; }

void set_switch_defaults() {
  own_files.read_only = false;
  own_files.new_file = false;
  own_files.keep_backup = true;
  own_files.read_reserve = 3000;
}

void set_read_only(bool on) { own_files.read_only = on; }

void set_keep_backup(bool on) { own_files.keep_backup = on; }

void set_read_reserve(uint16_t bytes) { own_files.read_reserve = bytes; }

void set_starting_name(const char* name) {
  std::snprintf(own_files.orig_name, sizeof own_files.orig_name, "%s", name);
}

void set_output_name(const char* name) {
  std::snprintf(own_files.dest_name, sizeof own_files.dest_name, "%s", name);
}

void set_input_name(const char* name) { std::snprintf(own_files.in_name, sizeof own_files.in_name, "%s", name); }

void set_work_name(const char* name) {
  std::snprintf(own_files.work_name, sizeof own_files.work_name, "%s", name);
}

int open_starting_file() {
  own_files.in_file = platform::dos_open(own_files.orig_name);
  return own_files.in_file != nullptr;
}

void start_new_file() {
  own_files.dest_name[0] = 0;
  own_files.new_file = true;
  own_files.read_only = false;
}

void name_edit() {
  follow_link(own_files.orig_name);
  set_recovery_name(own_files.orig_name);
  own_files.input_eof = false;
  std::strcpy(own_files.in_name, own_files.orig_name);
  std::strcpy(own_files.work_name, own_files.orig_name);
  if (own_files.dest_name[0] == 0) std::strcpy(own_files.dest_name, own_files.orig_name);
}

int reopen_input() {
  if (own_files.new_file) {
    own_files.in_name[0] = 0;
    own_files.orig_name[0] = 0;
    return 1;
  }
  platform::dos_release(own_files.in_file);
  own_files.in_file = platform::dos_open(own_files.in_name);
  return own_files.in_file != nullptr;
}

int form_work_name() { return make_work_name(own_files.work_name, work_name_step::first); }

int create_work_file() {
  own_files.out_file = platform::dos_create_new(own_files.work_name);
  return own_files.out_file != nullptr;
}

void drop_work_file() {
  platform::dos_release(own_files.out_file);
  own_files.out_file = nullptr;
  (void)platform::dos_delete(own_files.work_name);
}

void give_up_output() {
  own_files.work_name[0] = 0;
  own_files.dest_name[0] = 0;
  own_files.out_file = nullptr;
  own_files.read_only = true;
}

void release_input() {
  platform::dos_release(own_files.in_file);
  own_files.in_file = nullptr;
}

void set_input_ended() { own_files.input_eof = true; }

void abandon_files() {
  if (!own_files.new_file) platform::dos_release(own_files.in_file);
  if (!own_files.read_only) platform::dos_release(own_files.out_file);  // the work file goes
  own_files.in_file = nullptr;
  own_files.out_file = nullptr;
  if (!own_files.read_only && own_files.work_name[0]) platform::dos_delete(own_files.work_name);
}

void set_input_file(platform::dos_file* file) { own_files.in_file = file; }

void set_work_file(platform::dos_file* file) { own_files.out_file = file; }

}  // namespace files
