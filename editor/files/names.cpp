// The file names, open files and flags of the edit.
#include "editor/files/names.h"

#include "editor/files/input_check.h"
#include "editor/files/reader.h"
#include "editor/files/writer.h"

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
uint16_t read_reserve = 3000;

void reset_files_state() {
  orig_name[0] = in_name[0] = work_name[0] = dest_name[0] = 0;
  in_file = out_file = nullptr;
  read_only = new_file = input_eof = 0;
  keep_backup = 1;
  read_reserve = 3000;
  reset_reader_state();
  reset_writer_state();
  reset_input_check();
}

}  // namespace files
