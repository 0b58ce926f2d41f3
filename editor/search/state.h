// The search library's state: the pattern, the remembered match and the
// working values of a find, in one object that the library owns.  Others
// read it through search_state and change it through the functions of
// search.h.
#pragma once

#include <cstdint>

namespace search {

constexpr int pattern_max = 100;  // characters of a pattern, line ends included
constexpr int found_max = 100;    // characters kept of a match

struct find_state {
  // The current pattern, a line end stored as 0, always followed by a 0.
  uint8_t find_pattern[pattern_max + 1] = {};
  // Characters of the current pattern (line ends included).
  int16_t pattern_len = 0;
  // During the entry: 1 plus the line ends stored so far.
  int16_t pattern_lines = 1;
  // During the entry: a stored line end has been erased.
  bool echo_wrapped = false;
  // Text of the last successful match (line end as 13), 0-terminated; empty
  // after a failed find.
  uint8_t found_text[found_max + 2] = {};
  // Letters match only in their exact case; otherwise case is ignored.
  bool find_exact = false;
  // Correction of the match length: a prefix takes no text, a run of m
  // characters stands for one pattern character.
  int16_t extra = 0;
  // The line whose length a scan took, and that length, so that the places
  // tried in one line do not measure it again (-1: none).
  int64_t searched_line = -1;
  uint32_t searched_length = 0;
  // The way of the pair scan in use (-1: chosen at the first scan).
  int pair_way = -1;
  // Every part is read into the buffer and searched there (for checks of
  // the two ways of a find across the file against each other).
  bool every_part_read = false;
  // Parts sent out from the read-ahead since the find across began.
  int32_t parts_sent = 0;
};

// The read-only view for the other libraries.
extern const find_state& search_state;

}  // namespace search
