// The file names, open files and flags of the edit.
#include "editor/files/names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/files/input_check.h"
#include "editor/files/reader.h"
#include "editor/files/writer.h"
#include "editor/screen/text.h"

namespace files {

char orig_name[name_max + 1];
char in_name[name_max + 1];
char work_name[name_max + 1];
char dest_name[name_max + 1];
platform::dos_file* in_file = nullptr;
platform::dos_file* out_file = nullptr;
int read_only = 0;
int new_file = 0;
int input_eof = 0;
int keep_backup = 1;
int work_elsewhere = 0;
uint16_t read_reserve = 3000;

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
  if (orig_name[0] == 0 || std::strcmp(name, orig_name) != 0) return 1;
  if (std::strlen(orig_name) + 4 > size_t(name_max)) return 0;
  const char ending[] = {'.', '$', '$', digit, 0};
  std::strcat(name, ending);
  return 1;
}

int make_work_name(char* name, int fresh) {
  char formed[name_max + 1];
  if (fresh) {
    if (!replace_extension(name, ".$$1", formed)) return 0;
    // When the cycle's other name is the starting file's (NAME.$$2), both
    // names of the cycle are formed from the whole name from the start, so
    // that ^B never comes back to NAME.$$1, another file's work name.
    formed[std::strlen(formed) - 1] = '2';
    const int second_is_start = std::strcmp(formed, orig_name) == 0;
    formed[std::strlen(formed) - 1] = '1';
    if (second_is_start) {
      if (std::strlen(orig_name) + 4 > size_t(name_max)) return 0;
      std::snprintf(formed, sizeof formed, "%s.$$1", orig_name);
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

void reset_files_state() {
  orig_name[0] = in_name[0] = work_name[0] = dest_name[0] = 0;
  in_file = out_file = nullptr;
  read_only = new_file = input_eof = work_elsewhere = 0;
  keep_backup = 1;
  read_reserve = 3000;
  reset_reader_state();
  reset_writer_state();
  reset_input_check();
}

}  // namespace files
