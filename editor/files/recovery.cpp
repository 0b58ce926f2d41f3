// Keeping the text of an edit that a signal ended.
#include "editor/files/recovery.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/files/own_state.h"
#include "editor/files/work_file.h"
#include "editor/files/writer.h"
#include "platform/platform.h"

namespace files {

namespace {

void copy_out(const std::string& name, char* out, size_t size) {
  if (size > 0) std::snprintf(out, size, "%s", name.c_str());
}

// The stem of the edited file's recovery files in the user's private folder,
// or "" (the folder made, or only named).
std::string private_stem(private_folder folder) {
  if (own_files.recovery_stem[0] == 0) return "";
  std::string name = own_files.recovery_stem;
  name.resize(name.size() - 5);  // without ".rec."
  return private_file_name(name.c_str(), ".rec.", folder);
}

// The work file complete: during the edit the buffer and the rest of the
// input are written to it first; once the end of the edit has closed it, it
// is complete already.
int complete_work_file() {
  if (own_files.out_file == nullptr) return !own_files.output_failed;
  copy_rest();
  return close_work_file();
}

// The closed, complete file `name` of this edit under the first free
// recovery name: beside the file, else in the private folder (renamed, or
// copied from what this edit holds of it).  The name kept goes to `made`.
int keep_as_recovery(const char* name, std::string& made) {
  if (platform::dos_rename_numbered(name, own_files.recovery_stem, made)) return 1;
  std::string stem = private_stem(private_folder::made);
  if (stem.empty()) return 0;
  if (platform::dos_rename_numbered(name, stem.c_str(), made)) return 1;
  if (!platform::dos_keep_held_numbered(name, stem.c_str(), made)) return 0;
  (void)platform::dos_delete(name);
  return 1;
}

}  // namespace

void set_recovery_name(const char* name) {
  std::snprintf(own_files.recovery_stem, sizeof own_files.recovery_stem, "%s.rec.", name);
}

int edit_name_settled() { return own_files.recovery_stem[0] != 0; }

std::string private_file_name(const char* name, const char* ending, private_folder folder) {
  std::string dir = platform::dos_private_dir(folder == private_folder::made);
  if (dir.empty()) return "";
  // The file's own name (its start, where it is long), and a sum of its
  // whole path from the root, so that files of one name in two folders
  // keep apart.
  std::string path = platform::dos_absolute(name);
  uint64_t sum = 14695981039346656037ull;
  for (unsigned char ch : path) sum = (sum ^ ch) * 1099511628211ull;
  size_t slash = path.rfind('/');
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1, 100);
  char tail[24];
  std::snprintf(tail, sizeof tail, "-%016llx", static_cast<unsigned long long>(sum));
  std::string made = dir + "/" + base + tail + ending;
  return made.size() > size_t(name_max) ? "" : made;
}

int find_recovery_file(char* out, size_t size) {
  if (own_files.recovery_stem[0] == 0) return 0;
  std::string last = platform::dos_last_numbered(own_files.recovery_stem);
  // One in the private folder too: the one made last is named.
  std::string stem = private_stem(private_folder::named);
  std::string kept = stem.empty() ? "" : platform::dos_last_numbered(stem.c_str());
  platform::dos_file_id a, b;
  if (!kept.empty() && (last.empty() || !platform::dos_name_id(last.c_str(), a) ||
                        (platform::dos_name_id(kept.c_str(), b) && b.changed_ns >= a.changed_ns)))
    last = kept;
  copy_out(last, out, size);
  return !last.empty();
}

int keep_edits(char* name, size_t size) {
  if (name[0] == 0 || own_files.recovery_stem[0] == 0) return 0;
  std::string made;
  if (!keep_as_recovery(name, made)) return 0;
  copy_out(made, name, size);
  return 1;
}

int keep_output(char* out, size_t size) {
  copy_out(own_files.work_name, out, size);
  if (own_files.work_name[0] == 0 || own_files.recovery_stem[0] == 0) return 0;
  std::string made;
  if (!keep_as_recovery(own_files.work_name, made)) return 0;
  copy_out(made, out, size);
  own_files.work_name[0] = 0;
  return 1;
}

int keep_recovery_file(char* out, size_t size) {
  copy_out("", out, size);
  // Read-only, or before the work file exists or the text was touched:
  // the starting file holds all there is.
  if (own_files.read_only || own_files.work_name[0] == 0 || own_files.recovery_stem[0] == 0 || !buffer::buffer_state.text_changed)
    return 0;
  platform::hold_signals();
  int kept = -1;
  if (complete_work_file()) {
    std::string made;
    if (!own_files.new_file && own_files.orig_name[0] &&
        platform::dos_same_contents(own_files.work_name, own_files.orig_name)) {
      // Changed and changed back: nothing to keep.
      platform::dos_delete(own_files.work_name);
      kept = 0;
    } else if (platform::dos_keep_held(own_files.work_name) && keep_as_recovery(own_files.work_name, made)) {
      // A work file another program removed is first written again from
      // what this edit holds of it.
      copy_out(made, out, size);
      kept = 1;
    } else if (keep_held_output(out, size)) {
      kept = 1;
    } else {
      copy_out(own_files.work_name, out, size);
    }
    // Kept, or left where it is: it must not be deleted as a work file now.
    own_files.work_name[0] = 0;
  } else {
    // An incomplete copy would pass for the edit: it goes.
    platform::dos_delete(own_files.work_name);
    own_files.work_name[0] = 0;
  }
  platform::release_signals();
  return kept;
}

int keep_held_output(char* out, size_t size) {
  copy_out("", out, size);
  if (own_files.work_name[0] == 0 || own_files.recovery_stem[0] == 0) return 0;
  std::string made;
  if (!platform::dos_keep_held_numbered(own_files.work_name, own_files.recovery_stem, made)) {
    std::string stem = private_stem(private_folder::made);
    if (stem.empty() || !platform::dos_keep_held_numbered(own_files.work_name, stem.c_str(), made)) return 0;
  }
  copy_out(made, out, size);
  return 1;
}

}  // namespace files
