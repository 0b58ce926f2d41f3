// The search library's own, writable state (for the library's own files).
#pragma once

#include "editor/search/state.h"

namespace search {

extern find_state own_search;

}  // namespace search
