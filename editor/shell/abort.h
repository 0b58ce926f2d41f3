// Command ^T: asks, then abandons the edit.
#pragma once

namespace shell {

// "Abort, are you sure?"; on "y" abort_edit ends the program, otherwise
// the window is redisplayed.
void confirm_abort();

}  // namespace shell
