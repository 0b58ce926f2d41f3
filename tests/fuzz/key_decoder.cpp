// The terminal's key sequences: the decoder of one sequence against a key
// table (the terminal description's keys come from outside too), then the
// keyboard that takes a terminal's bytes apart into keys and pastes.
//
// Input: one byte, its low three bits the number of table entries; each
// entry a length byte (1 to 8 bytes after the ESC), those bytes and a scan
// code; the rest is what the terminal sends.
#include <fcntl.h>
#include <unistd.h>

#include "platform/keydecode.h"
#include "tests/fuzz/fuzz_support.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::scratch();
  std::vector<key_sequence> table;
  size_t at = 0;
  if (size > 0) {
    const int entries = data[at++] & 7;
    for (int e = 0; e < entries && at < size; ++e) {
      const size_t length = data[at++] % 8 + 1;
      if (at + length + 1 > size) break;
      key_sequence key{std::string(1, '\x1b'), data[at + length]};
      key.bytes.append(reinterpret_cast<const char*>(data + at), length);
      table.push_back(key);
      at += length + 1;
    }
  }
  const uint8_t* sent = data + at;
  const size_t count = size - at;

  // Each ESC of the bytes as the start of a sequence: a key takes no more
  // bytes than there are.
  for (size_t i = 0; i < count;) {
    if (sent[i] != 27) {
      ++i;
      continue;
    }
    const decoded_key key = decode_key(table, sent + i, count - i);
    FUZZ_CHECK(key.used == key_partial || key.used == key_no_match ||
               (key.used > 0 && size_t(key.used) <= count - i));
    if (key.used > 0) FUZZ_CHECK(key.kind <= key_paste_end);
    i += key.used > 0 ? size_t(key.used) : 1;
  }

  // The same bytes through the keyboard, decoded as a terminal's, up to
  // their end; every key is a byte or the end of a paste.
  reset_platform_state();
  fuzz_support::write_bytes("keys", sent, count);
  const int fd = open("keys", O_RDONLY);
  FUZZ_CHECK(fd >= 0);
  setenv("NEB_DECODE_KEYS", "1", 1);
  set_keyboard_fd(fd, 0);
  set_early_end_handler(fuzz_support::throw_early_end);
  try {
    for (size_t keys = 0;; ++keys) {
      FUZZ_CHECK(keys <= 2 * count + 2);  // a key for every byte, 0 and a scan code at most
      const int key = read_key_or_paste_end();
      FUZZ_CHECK(key >= 0 && key <= paste_end);
    }
  } catch (const fuzz_support::ended_early&) {
  }
  set_keyboard_fd(-1, 0);
  close(fd);
  return 0;
}
