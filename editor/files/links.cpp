// Links and owners of the starting file.
#include "editor/files/links.h"

#include <cstring>
#include <string>

#include "editor/files/names.h"
#include "editor/output/output.h"
#include "platform/platform.h"

namespace files {

void follow_link(char* name) {
  if (!platform::dos_is_link(name)) return;
  std::string target = platform::dos_link_target(name);
  if (target.empty() || target.size() > size_t(name_max)) return;
  std::memcpy(name, target.c_str(), target.size() + 1);
}

int must_write_in_place(const char* work, const char* orig) {
  // A new file in the place of a link or of one of several names would
  // leave the link, or the other names, with the old text.
  if (platform::dos_is_link(orig) || platform::dos_name_count(orig) > 1) return 1;
  // So would a new file without the old one's owner, access control list
  // or other extended attributes.
  return !platform::dos_take_owner(work, orig) || !platform::dos_take_attributes(work, orig);
}

void tell_held(const char* name) {
  screen::write_string(name);
  screen::write_line(" is held by another running edit.");
}

}  // namespace files
