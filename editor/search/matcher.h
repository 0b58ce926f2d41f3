// The match of the whole pattern, one function for every text a find tries
// it on: the buffer's lines, and the lines of a part of the file still in
// the read-ahead, which a find across the file searches before it is read
// into the buffer.  Wild cards, runs, case and line ends are decided here
// and only here.
#pragma once

#include <cstdint>

#include "editor/search/search.h"

namespace search {

// The lines a match is tried on, each named by a number of the text's own
// choosing.
struct match_lines {
  // Line `line`'s text: `length` bytes from the pointer returned; the byte
  // after them is its end, whatever it holds, and is never read.
  const uint8_t* (*text)(const match_lines& lines, int64_t line, uint32_t& length);
  // The line after `line`, or -1 when `line` is the last.
  int64_t (*next)(const match_lines& lines, int64_t line);
  const void* data;  // what the two look at
};

// Where a match ends: the cursor's line and its place in the line's text,
// and the correction of the match length (a prefix takes no text, a run of
// m characters stands for one pattern character, the line end at the end
// of the last line is not taken).
struct match_end {
  int64_t line;
  uint32_t at;
  int16_t extra;
};

// Tries the whole pattern at byte `at` of line `line`; 1 with where the
// match ends.
[[nodiscard]] int match_at(const match_lines& lines, int64_t line, uint32_t at, match_end& end);

// The first byte at or after p that is a or b or 0; limit when none comes
// before it.
const uint8_t* next_candidate(const uint8_t* p, const uint8_t* limit, uint8_t a, uint8_t b);

// The first place at or after p where a or A is followed by b or B, or a
// 0; limit when none comes before it.  Looking for the first two
// characters at once leaves few places for the whole pattern to be tried.
const uint8_t* next_pair(const uint8_t* p, const uint8_t* limit, uint8_t a, uint8_t A, uint8_t b, uint8_t B);

// next_pair comes in ways of different width (0: sixteen bytes at a time,
// which every machine has; 1 on x86-64: thirty-two, with AVX2); the widest
// this CPU runs is taken.  force_pair_way makes next_pair use a way (one
// that is not there: the widest again), so that each can be checked.
int pair_scan_ways();
int pair_way_runs(int way);
void force_pair_way(int way);

// The first and second pattern characters as compared (folded when case is
// ignored), and a folded letter's other case (else the character itself).
uint8_t first_folded();
uint8_t second_folded();
uint8_t other_case(uint8_t folded);

// Find, as find(n, which) does, but with "Not found " on the screen only,
// not on standard error: a find across the file says only its outcome.
[[nodiscard]] int find_quietly(int16_t n, pattern which);

// Where a find across the file searches the parts after the buffer:
// in_buffer reads every part into the buffer and searches it there, as it
// did before parts were searched in the read-ahead; in_read_ahead (the
// start-up way) reads in only a part that may hold a match.
enum class parts_searched { in_read_ahead, in_buffer };
void search_parts(parts_searched where);
// The parts the last find across the file sent out from the read-ahead.
int32_t parts_sent_ahead();

}  // namespace search
