// Keeping the text of an edit that a signal ended.
#include "editor/files/recovery.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/files/work_file.h"
#include "editor/files/writer.h"
#include "platform/platform.h"

namespace files {

namespace {

// NAME.rec. of the edited file; empty before its name is settled.
char recovery_stem[name_max + 8];

void copy_out(const std::string& name, char* out, size_t size) {
  if (size > 0) std::snprintf(out, size, "%s", name.c_str());
}

// The work file complete: during the edit the buffer and the rest of the
// input are written to it first; once the end of the edit has closed it, it
// is complete already.
int complete_work_file() {
  if (out_file == nullptr) return !output_failed;
  copy_rest();
  return close_work_file();
}

}  // namespace

void set_recovery_name(const char* name) {
  std::snprintf(recovery_stem, sizeof recovery_stem, "%s.rec.", name);
}

int edit_name_settled() { return recovery_stem[0] != 0; }

int find_recovery_file(char* out, size_t size) {
  if (recovery_stem[0] == 0) return 0;
  std::string last = platform::dos_last_numbered(recovery_stem);
  copy_out(last, out, size);
  return !last.empty();
}

int keep_recovery_file(char* out, size_t size) {
  copy_out("", out, size);
  // Read-only, or before the work file exists or the text was touched:
  // the starting file holds all there is.
  if (read_only || work_name[0] == 0 || recovery_stem[0] == 0 || !buffer::text_changed) return 0;
  platform::hold_signals();
  int kept = -1;
  if (complete_work_file()) {
    std::string made;
    if (!new_file && orig_name[0] && platform::dos_same_contents(work_name, orig_name)) {
      // Changed and changed back: nothing to keep.
      platform::dos_delete(work_name);
      kept = 0;
    } else if (platform::dos_rename_numbered(work_name, recovery_stem, made)) {
      copy_out(made, out, size);
      kept = 1;
    } else {
      copy_out(work_name, out, size);
    }
    // Kept, or left where it is: it must not be deleted as a work file now.
    work_name[0] = 0;
  } else {
    // An incomplete copy would pass for the edit: it goes.
    platform::dos_delete(work_name);
    work_name[0] = 0;
  }
  platform::release_signals();
  return kept;
}

int keep_held_output(char* out, size_t size) {
  copy_out("", out, size);
  if (work_name[0] == 0 || recovery_stem[0] == 0) return 0;
  std::string made;
  if (!platform::dos_keep_held_numbered(work_name, recovery_stem, made)) return 0;
  copy_out(made, out, size);
  return 1;
}

}  // namespace files
