// What differs between the two builds of the editor: the version tag shown in
// the sign-on, the usage text and the status line, and the status-line layout.
#pragma once

namespace shell {

extern const char* const version_tag;
extern const char status_layout;  // 'A' or 'B'

}  // namespace shell
