// Room for a paste of any size: before a pasted character goes in, the
// lines above the cursor leave the buffer for the work file when the store
// runs short, as ^W with a count of -1 writes them when moving forward
// through a file.
#pragma once

namespace shell {

// The character stream's make_paste_room: writes the lines above the
// cursor out when the store or the line slots are short, the cursor kept on
// its character; the command log gets the commands that do the same in a
// replay.
void make_paste_room();

}  // namespace shell
