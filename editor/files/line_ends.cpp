// The edit's line ends and the settings that choose them.
#include "editor/files/line_ends.h"

#include <cstdlib>
#include <cstring>

namespace files {

int lf_text = 0;

namespace {

int setting_on(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

const uint8_t* line_break() {
  static const uint8_t cr_lf[2] = {13, 10};
  return lf_text ? cr_lf + 1 : cr_lf;
}

int lf_text_allowed() { return !setting_on("NEB_DOS_LINES"); }

int starts_lf_text(const uint8_t* bytes, size_t n) {
  if (!lf_text_allowed()) return 0;
  const void* lf = std::memchr(bytes, 10, n);
  if (lf == nullptr) return std::memchr(bytes, 13, n) == nullptr;
  const size_t at = size_t(static_cast<const uint8_t*>(lf) - bytes);
  return at == 0 || bytes[at - 1] != 13;
}

int new_files_lf() { return lf_text_allowed() || setting_on("NEB_NEW_LF"); }

}  // namespace files
