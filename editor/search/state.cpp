/*
 * Resets and edits the search state in place, so readers of search_state see each change at once.
 */
#include "editor/search/state.h"

#include "config/record/record.h"
#include "editor/search/own_state.h"

namespace search {

find_state own_search;
const find_state& search_state = own_search;

void reset_search_state() {
  own_search = {};
  // Must follow the assignment above, which sets find_exact to false.
  own_search.find_exact = config::cfg_find_exact != 0;
}

void set_exact_case(bool exact) { own_search.find_exact = exact; }

void forget_found_text() { own_search.found_text[0] = 0; }

void set_pattern(const uint8_t* text, int16_t length) {
  if (length < 0) length = 0;
  if (length > pattern_max) length = pattern_max;
  // Clears the old tail too; at length 100, index 100 still gets the closing 0.
  for (int i = 0; i <= pattern_max; ++i) own_search.find_pattern[i] = i < length ? text[i] : 0;
  own_search.pattern_len = length;
}

}  // namespace search
