// Within the screen subsystem: the state of the message line that the output
// primitives look at.
#pragma once

namespace screen {

// 1 while show_message writes its text: that output reaches the screen even
// while a command file runs.
int message_forced();

}  // namespace screen
