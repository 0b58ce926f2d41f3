// The text of the last match: kept for insert find pattern.
#include "editor/buffer/insert.h"
#include "editor/buffer/store.h"
#include "editor/search/own_state.h"
#include "editor/search/search.h"

namespace search {

void capture_found_text() {
  own_search.found_text[0] = 0;
  if (buffer::buffer_state.last_chars <= 0 || buffer::buffer_state.cur_line < 1) return;
  const uint8_t* text = buffer::buffer_state.text_store;
  int16_t line = buffer::buffer_state.cur_line;
  uint16_t pos = buffer::buffer_state.cur_pos;

  // Back over the matched text; a line start steps to the end of the line
  // above, and nothing goes before the start of line 1.
  int steps = 0;
  while (steps < buffer::buffer_state.last_chars) {
    if (text[pos - 1] == buffer::line_mark) {
      if (line <= 1) break;
      --line;
      pos = buffer::line_end_byte(line);
    } else {
      --pos;
    }
    ++steps;
  }
  // Forward again, copying at most found_max characters.
  int k = 0;
  for (int i = 0; i < steps && k < found_max; ++i) {
    uint8_t ch = text[pos];
    if (ch == 0) {
      own_search.found_text[k++] = 13;
      if (line + 1 >= buffer::buffer_state.next_line_slot) break;
      ++line;
      pos = buffer::line_text(line);
    } else {
      own_search.found_text[k++] = ch;
      ++pos;
    }
  }
  own_search.found_text[k] = 0;
}

int insert_found_text() {
  if (own_search.found_text[0] == 0) return 0;
  for (int i = 0; own_search.found_text[i] != 0; ++i)
    if (!buffer::insert_char(own_search.found_text[i])) return 0;
  return 1;
}

}  // namespace search
