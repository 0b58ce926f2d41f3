// Find and find again: the scan for the first pattern character and the
// match of the whole pattern, with wild cards, runs and line ends.
#include <cstring>

#include "config/record/record.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/store.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/search/entry.h"
#include "editor/search/matcher.h"
#include "editor/search/own_state.h"
#include "editor/search/search.h"

namespace search {

static inline uint8_t fold(uint8_t ch) { return own_search.find_exact ? ch : screen::to_lower(ch); }

enum class run_mode { single, in_class, outside_class };

// Counts the characters of text[pos, length) at pos that a wild card takes;
// never the line end.
static uint32_t take_class(const uint8_t* text, uint32_t length, uint32_t pos, run_mode mode, uint8_t wild,
                           const uint8_t* set, int len, int class_folds) {
  uint32_t m = 0;
  while (pos + m < length) {
    uint8_t ch = text[pos + m];
    int step = 1;
    int in = ch < 0x80 ? -1 : utf8_in_class(wild, text + pos + m, size_t(length - pos - m), step);
    if (in < 0) {
      if (class_folds) ch = screen::to_lower(ch);
      in = in_set(ch, set, len);
    }
    if (mode == run_mode::single) {
      if (in) m = uint32_t(step);
      break;
    }
    if (in != (mode == run_mode::in_class)) break;
    m += uint32_t(step);
  }
  return m;
}

int match_at(const match_lines& lines, int64_t line, uint32_t at, match_end& end) {
  uint32_t length = 0;
  const uint8_t* text = lines.text(lines, line, length);
  uint32_t tpos = at;
  int64_t tline = line;
  run_mode mode = run_mode::single;
  int16_t more = 0;
  for (int i = 0; i < own_search.pattern_len; ++i) {
    uint8_t pc = own_search.find_pattern[i];
    if (pc == wc_word_of || pc == wc_not_word_of) {
      --more;
      mode = pc == wc_word_of ? run_mode::in_class : run_mode::outside_class;
      continue;
    }
    int len = 0, class_folds = 0;
    const uint8_t* set = pc < 32 ? wild_card_set(pc, len, class_folds) : nullptr;
    if (set) {
      uint32_t m = take_class(text, length, tpos, mode, pc, set, len, class_folds);
      if (m == 0) return 0;
      tpos += m;
      more = int16_t(more + m - 1);
      mode = run_mode::single;
      continue;
    }
    // The line end reads as 0, as a line end of the pattern is held.
    const uint8_t tc = tpos < length ? text[tpos] : 0;
    if (fold(pc) != fold(tc)) return 0;
    if (tpos == length) {
      // A line end of the pattern met the end of the line: go on with the
      // next line.  At the end of the last line there is no line end to
      // take: the cursor stays on the end byte and the line end does not
      // count in the length of the match, so that delete last removes only
      // text that was matched.
      const int64_t next = lines.next(lines, tline);
      if (next >= 0) {
        tline = next;
        text = lines.text(lines, tline, length);
        tpos = 0;
      } else {
        --more;
      }
    } else {
      ++tpos;
    }
  }
  end.line = tline;
  end.at = tpos;
  end.extra = more;
  return 1;
}

// The buffer's lines as a match sees them: line i is line i of the store.
// The length of the line searched is taken once for all the places tried
// in it.

static const uint8_t* store_line_text(const match_lines&, int64_t line, uint32_t& length) {
  const uint8_t* text = buffer::buffer_state.text_store + buffer::line_text(int16_t(line));
  length = line == own_search.searched_line ? own_search.searched_length : uint32_t(std::strlen(reinterpret_cast<const char*>(text)));
  return text;
}

static int64_t store_next_line(const match_lines&, int64_t line) {
  return line < buffer::buffer_state.next_line_slot - 1 ? line + 1 : -1;
}

static const match_lines store_lines = {store_line_text, store_next_line, nullptr};

// Tries the whole pattern at offset p of line.  On a match the cursor is
// put just past it and 1 is returned; extra then holds the length
// correction.
static int try_match(uint16_t p, int16_t line) {
  match_end end{};
  own_search.extra = 0;
  if (!match_at(store_lines, line, uint32_t(p - buffer::line_text(line)), end)) return 0;
  buffer::set_cursor(int16_t(end.line), uint16_t(buffer::line_text(int16_t(end.line)) + end.at));
  own_search.extra = end.extra;
  return 1;
}

const uint8_t* next_candidate(const uint8_t* p, const uint8_t* limit, uint8_t a, uint8_t b) {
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

// next_pair sixteen bytes at a time, which every machine has (through the
// compiler's vectors).
static const uint8_t* next_pair_16(const uint8_t* p, const uint8_t* limit, uint8_t a, uint8_t A, uint8_t b,
                                   uint8_t B) {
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

#if defined(__x86_64__)
// The same thirty-two bytes at a time, on a CPU with AVX2; the last bytes
// as above.
__attribute__((target("avx2"))) static const uint8_t* next_pair_32(const uint8_t* p, const uint8_t* limit, uint8_t a,
                                                                    uint8_t A, uint8_t b, uint8_t B) {
  typedef uint8_t v32 __attribute__((vector_size(32)));
  typedef char c32 __attribute__((vector_size(32)));
  while (limit - p >= 33) {
    v32 v, w;
    std::memcpy(&v, p, 32);
    std::memcpy(&w, p + 1, 32);
    const auto hit = (((v == a) | (v == A)) & ((w == b) | (w == B))) | (v == 0);
    const uint32_t bits = uint32_t(__builtin_ia32_pmovmskb256(reinterpret_cast<const c32&>(hit)));
    if (bits != 0) return p + __builtin_ctz(bits);
    p += 32;
  }
  return next_pair_16(p, limit, a, A, b, B);
}

static int has_avx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
#endif

typedef const uint8_t* pair_scan(const uint8_t*, const uint8_t*, uint8_t, uint8_t, uint8_t, uint8_t);
static pair_scan* const pair_ways[] = {
    next_pair_16,
#if defined(__x86_64__)
    next_pair_32,
#endif
};
static constexpr int pair_way_count = int(sizeof pair_ways / sizeof pair_ways[0]);

static int widest_pair_way() {
#if defined(__x86_64__)
  return has_avx2() ? 1 : 0;
#else
  return 0;
#endif
}

int pair_scan_ways() { return pair_way_count; }

int pair_way_runs(int way) { return way == 0 || (way > 0 && way < pair_way_count && widest_pair_way() >= way); }

void force_pair_way(int way) { own_search.pair_way = way >= 0 && way < pair_way_count ? way : widest_pair_way(); }

const uint8_t* next_pair(const uint8_t* p, const uint8_t* limit, uint8_t a, uint8_t A, uint8_t b, uint8_t B) {
  if (own_search.pair_way < 0) own_search.pair_way = widest_pair_way();
  return pair_ways[own_search.pair_way](p, limit, a, A, b, B);
}

uint8_t other_case(uint8_t folded) {
  return !own_search.find_exact && folded >= 'a' && folded <= 'z' ? uint8_t(folded - 32) : folded;
}

uint8_t first_folded() { return fold(own_search.find_pattern[0]); }
uint8_t second_folded() { return fold(own_search.find_pattern[1]); }

// Scans one line from start for the leftmost match; 1 with the cursor
// placed when there is one.  When case is ignored a letter is looked for in
// both cases at once.
static int search_line(int16_t line, uint16_t start) {
  const uint8_t* text = buffer::buffer_state.text_store;
  own_search.searched_line = line;
  own_search.searched_length = buffer::line_length(line);
  uint8_t c0 = fold(own_search.find_pattern[0]);
  if (c0 == 0) return try_match(buffer::line_end_byte(line), line);
  if (c0 < 32) {
    // A wild card takes whole characters: a match starts on one.
    for (uint16_t pos = start; text[pos] != 0;
         pos = text[pos] < 0x80 ? uint16_t(pos + 1) : buffer::next_char_pos(pos))
      if (try_match(pos, line)) return 1;
    return 0;
  }
  uint8_t c1 = own_search.find_pattern[1];
  const uint8_t other = other_case(c0);
  // Every line ends in a 0 inside the store, so the scan stops there.
  const uint8_t* limit = text + buffer::buffer_state.store_size + 2;
  if (own_search.pattern_len >= 2 && c1 >= 32) {
    const uint8_t b = fold(c1), B = other_case(b);
    for (const uint8_t* at = next_pair(text + start, limit, c0, other, b, B); at < limit && *at != 0;
         at = next_pair(at + 1, limit, c0, other, b, B))
      if (try_match(uint16_t(at - text), line)) return 1;
    return 0;
  }
  for (const uint8_t* at = next_candidate(text + start, limit, c0, other); at < limit && *at != 0;
       at = next_candidate(at + 1, limit, c0, other))
    if (try_match(uint16_t(at - text), line)) return 1;
  return 0;
}

// The last thing for delete last and change last: the text just matched.
static int finish_found() {
  buffer::set_last_chars(int16_t(own_search.pattern_len + own_search.extra));
  capture_found_text();
  buffer::set_last_lines(-1);
  screen::set_insert_mode(false);
  return 1;
}

// The window follows a match: a pattern typed over several lines, a match on
// the window's last row, or an entry whose echo could not be wiped in place
// leave rows to repaint; otherwise the screen follows the move.
static void show_match(int16_t old_line, int entered_lines) {
  if (entered_lines || screen::cur_line_row() == config::cfg_window_lines || own_search.echo_wrapped)
    screen::redraw_window();
  else
    screen::follow_vertical_move(int16_t(buffer::buffer_state.cur_line - old_line));
}

// Searches line after line in direction d from the cursor; 1 with the
// cursor just past the leftmost match of the first line that has one.
static int search_lines(int16_t d) {
  int16_t line = buffer::buffer_state.cur_line;
  uint16_t start = buffer::buffer_state.cur_pos;
  while (line >= 1 && line < buffer::buffer_state.next_line_slot) {
    if (search_line(line, start)) return 1;
    line = int16_t(line + d);
    if (line >= 1 && line < buffer::buffer_state.next_line_slot) start = buffer::line_text(line);
  }
  return 0;
}

// Find; failure_shown::screen_only: a failure is shown on the screen only,
// not on standard error (a find across the file says only its outcome there).
enum class failure_shown { reported, screen_only };

static int find_with(int16_t n, pattern which, failure_shown failure) {
  const bool prompt = which == pattern::new_one;
  int16_t old_line = buffer::buffer_state.cur_line;
  uint16_t old_pos = buffer::buffer_state.cur_pos;
  int16_t col = screen::screen_col();
  int16_t row = screen::screen_row();
  int16_t old_left = screen::left_column();

  if (prompt) {
    screen::set_insert_mode(true);
    if (!enter_pattern()) {
      screen::set_insert_mode(false);
      return 0;
    }
  }
  int entered_lines = prompt && own_search.pattern_lines > 1;
  int16_t d = n >= 0 ? 1 : -1;
  own_search.extra = 0;

  // With no pattern yet there is nothing to look for.
  if (own_search.pattern_len > 0 && buffer::buffer_state.next_line_slot > 1 && buffer::buffer_state.cur_line >= 1) {
    if (d < 0) buffer::line_end();
    if (own_search.find_pattern[0] == 0 && own_search.pattern_len == 1) {
      // On the last line this only goes to its end: no line end was passed,
      // so there is no text for delete last to take.
      int16_t from = buffer::buffer_state.cur_line;
      buffer::move_lines(1);
      if (buffer::buffer_state.cur_line == from) own_search.extra = -1;
      screen::redraw_window();
      return finish_found();
    }
    if (search_lines(d)) {
      show_match(old_line, entered_lines);
      return finish_found();
    }
  }

  buffer::set_cursor(old_line, old_pos);
  if (screen::left_column() != old_left) {
    // A backward search starts at the line's end, which may have shifted
    // the window sideways: it follows the cursor back.
    screen::place_cursor();
  } else {
    screen::goto_xy(col, row);
  }
  if (entered_lines) screen::redraw_window();
  own_search.found_text[0] = 0;
  if (failure == failure_shown::screen_only)
    screen::show_error_unreported("Not found ");
  else
    screen::show_error("Not found ");
  screen::set_insert_mode(false);
  return 0;
}

int find(int16_t n, pattern which) { return find_with(n, which, failure_shown::reported); }

int find_quietly(int16_t n, pattern which) { return find_with(n, which, failure_shown::screen_only); }

}  // namespace search
