// The string helpers of the text utilities.
#include "editor/output/text.h"

#include <cstring>

namespace screen {

// Folds case in place, and copies or searches NUL-terminated strings by int16_t index, which
// limits those to 32767 characters.
void string_to_upper(char* s) {
  for (; *s; ++s) *s = char(to_upper(uint8_t(*s)));
}

void string_to_lower(char* s) {
  for (; *s; ++s) *s = char(to_lower(uint8_t(*s)));
}

void append_tail(const char* src, int16_t from, char* dst, int16_t& at) {
  int16_t length = int16_t(std::strlen(src));
  // A negative from, such as last_index's -1, copies nothing and leaves just the NUL at dst[at].
  for (int16_t i = from; i >= 0 && i < length; ++i) dst[at++] = src[i];
  dst[at] = 0;
}

int16_t last_index(const char* s, char ch) {
  int16_t found = -1;
  for (int16_t i = 0; s[i] != 0; ++i)
    if (s[i] == ch) found = i;
  return found;
}

}  // namespace screen
