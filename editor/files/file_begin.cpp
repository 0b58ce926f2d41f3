// The file-beginning cycle: the finished work file becomes the input, and a
// new work file takes the other of the two work names.
#include <cstdio>
#include <cstring>

#include "editor/buffer/store.h"
#include "editor/files/input_check.h"
#include "editor/files/names.h"
#include "editor/files/own_state.h"
#include "editor/files/reader.h"
#include "editor/files/recovery.h"
#include "editor/files/work_file.h"
#include "editor/files/writer.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"

namespace files {

namespace {

// "Error re-opening", with what became of the edit: it goes on read-only,
// and the file that holds the edits so far is named.
void report_reopen_failure(const char* failed, int held = 0) {
  // The message line holds 79 characters; long names are cut there.
  char text[2 * name_max + 96];
  std::snprintf(text, sizeof text, "Error re-opening %s%s: read only, edits in %s ", failed,
                held ? ", held by another edit" : "", own_files.in_name);
  text[79] = 0;
  screen::show_error(text);
}

// Nothing will be written any more; in_name keeps the finished edits.
void continue_read_only() {
  own_files.reopen_failed = true;
  own_files.read_only = true;
  own_files.work_name[0] = 0;
  own_files.dest_name[0] = 0;
  own_files.out_file = nullptr;
}

}  // namespace

int file_beginning() {
  if (own_files.read_only) {
    screen::show_error("Can't: R/O");
    return 0;
  }
  if (own_files.output_failed) {
    screen::show_error(write_failed_text());
    return 0;
  }
  copy_rest();
  if (own_files.output_failed) return 0;
  if (!own_files.new_file) platform::dos_release(own_files.in_file);
  own_files.in_file = nullptr;
  // Only a work file complete on disk may become the input.
  if (!close_work_file()) {
    own_files.input_eof = true;
    return 0;
  }
  // One that another program removed is first written again from what this
  // edit holds of it; one that another program replaced is not the edit's:
  // what this edit holds goes to a recovery file, which the edit reads on.
  char kept[name_max + 16] = {0};
  if (!platform::dos_keep_held(own_files.work_name) && !keep_held_output(kept, sizeof kept)) {
    own_files.input_eof = true;
    continue_read_only();
    screen::show_error("The work file was replaced by another program: read only");
    return 0;
  }
  own_files.new_file = false;
  // A name the system took is never longer than name_max.
  const char* input = kept[0] ? kept : own_files.work_name;
  const size_t input_length = std::strlen(input);
  if (input_length > size_t(name_max)) {
    own_files.input_eof = true;
    continue_read_only();
    screen::show_error("The work file was replaced by another program: read only");
    return 0;
  }
  std::memcpy(own_files.in_name, input, input_length + 1);
  // The old work name is never empty, so the other of .$$1 and .$$2 can
  // always be formed.
  (void)files::make_work_name(own_files.work_name, work_name_step::next);
  start_new_input();
  forget_input_state();
  own_files.in_file = platform::dos_open(own_files.in_name);
  if (own_files.in_file == nullptr) {
    own_files.input_eof = true;
    continue_read_only();
    screen::redraw_window();
    report_reopen_failure(own_files.in_name);
    return 0;
  }
  own_files.input_eof = false;
  // After the first cycle this name is the previous input, now superseded;
  // a file of that name that another running edit holds is left alone.
  own_files.out_file = platform::dos_create_new(own_files.work_name);
  if (own_files.out_file != nullptr && own_files.work_elsewhere) platform::dos_make_private(own_files.out_file);
  if (own_files.out_file == nullptr) {
    const int held = platform::dos_extended_error() == platform::dos_error::sharing;
    char failed[name_max + 1];
    std::strcpy(failed, own_files.work_name);
    continue_read_only();
    (void)fill_buffer();  // read-only from here: the buffer shows what it could read
    screen::redraw_window();
    report_reopen_failure(failed, held);
    return 0;
  }
  int r = fill_buffer();
  screen::redraw_window();
  return r;
}

}  // namespace files
