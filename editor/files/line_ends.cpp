// The edit's line ends and the settings that choose them.
#include "editor/files/line_ends.h"

#include <cstring>

#include "editor/files/own_state.h"
#include "platform/platform.h"

namespace files {

namespace {

// Only the exact value "1" turns a setting on; unset, "0" or "yes" leave it off.
int setting_on(const char* name) {
  const char* value = platform::environment_value(name);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

const uint8_t* line_break() {
  static const uint8_t cr_lf[2] = {13, 10};
  // LF text gets the pair's second byte, so only line_break_size() bytes may be taken from the
  // pointer: 1 then, 2 for CR LF.
  return own_files.ends == line_ends::lf ? cr_lf + 1 : cr_lf;
}

int lf_text_allowed() { return !setting_on("NEB_DOS_LINES"); }

int starts_lf_text(const uint8_t* bytes, size_t n) {
  if (!lf_text_allowed()) return 0;
  const void* lf = std::memchr(bytes, 10, n);
  if (lf == nullptr) return std::memchr(bytes, 13, n) == nullptr;
  const size_t at = size_t(static_cast<const uint8_t*>(lf) - bytes);
  // An LF at index 0 has no byte before it to look at. For "a", CR, LF the LF is at 2 and bytes[1]
  // is 13, which gives 0.
  return at == 0 || bytes[at - 1] != 13;
}

int lf_text_in_file(platform::dos_file* file, int64_t from, uint8_t before, int cr_before) {
  uint8_t look[1 << 16];
  for (int64_t at = from;;) {
    const size_t n = platform::dos_read_at(file, at, look, sizeof look);
    if (n == 0) {
      // Nothing could be read where something was to be: no answer.
      if (at == from && from == 0) return -1;
      return !cr_before;
    }
    if (const void* lf = std::memchr(look, 10, n)) {
      const size_t i = size_t(static_cast<const uint8_t*>(lf) - look);
      // An LF that opens a block follows the last byte of the block before, kept in before, so a
      // CR LF split between two reads still gives 0.
      return (i == 0 ? before : look[i - 1]) != 13;
    }
    if (std::memchr(look, 13, n) != nullptr) cr_before = 1;
    before = look[n - 1];
    at += int64_t(n);
  }
}

int new_files_lf() { return lf_text_allowed() || setting_on("NEB_NEW_LF"); }

}  // namespace files
