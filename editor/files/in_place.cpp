// Work files in the private folder, the lock on the starting file, and the
// mark of a copy under way.
#include "editor/files/in_place.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/files/links.h"
#include "editor/files/names.h"
#include "editor/files/own_state.h"
#include "editor/files/recovery.h"
#include "editor/output/output.h"

namespace files {

namespace {

// The mark's name for the starting file; "" without a private folder.
std::string mark_name(private_folder folder) {
  return own_files.orig_name[0] ? private_file_name(own_files.orig_name, ".copying", folder) : "";
}

void say(const char* text, const char* more = "") {
  screen::report_next_line();
  screen::write_string(text);
  screen::write_line(more);
}

}  // namespace

int create_work_file_elsewhere() {
  if (own_files.new_file || own_files.orig_name[0] == 0) return 0;
  std::string name = private_file_name(own_files.orig_name, ".$$1", private_folder::made);
  if (name.empty()) return 0;
  platform::dos_file* file = platform::dos_create_new(name.c_str());
  if (file == nullptr) {
    // A running edit of the same file holds it: that is said as beside.
    if (platform::dos_extended_error() == platform::dos_error::sharing)
      std::snprintf(own_files.work_name, name_max + 1, "%s", name.c_str());
    return 0;
  }
  platform::dos_make_private(file);
  std::snprintf(own_files.work_name, name_max + 1, "%s", name.c_str());
  own_files.work_elsewhere = true;
  own_files.out_file = file;
  return 1;
}

int hold_starting_file() {
  if (own_files.new_file || own_files.orig_name[0] == 0 || platform::dos_hold_file(own_files.orig_name)) return 1;
  screen::report_next_line();
  tell_held(own_files.orig_name);
  return 0;
}

void mark_copy_begun(const char* backup, const char* output) {
  std::string name = mark_name(private_folder::made);
  if (name.empty()) return;
  platform::dos_file* mark = platform::dos_create(name.c_str());
  if (mark == nullptr) return;
  platform::dos_make_private(mark);
  std::string text = std::string(backup) + "\n" + output + "\n";
  // A mark that does not reach the disk only leaves a kill unrecognised.
  int ok = platform::dos_write(mark, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ok = ok && platform::dos_sync(mark);
  if (!platform::dos_close(mark) || !ok) (void)platform::dos_delete(name.c_str());
}

void mark_copy_done() {
  std::string name = mark_name(private_folder::named);
  if (!name.empty()) (void)platform::dos_delete(name.c_str());
}

int tell_cut_off_copy() {
  std::string name = mark_name(private_folder::named);
  if (name.empty()) return 0;
  platform::dos_file* mark = platform::dos_open(name.c_str());
  if (mark == nullptr) return 0;
  uint8_t bytes[2 * name_max + 4];
  size_t n = platform::dos_read_block(mark, bytes, sizeof bytes - 1);
  platform::dos_release(mark);
  bytes[n] = 0;
  std::string text(reinterpret_cast<char*>(bytes), n);
  size_t end = text.find('\n');
  std::string backup = text.substr(0, end);
  std::string output = end == std::string::npos ? "" : text.substr(end + 1);
  if (!output.empty() && output.back() == '\n') output.pop_back();
  say(own_files.orig_name, " was being rewritten in place when its edit was cut off: it holds part of each text.");
  if (!backup.empty()) say("Its text as it was is in ", backup.c_str());
  // The output, which its edit had made whole before the copy began, is
  // kept where no later edit removes it.
  if (!output.empty()) {
    std::snprintf(own_files.work_name, name_max + 1, "%s", output.c_str());
    char kept[name_max + 16];
    platform::dos_file_id there;
    if (keep_output(kept, sizeof kept))
      say("The new text is in ", kept);
    else if (platform::dos_name_id(output.c_str(), there))
      say("The new text is in ", output.c_str());
    own_files.work_name[0] = 0;
  }
  (void)platform::dos_delete(name.c_str());
  return 1;
}

}  // namespace files
