// The built-in PC screen driver: draws every output byte on the PC display
// through the BIOS video services.  Bytes 1 to 20 are driver codes (erase,
// scroll, attributes, cursor addressing, cursor shape); the built-in
// terminal's control strings are made of them.
#pragma once

#include <cstdint>

namespace screen {

// Interprets one output byte: a driver code, a byte of a cursor address
// started by code 18, or a character written with the current attribute at
// the cursor (dropped beyond the last column; no wrap).  Initialises itself
// from the BIOS on the first byte.
void pc_screen_put(uint8_t byte);

// One character of UTF-8 text (a valid sequence of `length` bytes taking
// `columns` columns, 1 or 2) written at the cursor as one character, the
// cursor after it (and on a teletype its bytes too); inside a cursor
// address its bytes go one by one as pc_screen_put's.
void pc_screen_put_utf8(const uint8_t* bytes, int length, int columns);

// The text mode changed its size (a resized terminal): the last row and
// column are read again and the driver's cursor kept inside.
void pc_driver_follow_mode();

// Back to the uninitialised driver with attribute 07h (for tests and start-up).
void reset_pc_driver();

// The driver's current attribute byte (tests look at it).
uint8_t pc_driver_attribute();

}  // namespace screen
