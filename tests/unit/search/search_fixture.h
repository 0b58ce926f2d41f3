// Find tests start from the editor fixture and type their patterns as keys.
#pragma once

#include <string>
#include <vector>

#include "editor/search/search.h"
#include "tests/unit/buffer/edit_fixture.h"

namespace search_fixture {

using namespace edit_fixture;

// Types keys (the pattern and whatever ends it) and runs find with a new
// pattern.  The pushed keys must end the entry, or the test would wait.
inline int find_typed(const std::string& keys, int16_t n = 1) {
  platform::push_keys(keys);
  int r = search::find(n, search::pattern::new_one);
  platform::clear_pushed_keys();
  return r;
}

inline std::string found() { return reinterpret_cast<const char*>(search::search_state.found_text); }

inline std::string pattern() {
  return std::string(reinterpret_cast<const char*>(search::search_state.find_pattern), size_t(search::search_state.pattern_len));
}

}  // namespace search_fixture
