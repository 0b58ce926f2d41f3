// The reading of UTF-8 text: any byte string is read as characters from its
// start, each byte exactly once; a character of more than one byte is a
// valid sequence of one or two columns; and going back character by
// character from the end finds the same characters as going forward.
#include <clocale>
#include <cstdlib>
#include <vector>

#include "editor/text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int ready = [] {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    text::set_utf8(1);
    return 1;
  }();
  (void)ready;
  if (size == 0) return 0;
  std::vector<uint8_t> lengths(size), widths(size);
  const size_t count = text::read_all(data, size, lengths.data(), widths.data());
  std::vector<size_t> starts;
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    if (lengths[i] < 1 || lengths[i] > 4 || at + lengths[i] > size) std::abort();
    if (lengths[i] > 1) {
      char32_t ch = 0;
      if (text::decode(data + at, lengths[i], ch) != lengths[i]) std::abort();
      if (text::columns_of(ch) != widths[i] || widths[i] < 1 || widths[i] > 2) std::abort();
    }
    if (text::char_length(data + at, size - at) != lengths[i]) std::abort();
    starts.push_back(at);
    at += lengths[i];
  }
  if (at != size) std::abort();
  size_t pos = size;
  for (size_t i = count; i-- > 0;) {
    pos = text::char_before(data, 0, pos);
    if (pos != starts[i]) std::abort();
  }
  return 0;
}
