// The pattern entry of the find command, shared inside the search folder.
#pragma once

namespace search {

// Reads a pattern behind "Find?" on the message line.  Returns 1 when the
// entry ended (a non-empty entry has become find_pattern; an empty one
// leaves the previous pattern), 0 when an argument could not be read.
// The terminal cursor is back where it was and the bottom row restored.
[[nodiscard]] int enter_pattern();

}  // namespace search
