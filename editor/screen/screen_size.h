// The screen's size in the configuration: the PC in a text mode larger than
// 80x25 has more rows (the message line stays the last) and more columns, and
// a resized terminal changes them during the edit.
#pragma once

namespace screen {

// The configuration takes the size of the screen, when it describes the PC's
// own screen (80x25, or the size taken before): the rows, the columns, a
// window that fills the screen, and the home line and scroll window in the
// same proportion to the window.  Called at start-up and after a
// configuration file is loaded.
void take_screen_size();

// The screen has a new size: the configuration takes it, the PC driver its
// last row and column, and the window is drawn again with the current line
// on it.  A message, the insert-mode indicator or a reply being typed on the
// message line stays on the new message line.
void follow_screen_size();

}  // namespace screen
