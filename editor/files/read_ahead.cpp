// The read-ahead block and its one scanner.
#include "editor/files/read_ahead.h"

#include <cstring>

#include "editor/files/input_check.h"
#include "editor/files/line_ends.h"
#include "editor/files/names.h"
#include "editor/files/work_file.h"
#include "platform/platform.h"

namespace files {

uint8_t ahead[ahead_size];
size_t ahead_next = 0;
size_t ahead_end = 0;
int ahead_only_line_ends = 0;
uint64_t ahead_stops[stop_words(ahead_size)];

namespace {

// Set once a read of the current input failed.
int read_error_seen = 0;

typedef uint8_t v16 __attribute__((vector_size(16)));
typedef int8_t m16 __attribute__((vector_size(16)));  // what a compare gives

// The lanes of a compare (each all ones or all zeros) as one bit each,
// lowest lane first.  x86-64 has an instruction for it; elsewhere the top
// bit of each of the eight bytes of a word is gathered into the word's top
// byte by one multiplication (lane k's bit lands at bit 56 + k, and no two
// partial products meet).
inline uint32_t lane_bits(m16 hit) {
#if defined(__SSE2__)
  return uint32_t(__builtin_ia32_pmovmskb128(reinterpret_cast<__attribute__((vector_size(16))) char&>(hit)));
#else
  uint64_t half[2];
  std::memcpy(half, &hit, 16);
  constexpr uint64_t tops = 0x8080808080808080ull;
  constexpr uint64_t gather = 0x0002040810204081ull;
  return uint32_t(((half[0] & tops) * gather) >> 56) | uint32_t(((half[1] & tops) * gather) >> 56) << 8;
#endif
}

// The stops among sixteen bytes, one bit each; the stops that are not line
// ends are also or-ed into others.  242 and 246 differ only in bit 2, so
// one compare finds both.
inline uint32_t stops_of_16(const uint8_t* p, v16 line_end, m16& others) {
  v16 v;
  std::memcpy(&v, p, 16);
  const m16 other = (v == 0) | (v == 26) | ((v | 4) == 246);
  others |= other;
  return lane_bits((v == line_end) | other);
}

inline uint64_t stops_of_64(const uint8_t* p, v16 line_end, m16& others) {
  return uint64_t(stops_of_16(p, line_end, others)) | uint64_t(stops_of_16(p + 16, line_end, others)) << 16 |
         uint64_t(stops_of_16(p + 32, line_end, others)) << 32 |
         uint64_t(stops_of_16(p + 48, line_end, others)) << 48;
}

}  // namespace

int map_stops(const uint8_t* bytes, size_t n, uint8_t line_end, uint64_t* map) {
  const v16 end_byte = v16{} + line_end;
  m16 others = m16{};
  const size_t whole = n / 64;
  for (size_t w = 0; w < whole; ++w) map[w] = stops_of_64(bytes + w * 64, end_byte, others);
  if (n % 64 != 0) {
    // The last bytes are scanned from a copy padded with a byte that is no
    // stop, so that nothing past the end is read or counted.
    uint8_t last[64];
    std::memset(last, ' ', sizeof last);
    std::memcpy(last, bytes + whole * 64, n % 64);
    map[whole] = stops_of_64(last, end_byte, others);
  }
  uint64_t any[2];
  std::memcpy(any, &others, 16);
  return (any[0] | any[1]) == 0;
}

void map_ahead() { ahead_only_line_ends = map_stops(ahead, ahead_end, line_end_byte(), ahead_stops); }

int fetch_ahead() {
  const size_t kept = ahead_end - ahead_next;
  if (kept != 0 && ahead_next != 0) std::memmove(ahead, ahead + ahead_next, kept);
  const size_t wanted = ahead_size - kept;
  const size_t n = read_input_block(in_file, ahead + kept, wanted);
  ahead_next = 0;
  ahead_end = kept + n;
  map_ahead();
  // A read error looks like the end of the file; it must not pass for one,
  // or the rest of the file would silently go missing from the output.
  if (n < wanted && platform::dos_read_failed(in_file) && !read_error_seen) {
    read_error_seen = 1;
    input_read_failed();
  }
  return n != 0;
}

void start_ahead() {
  ahead_next = ahead_end = 0;
  read_error_seen = 0;
}

}  // namespace files
