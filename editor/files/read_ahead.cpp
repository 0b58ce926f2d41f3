// The read-ahead block and its one scanner.
#include "editor/files/read_ahead.h"

#include <cstring>

#include "editor/files/input_check.h"
#include "editor/files/line_ends.h"
#include "editor/files/names.h"
#include "editor/files/own_state.h"
#include "editor/files/work_file.h"
#include "platform/platform.h"

namespace files {

namespace {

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
// ends are also or-ed into others, and the LFs into lfs.  242 and 246
// differ only in bit 2, so one compare finds both.
inline uint32_t stops_of_16(const uint8_t* p, v16 line_end, m16& others, uint32_t& lfs) {
  v16 v;
  std::memcpy(&v, p, 16);
  const m16 other = (v == 0) | (v == 26) | ((v | 4) == 246);
  others |= other;
  lfs = lane_bits(v == 10);
  return lane_bits((v == line_end) | other);
}

inline uint64_t stops_of_64(const uint8_t* p, v16 line_end, m16& others, uint64_t& lfs) {
  uint32_t l0, l1, l2, l3;
  const uint64_t stops = uint64_t(stops_of_16(p, line_end, others, l0)) |
                         uint64_t(stops_of_16(p + 16, line_end, others, l1)) << 16 |
                         uint64_t(stops_of_16(p + 32, line_end, others, l2)) << 32 |
                         uint64_t(stops_of_16(p + 48, line_end, others, l3)) << 48;
  lfs = uint64_t(l0) | uint64_t(l1) << 16 | uint64_t(l2) << 32 | uint64_t(l3) << 48;
  return stops;
}

// The scanner sixteen bytes at a time, which every x86-64 (and any other
// machine, through the compiler's vectors) has.
int map_stops_16(const uint8_t* bytes, size_t n, uint8_t line_end, uint64_t* map, uint64_t* lf_map) {
  const v16 end_byte = v16{} + line_end;
  m16 others = m16{};
  uint64_t lfs = 0;
  const size_t whole = n / 64;
  for (size_t w = 0; w < whole; ++w) {
    map[w] = stops_of_64(bytes + w * 64, end_byte, others, lfs);
    if (lf_map != nullptr) lf_map[w] = lfs;
  }
  if (n % 64 != 0) {
    // The last bytes are scanned from a copy padded with a byte that is no
    // stop, so that nothing past the end is read or counted.
    uint8_t last[64];
    std::memset(last, ' ', sizeof last);
    std::memcpy(last, bytes + whole * 64, n % 64);
    map[whole] = stops_of_64(last, end_byte, others, lfs);
    if (lf_map != nullptr) lf_map[whole] = lfs;
  }
  uint64_t any[2];
  std::memcpy(any, &others, 16);
  return (any[0] | any[1]) == 0;
}

#if defined(__x86_64__)
// The same thirty-two bytes at a time, on a CPU with AVX2.
typedef uint8_t v32 __attribute__((vector_size(32)));
typedef int8_t m32 __attribute__((vector_size(32)));

__attribute__((target("avx2"))) inline uint32_t stops_of_32(const uint8_t* p, v32 line_end, m32& others,
                                                             uint32_t& lfs) {
  v32 v;
  std::memcpy(&v, p, 32);
  const m32 other = (v == 0) | (v == 26) | ((v | 4) == 246);
  others |= other;
  const m32 lf = v == 10;
  const m32 stop = (v == line_end) | other;
  lfs = uint32_t(__builtin_ia32_pmovmskb256(reinterpret_cast<const __attribute__((vector_size(32))) char&>(lf)));
  return uint32_t(__builtin_ia32_pmovmskb256(reinterpret_cast<const __attribute__((vector_size(32))) char&>(stop)));
}

__attribute__((target("avx2"))) int map_stops_32(const uint8_t* bytes, size_t n, uint8_t line_end, uint64_t* map,
                                                  uint64_t* lf_map) {
  const v32 end_byte = v32{} + line_end;
  m32 others = m32{};
  uint32_t l0, l1;
  const size_t whole = n / 64;
  for (size_t w = 0; w < whole; ++w) {
    const uint8_t* p = bytes + w * 64;
    map[w] = uint64_t(stops_of_32(p, end_byte, others, l0)) | uint64_t(stops_of_32(p + 32, end_byte, others, l1)) << 32;
    if (lf_map != nullptr) lf_map[w] = uint64_t(l0) | uint64_t(l1) << 32;
  }
  if (n % 64 != 0) {
    uint8_t last[64];
    std::memset(last, ' ', sizeof last);
    std::memcpy(last, bytes + whole * 64, n % 64);
    map[whole] = uint64_t(stops_of_32(last, end_byte, others, l0)) | uint64_t(stops_of_32(last + 32, end_byte, others, l1)) << 32;
    if (lf_map != nullptr) lf_map[whole] = uint64_t(l0) | uint64_t(l1) << 32;
  }
  uint64_t any[4];
  std::memcpy(any, &others, 32);
  return (any[0] | any[1] | any[2] | any[3]) == 0;
}
#endif

typedef int scanner(const uint8_t*, size_t, uint8_t, uint64_t*, uint64_t*);

// The scanners this build has, narrowest first, and whether this CPU runs
// each.
struct scanner_way {
  scanner* scan;
  int (*runs_here)();
};
int always() { return 1; }
#if defined(__x86_64__)
int has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
#endif
const scanner_way ways[] = {
    {map_stops_16, always},
#if defined(__x86_64__)
    {map_stops_32, has_avx2},
#endif
};
constexpr int way_count = int(sizeof ways / sizeof ways[0]);

int widest_way() {
  int way = 0;
  for (int i = 1; i < way_count; ++i)
    if (ways[i].runs_here()) way = i;
  return way;
}

}  // namespace

int scan_ways() { return way_count; }

int scan_way_runs(int way) { return way >= 0 && way < way_count && ways[way].runs_here(); }

void force_scan_way(int way) { own_files.scan_way = way >= 0 && way < way_count ? way : widest_way(); }

int map_stops(const uint8_t* bytes, size_t n, uint8_t line_end, uint64_t* map, uint64_t* lf_map) {
  if (own_files.scan_way < 0) own_files.scan_way = widest_way();
  return ways[own_files.scan_way].scan(bytes, n, line_end, map, lf_map);
}

void map_ahead() {
  // CR LF text also needs its LFs, to check a word of lines at a time.
  own_files.ahead.only_line_ends =
      map_stops(own_files.ahead.bytes, own_files.ahead.end, line_end_byte(), own_files.ahead.stops,
                own_files.ends == line_ends::lf ? nullptr : own_files.ahead.lfs);
}

int fetch_ahead() {
  const size_t kept = own_files.ahead.end - own_files.ahead.next;
  if (kept != 0 && own_files.ahead.next != 0)
    std::memmove(own_files.ahead.bytes, own_files.ahead.bytes + own_files.ahead.next, kept);
  const size_t wanted = ahead_size - kept;
  const size_t n = read_input_block(own_files.in_file, own_files.ahead.bytes + kept, wanted);
  own_files.ahead.next = 0;
  own_files.ahead.end = kept + n;
  map_ahead();
  // A read error looks like the end of the file; it must not pass for one,
  // or the rest of the file would silently go missing from the output.
  if (n < wanted && platform::dos_read_failed(own_files.in_file) && !own_files.ahead.read_error_seen) {
    own_files.ahead.read_error_seen = true;
    input_read_failed();
  }
  return n != 0;
}

void start_ahead() {
  own_files.ahead.next = own_files.ahead.end = 0;
  own_files.ahead.read_error_seen = false;
}

}  // namespace files
