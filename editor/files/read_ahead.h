// The read-ahead of the input file: one block of bytes read from in_file and
// not yet used, and its stop map, one bit for each byte at which a line
// cannot simply go on (its line end, a ^Z, a byte the store cannot hold).
// The map is made once per block by one scanner, so that each line's end is
// then one bit search away and its text can be copied as a whole.
//
// The scanner and the search are pure functions over bytes; the block and
// its map are files_state.ahead (state.h), which belongs to the input open
// now.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "editor/files/state.h"

namespace files {

// ---- The scanner ---------------------------------------------------------

// Marks the stops of bytes[0, n) in map (stop_words(n) words; bit i % 64 of
// word i / 64 is byte i): every byte line_end, 26, 0, 242 and 246; and, when
// lf_map is not nullptr, every LF in lf_map (as many words), in the same
// pass.  Returns 1 when every stop is a line_end (or there is none): the
// bytes between line ends then need no second look.  Reads nothing outside
// bytes[0, n).
[[nodiscard]] int map_stops(const uint8_t* bytes, size_t n, uint8_t line_end, uint64_t* map,
                            uint64_t* lf_map = nullptr);

// The scanner comes in ways of different width (0: sixteen bytes at a
// time, which every machine has; 1 on x86-64: thirty-two, with AVX2); the
// widest this CPU runs is taken.  scan_way_runs says whether a way runs
// here, and force_scan_way makes map_stops use it (a way that is not
// there: the widest again), so that each can be checked.
int scan_ways();
int scan_way_runs(int way);
void force_scan_way(int way);

// The first stop at or after i in the map of n bytes, or n when there is none.
[[nodiscard]] inline size_t find_stop(const uint64_t* map, size_t n, size_t i) {
  if (i >= n) return n;
  size_t w = i / 64;
  uint64_t bits = map[w] & (~0ull << (i % 64));
  const size_t words = stop_words(n);
  while (bits == 0) {
    if (++w >= words) return n;
    bits = map[w];
  }
  const size_t at = w * 64 + size_t(std::countr_zero(bits));
  return at < n ? at : n;
}

// ---- The block -------------------------------------------------------------

// Moves the bytes not yet used (ahead.next to ahead.end) to the front of
// the block, fills the rest from in_file and maps the block's stops, with
// the edit's line end (line_ends.h); 0 when no more bytes came: the end of
// the input.  A read error is reported once (input_read_failed), so that it
// never passes for the end of the file.
[[nodiscard]] int fetch_ahead();

// Maps the block's stops again, after the edit's line end was chosen.
void map_ahead();

// The block emptied and the read error forgotten: a new input starts.
void start_ahead();

// The first stop at or after ahead.bytes[i] (or ahead.end).
inline size_t next_stop(size_t i) { return find_stop(files_state.ahead.stops, files_state.ahead.end, i); }

}  // namespace files
