// Decoding the byte sequences a terminal sends for its keys into the PC's
// extended keys (0 followed by the scan code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// PC scan codes of the extended keys the editor knows.
constexpr uint8_t scan_home = 71, scan_up = 72, scan_page_up = 73, scan_left = 75,
                  scan_right = 77, scan_end = 79, scan_down = 80, scan_page_down = 81,
                  scan_insert = 82, scan_delete = 83, scan_f1 = 59, scan_f10 = 68,
                  scan_f11 = 133, scan_f12 = 134, scan_back_tab = 15;

struct key_sequence {
  std::string bytes;  // what the terminal sends, starting with ESC
  uint8_t scan;       // the PC scan code it stands for
};

// The usual ANSI and xterm forms (cursor keys in both keypad modes, the
// "ESC [ n ~" keys, the VT100 and Linux console function keys).
std::vector<key_sequence> standard_key_sequences();

// The table in use: the terminal's own descriptions (terminfo, when a terminal
// has been set up) followed by the standard forms.  Sequences not starting
// with ESC are left out, so that ordinary keys are never held back.
const std::vector<key_sequence>& key_sequences();
void load_key_sequences();

constexpr int key_partial = 0;    // the bytes begin a known sequence: wait for more
constexpr int key_no_match = -1;  // the bytes begin no known sequence

// Looks at the start of bytes[0..count): the number of bytes of the longest
// known sequence found there (its scan code in `scan`), key_partial or
// key_no_match.
int decode_key(const std::vector<key_sequence>& table, const uint8_t* bytes, size_t count,
               uint8_t& scan);

}  // namespace platform
