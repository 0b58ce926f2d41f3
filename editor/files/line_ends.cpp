// The edit's line ends and the settings that choose them.
#include "editor/files/line_ends.h"

#include <cstdlib>
#include <cstring>

namespace files {

// Holds the edit's line-end choice, made from the input's first bytes and the environment
// settings.
int lf_text = 0;

namespace {

int setting_on(const char* name) {
  const char* value = std::getenv(name);
  // Any value but exactly "1" counts as off.
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

const uint8_t* line_break() {
  static const uint8_t cr_lf[2] = {13, 10};
  // No 0 follows these bytes, so the length must come from line_break_size().
  return lf_text ? cr_lf + 1 : cr_lf;
}

int lf_text_allowed() { return !setting_on("NEB_DOS_LINES"); }

int starts_lf_text(const uint8_t* bytes, size_t n) {
  const void* cr = std::memchr(bytes, 13, n);
  // For "a", CR, LF only the "a" is searched, so the pair's LF never counts.
  const size_t before_cr = cr != nullptr ? size_t(static_cast<const uint8_t*>(cr) - bytes) : n;
  return std::memchr(bytes, 10, before_cr) != nullptr && lf_text_allowed();
}

int new_files_lf() { return setting_on("NEB_NEW_LF"); }

}  // namespace files
