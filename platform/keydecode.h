// Decoding the byte sequences a terminal sends for its keys into the keys a
// PC keyboard delivered: the extended keys as 0 followed by the scan code.
//
// Every control sequence the terminal completes (CSI: ESC [ parameters,
// intermediates and a final byte; SS3: ESC O and a final byte) is one key:
// a PC key, or nothing when the PC had no such key.  Its bytes never reach
// the editor as if they were typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// PC scan codes of the extended keys, as the BIOS gave them.
constexpr uint8_t scan_home = 71, scan_up = 72, scan_page_up = 73, scan_left = 75,
                  scan_right = 77, scan_end = 79, scan_down = 80, scan_page_down = 81,
                  scan_insert = 82, scan_delete = 83, scan_f1 = 59, scan_f10 = 68,
                  scan_f11 = 133, scan_f12 = 134, scan_back_tab = 15;
// The function keys with Shift, Ctrl and Alt: F1 to F10 from these on, F11
// and F12 from scan_shift_f11 on in steps of two.
constexpr uint8_t scan_shift_f1 = 84, scan_ctrl_f1 = 94, scan_alt_f1 = 104;
constexpr uint8_t scan_shift_f11 = 135, scan_ctrl_f11 = 137, scan_alt_f11 = 139;

// What a sequence stands for.
enum key_kind : uint8_t {
  key_extended,     // the PC's 0 and `code` (a scan code)
  key_byte,         // the single byte `code` (a keypad character, Ctrl with a letter)
  key_nothing,      // a complete sequence for a key the PC did not have
  key_paste_begin,  // the start of a bracketed paste
  key_paste_end,    // its end
};

struct decoded_key {
  int used;  // bytes taken, or key_partial / key_no_match
  key_kind kind;
  uint8_t code;
};

constexpr int key_partial = 0;    // the bytes begin a sequence: wait for more
constexpr int key_no_match = -1;  // the bytes begin no sequence

struct key_sequence {
  std::string bytes;  // what the terminal sends, starting with ESC
  uint8_t scan;       // the PC scan code it stands for
};

// The terminal's own descriptions of its keys (terminfo, when a terminal has
// been set up): the plain keys and the modified ones of the extended names.
// Sequences not starting with ESC are left out, so that ordinary keys are
// never held back.
const std::vector<key_sequence>& key_sequences();
void load_key_sequences();

// Looks at the start of bytes[0..count), which begins with ESC.  A sequence
// the terminal description names exactly is its key; any other complete
// control sequence is decoded by its parameters and final byte (the xterm,
// rxvt, Linux console, screen and tmux forms); a description that is no
// control sequence is matched as it stands, the longest first.
decoded_key decode_key(const std::vector<key_sequence>& table, const uint8_t* bytes,
                       size_t count);

}  // namespace platform
