// Find and find again: the scan for the first pattern character and the
// match of the whole pattern, with wild cards, runs and line ends.
#include <cstring>

#include "config/record/record.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/store.h"
#include "editor/screen/output.h"
#include "editor/screen/window.h"
#include "editor/search/entry.h"
#include "editor/search/search.h"

namespace search {

uint8_t find_pattern[pattern_max + 1] = {};
int16_t pattern_len = 0;
int16_t pattern_lines = 1;
int echo_wrapped = 0;
uint8_t found_text[found_max + 2] = {};
int find_exact = 0;

// Correction of the match length: a prefix takes no text, a run of m
// characters stands for one pattern character.
static int16_t extra = 0;

void reset_search_state() {
  std::memset(find_pattern, 0, sizeof find_pattern);
  pattern_len = 0;
  pattern_lines = 1;
  echo_wrapped = 0;
  std::memset(found_text, 0, sizeof found_text);
  find_exact = config::cfg_find_exact ? 1 : 0;
  extra = 0;
}

static inline uint8_t fold(uint8_t ch) { return find_exact ? ch : screen::to_lower(ch); }

enum class run_mode { single, in_class, outside_class };

// Counts the characters at pos that a wild card takes; never a line end.
static uint16_t take_class(uint16_t pos, run_mode mode, uint8_t wild, const uint8_t* set, int len,
                           int class_folds) {
  const uint8_t* text = buffer::text_store;
  const size_t store_end = size_t(buffer::store_size) + 2;
  uint16_t m = 0;
  while (text[pos + m] != 0) {
    uint8_t ch = text[pos + m];
    int step = 1;
    int in = ch < 0x80 ? -1 : utf8_in_class(wild, text + pos + m, store_end - pos - m, step);
    if (in < 0) {
      if (class_folds) ch = screen::to_lower(ch);
      in = in_set(ch, set, len);
    }
    if (mode == run_mode::single) {
      if (in) m = uint16_t(step);
      break;
    }
    if (in != (mode == run_mode::in_class)) break;
    m = uint16_t(m + step);
  }
  return m;
}

// Tries the whole pattern at offset p of line.  On a match the cursor is
// put just past it and 1 is returned; extra then holds the length
// correction.
static int try_match(uint16_t p, int16_t line) {
  const uint8_t* text = buffer::text_store;
  uint16_t tpos = p;
  int16_t tline = line;
  run_mode mode = run_mode::single;
  extra = 0;
  for (int i = 0; i < pattern_len; ++i) {
    uint8_t pc = find_pattern[i];
    if (pc == wc_word_of || pc == wc_not_word_of) {
      --extra;
      mode = pc == wc_word_of ? run_mode::in_class : run_mode::outside_class;
      continue;
    }
    int len = 0, class_folds = 0;
    const uint8_t* set = pc < 32 ? wild_card_set(pc, len, class_folds) : nullptr;
    if (set) {
      uint16_t m = take_class(tpos, mode, pc, set, len, class_folds);
      if (m == 0) return 0;
      tpos = uint16_t(tpos + m);
      extra = int16_t(extra + m - 1);
      mode = run_mode::single;
      continue;
    }
    uint8_t tc = text[tpos];
    if (fold(pc) != fold(tc)) return 0;
    if (tc == 0) {
      // A line end of the pattern met the end of the line: go on with the
      // next line.  At the end of the last line there is no line end to
      // take: the cursor stays on the end byte and the line end does not
      // count in the length of the match, so that delete last removes only
      // text that was matched.
      if (tline < buffer::next_line_slot - 1) {
        ++tline;
        tpos = buffer::line_text(tline);
      } else {
        --extra;
      }
    } else {
      ++tpos;
    }
  }
  buffer::cur_line = tline;
  buffer::cur_pos = tpos;
  return 1;
}

// The first byte at or after p that is a or b or the end byte 0; limit when
// none comes before it.  Sixteen bytes at a time while they lie inside the
// store: a find across the file runs this over the whole file, line by
// line, and a call of memchr for every short line would cost more than the
// scan itself.
static const uint8_t* next_candidate(const uint8_t* p, const uint8_t* limit, uint8_t a, uint8_t b) {
  typedef uint8_t v16 __attribute__((vector_size(16)));
  while (limit - p >= 16) {
    v16 v;
    std::memcpy(&v, p, 16);
    v16 hit = (v == a) | (v == b) | (v == 0);
    uint64_t half[2];
    std::memcpy(half, &hit, 16);
    if (half[0] != 0) return p + __builtin_ctzll(half[0]) / 8;
    if (half[1] != 0) return p + 8 + __builtin_ctzll(half[1]) / 8;
    p += 16;
  }
  while (p < limit && *p != a && *p != b && *p != 0) ++p;
  return p;
}

// The first place at or after p where a or A is followed by b or B, or the
// end byte 0; limit when none comes before it.  Looking for the first two
// characters at once leaves few places for the whole pattern to be tried.
static const uint8_t* next_pair(const uint8_t* p, const uint8_t* limit, uint8_t a, uint8_t A,
                                uint8_t b, uint8_t B) {
  typedef uint8_t v16 __attribute__((vector_size(16)));
  while (limit - p >= 17) {
    v16 v, w;
    std::memcpy(&v, p, 16);
    std::memcpy(&w, p + 1, 16);
    v16 hit = (((v == a) | (v == A)) & ((w == b) | (w == B))) | (v == 0);
    uint64_t half[2];
    std::memcpy(half, &hit, 16);
    if (half[0] != 0) return p + __builtin_ctzll(half[0]) / 8;
    if (half[1] != 0) return p + 8 + __builtin_ctzll(half[1]) / 8;
    p += 16;
  }
  while (p < limit && *p != 0 && !((*p == a || *p == A) && p + 1 < limit && (p[1] == b || p[1] == B)))
    ++p;
  return p;
}

// The other case of a letter when case is ignored, else the character itself.
static uint8_t other_case(uint8_t folded) {
  return !find_exact && folded >= 'a' && folded <= 'z' ? uint8_t(folded - 32) : folded;
}

// Scans one line from start for the leftmost match; 1 with the cursor
// placed when there is one.  When case is ignored a letter is looked for in
// both cases at once.
static int search_line(int16_t line, uint16_t start) {
  const uint8_t* text = buffer::text_store;
  uint8_t c0 = fold(find_pattern[0]);
  if (c0 == 0) return try_match(buffer::line_end_byte(line), line);
  if (c0 < 32) {
    // A wild card takes whole characters: a match starts on one.
    for (uint16_t pos = start; text[pos] != 0;
         pos = text[pos] < 0x80 ? uint16_t(pos + 1) : buffer::next_char_pos(pos))
      if (try_match(pos, line)) return 1;
    return 0;
  }
  uint8_t c1 = find_pattern[1];
  const uint8_t other = other_case(c0);
  // Every line ends in a 0 inside the store, so the scan stops there.
  const uint8_t* limit = text + buffer::store_size + 2;
  if (pattern_len >= 2 && c1 >= 32) {
    const uint8_t b = fold(c1), B = other_case(b);
    for (const uint8_t* at = next_pair(text + start, limit, c0, other, b, B); at < limit && *at != 0;
         at = next_pair(at + 1, limit, c0, other, b, B))
      if (try_match(uint16_t(at - text), line)) return 1;
    return 0;
  }
  for (const uint8_t* at = next_candidate(text + start, limit, c0, other); at < limit && *at != 0;
       at = next_candidate(at + 1, limit, c0, other)) {
    uint16_t pos = uint16_t(at - text);
    if (pattern_len == 1) {
      buffer::cur_line = line;
      buffer::cur_pos = uint16_t(pos + 1);
      extra = 0;
      return 1;
    }
    if ((c1 < 32 || fold(text[pos + 1]) == fold(c1)) && try_match(pos, line)) return 1;
  }
  return 0;
}

// The last thing for delete last and change last: the text just matched.
static int finish_found() {
  buffer::last_chars = int16_t(pattern_len + extra);
  capture_found_text();
  buffer::last_lines = -1;
  screen::insert_mode = 0;
  return 1;
}

// The window follows a match: a pattern typed over several lines, a match on
// the window's last row, or an entry whose echo could not be wiped in place
// leave rows to repaint; otherwise the screen follows the move.
static void show_match(int16_t old_line, int entered_lines) {
  if (entered_lines || config::cur_line_row == config::cfg_window_lines || echo_wrapped)
    screen::redraw_window();
  else
    screen::follow_vertical_move(int16_t(buffer::cur_line - old_line));
}

// Searches line after line in direction d from the cursor; 1 with the
// cursor just past the leftmost match of the first line that has one.
static int search_lines(int16_t d) {
  int16_t line = buffer::cur_line;
  uint16_t start = buffer::cur_pos;
  while (line >= 1 && line < buffer::next_line_slot) {
    if (search_line(line, start)) return 1;
    line = int16_t(line + d);
    if (line >= 1 && line < buffer::next_line_slot) start = buffer::line_text(line);
  }
  return 0;
}

int find(int16_t n, int prompt) {
  int16_t old_line = buffer::cur_line;
  uint16_t old_pos = buffer::cur_pos;
  int16_t col = config::screen_col;
  int16_t row = config::screen_row;
  int16_t old_left = config::left_column;

  if (prompt) {
    screen::insert_mode = 1;
    if (!enter_pattern()) {
      screen::insert_mode = 0;
      return 0;
    }
  }
  int entered_lines = prompt && pattern_lines > 1;
  int16_t d = n >= 0 ? 1 : -1;
  extra = 0;

  // With no pattern yet there is nothing to look for.
  if (pattern_len > 0 && buffer::next_line_slot > 1 && buffer::cur_line >= 1) {
    if (d < 0) buffer::line_end();
    if (find_pattern[0] == 0 && pattern_len == 1) {
      // On the last line this only goes to its end: no line end was passed,
      // so there is no text for delete last to take.
      int16_t from = buffer::cur_line;
      buffer::move_lines(1);
      if (buffer::cur_line == from) extra = -1;
      screen::redraw_window();
      return finish_found();
    }
    if (search_lines(d)) {
      show_match(old_line, entered_lines);
      return finish_found();
    }
  }

  buffer::cur_pos = old_pos;
  buffer::cur_line = old_line;
  if (config::left_column != old_left) {
    // A backward search starts at the line's end, which may have shifted
    // the window sideways: it follows the cursor back.
    screen::place_cursor();
  } else {
    screen::goto_xy(col, row);
  }
  if (entered_lines) screen::redraw_window();
  found_text[0] = 0;
  screen::show_error("Not found ");
  screen::insert_mode = 0;
  return 0;
}

}  // namespace search
