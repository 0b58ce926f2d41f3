// The terminal's control sequences and the PC keys they stand for.
//
// Terminals write their keys as ECMA-48 control sequences, and the xterm
// family adds the modifiers as a parameter (ESC [ 5 ; 5 ~ is Ctrl-PgUp,
// ESC [ 1 ; 2 R is Shift-F3); rxvt marks them with the final byte instead
// (ESC [ 5 ^), the Linux console has ESC [ [ A for F1.  The sequence is
// first cut off by its grammar, so that a key the PC lacked is still taken
// whole, and only then looked up.
#include "platform/keydecode.h"

// After the platform headers: term.h defines names like `columns` as macros.
#include <term.h>

#include <cstring>

namespace platform {

namespace {

constexpr uint8_t esc = 0x1b;
// A key sequence is a few bytes; one that runs on without its final byte
// is no key.
constexpr size_t longest_sequence = 64;

std::vector<key_sequence> loaded;
int loaded_once = 0;

// The keys that have modified forms, and what the PC gave for each with
// Shift, Ctrl and Alt (0: the PC had no such key).
enum pc_key : uint8_t {
  k_home, k_up, k_page_up, k_left, k_right, k_end, k_down, k_page_down, k_insert, k_delete,
  k_f1, k_f2, k_f3, k_f4, k_f5, k_f6, k_f7, k_f8, k_f9, k_f10, k_f11, k_f12, k_back_tab,
  k_none,
};

struct pc_codes {
  uint8_t plain, shift, ctrl, alt;
};

// Shift with a cursor key is the plain key, as on the PC's keypad; Shift
// with Ins or Del had no code of its own.
constexpr pc_codes codes[] = {
    {scan_home, scan_home, 119, 151},
    {scan_up, scan_up, 141, 152},
    {scan_page_up, scan_page_up, 132, 153},
    {scan_left, scan_left, 115, 155},
    {scan_right, scan_right, 116, 157},
    {scan_end, scan_end, 117, 159},
    {scan_down, scan_down, 145, 160},
    {scan_page_down, scan_page_down, 118, 161},
    {scan_insert, 0, 146, 162},
    {scan_delete, 0, 147, 163},
    {59, 84, 94, 104}, {60, 85, 95, 105}, {61, 86, 96, 106}, {62, 87, 97, 107},
    {63, 88, 98, 108}, {64, 89, 99, 109}, {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113},
    {scan_f11, scan_shift_f11, scan_ctrl_f11, scan_alt_f11},
    {scan_f12, scan_shift_f11 + 1, scan_ctrl_f11 + 1, scan_alt_f11 + 1},
    {scan_back_tab, scan_back_tab, 0, 0},
};

// The modifier bits of the xterm parameter (its value less one).
constexpr int mod_shift = 1, mod_alt = 2, mod_ctrl = 4, mod_meta = 8;

// The PC code of a key with modifiers; 0 when it had none.  Meta counts as
// Alt; Ctrl and Alt together gave nothing.
uint8_t code_of(pc_key key, int mods) {
  if (key == k_none) return 0;
  const pc_codes& c = codes[key];
  int alt = mods & (mod_alt | mod_meta), ctrl = mods & mod_ctrl;
  if (alt && ctrl) return 0;
  if (alt) return c.alt;
  if (ctrl) return c.ctrl;
  if (mods & mod_shift) return c.shift;
  return c.plain;
}

// The Alt codes of the letters: the PC's scan codes of their keys.
constexpr uint8_t alt_letter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

decoded_key extended(int used, uint8_t scan) {
  if (scan == 0) return {used, key_nothing, 0};
  return {used, key_extended, scan};
}
decoded_key byte_key(int used, uint8_t byte) { return {used, key_byte, byte}; }
decoded_key nothing(int used) { return {used, key_nothing, 0}; }

// A character with modifiers, as the CSI u and the "ESC [ 27 ; m ; c ~"
// forms write it: what the PC's keyboard gave for it.
decoded_key character_key(int used, long ch, int mods) {
  int alt = mods & (mod_alt | mod_meta), ctrl = mods & mod_ctrl;
  if (alt && ctrl) return nothing(used);
  int letter = (ch >= 'a' && ch <= 'z') ? int(ch - 'a') : (ch >= 'A' && ch <= 'Z') ? int(ch - 'A') : -1;
  if (alt) {
    if (letter >= 0) return extended(used, alt_letter[letter]);
    if (ch >= '1' && ch <= '9') return extended(used, uint8_t(120 + ch - '1'));
    if (ch == '0') return extended(used, 129);
    if (ch == '-') return extended(used, 130);
    if (ch == '=') return extended(used, 131);
    if (ch == 13) return extended(used, 28);
    if (ch == 27) return extended(used, 1);
    if (ch == 8 || ch == 127) return extended(used, 14);
    if (ch == 9) return extended(used, 165);
    return nothing(used);
  }
  if (ctrl) {
    if (letter >= 0) return byte_key(used, uint8_t(letter + 1));
    if (ch == '[' || ch == '\\' || ch == ']' || ch == '^' || ch == '_')
      return byte_key(used, uint8_t(ch & 0x1f));
    if (ch == 13) return byte_key(used, 10);
    if (ch == 8 || ch == 127) return byte_key(used, 127);
    if (ch == 9) return extended(used, 148);
    return nothing(used);
  }
  if (ch == 9 && (mods & mod_shift)) return extended(used, scan_back_tab);
  if (ch == 127) return byte_key(used, 8);  // Backspace, as the PC gave it
  if (ch > 0 && ch < 256) return byte_key(used, uint8_t(ch));
  return nothing(used);
}

// The parameters of a sequence: numbers separated by ";" (a ":" begins a
// sub-parameter, which is not needed here); an empty one is 0.
struct parameters {
  long value[8] = {};
  int count = 0;
  int private_marker = 0;  // "<", "=", ">" or "?" first: not a key
};

parameters read_parameters(const uint8_t* bytes, size_t from, size_t to) {
  parameters p;
  if (from < to && bytes[from] >= 0x3c && bytes[from] <= 0x3f) p.private_marker = 1;
  int in_sub = 0;
  int index = 0;  // of the parameter being read; those past the eighth are not kept
  p.count = from < to ? 1 : 0;
  for (size_t i = from; i < to; ++i) {
    uint8_t b = bytes[i];
    if (b == ';') {
      in_sub = 0;
      if (++index < 8) p.count = index + 1;
    } else if (b == ':') {
      in_sub = 1;
    } else if (b >= '0' && b <= '9' && !in_sub && index < 8) {
      long& v = p.value[index];
      if (v < 100000) v = v * 10 + (b - '0');
    }
  }
  return p;
}

// The modifier bits of an xterm parameter value (1 or none: no modifier).
int mods_of(long value) { return value > 1 && value <= 256 ? int(value - 1) : 0; }

// The key of "ESC [ n ~" (and of rxvt's "ESC [ n $" / "^" / "@"), with the
// modifiers its number implies.
pc_key tilde_key(long n, int& implied) {
  implied = 0;
  switch (n) {
    case 1: case 7: return k_home;
    case 2: return k_insert;
    case 3: return k_delete;
    case 4: case 8: return k_end;
    case 5: return k_page_up;
    case 6: return k_page_down;
    case 11: return k_f1;
    case 12: return k_f2;
    case 13: return k_f3;
    case 14: return k_f4;
    case 15: return k_f5;
    case 17: return k_f6;
    case 18: return k_f7;
    case 19: return k_f8;
    case 20: return k_f9;
    case 21: return k_f10;
    case 23: return k_f11;
    case 24: return k_f12;
    default: break;
  }
  // The Linux console and rxvt number Shift-F3 to Shift-F10 on from 25.
  const long shifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 8; ++i)
    if (n == shifted[i]) {
      implied = mod_shift;
      return pc_key(k_f3 + i);
    }
  return k_none;
}

pc_key cursor_key(uint8_t final) {
  switch (final) {
    case 'A': return k_up;
    case 'B': return k_down;
    case 'C': return k_right;
    case 'D': return k_left;
    case 'H': return k_home;
    case 'F': return k_end;
    case 'P': return k_f1;
    case 'Q': return k_f2;
    case 'R': return k_f3;
    case 'S': return k_f4;
    case 'Z': return k_back_tab;
    default: return k_none;
  }
}

// A complete CSI sequence bytes[0..used): parameters from 2 up to the
// intermediates at `inter`, the final byte last.
decoded_key csi_key(const uint8_t* bytes, int used, size_t inter) {
  uint8_t final = bytes[used - 1];
  parameters p = read_parameters(bytes, 2, inter);
  if (p.private_marker) return nothing(used);
  int rxvt_mark = final == '$' || ((final == '^' || final == '@') && inter == size_t(used - 1));
  if (size_t(used - 1) != inter && !rxvt_mark) return nothing(used);  // intermediates
  long first = p.count >= 1 ? p.value[0] : 0;
  int mods = p.count >= 2 ? mods_of(p.value[1]) : 0;
  if (final == '~' || rxvt_mark) {
    if (final == '~' && first == 200) return {used, key_paste_begin, 0};
    if (final == '~' && first == 201) return {used, key_paste_end, 0};
    if (final == '~' && first == 27 && p.count >= 3)
      return character_key(used, p.value[2], mods_of(p.value[1]));
    if (final == '$') mods |= mod_shift;
    if (final == '^') mods |= mod_ctrl;
    if (final == '@') mods |= mod_ctrl | mod_shift;
    int implied = 0;
    pc_key key = tilde_key(first, implied);
    return extended(used, code_of(key, mods | implied));
  }
  if (final == 'u') return character_key(used, first, mods);
  // rxvt writes Shift with the arrows as the lower-case finals.
  if (final >= 'a' && final <= 'd' && p.count == 0)
    return extended(used, code_of(cursor_key(uint8_t(final - 32)), mod_shift));
  return extended(used, code_of(cursor_key(final), mods));
}

// SS3: the cursor and F1-F4 keys in application mode, rxvt's Ctrl with the
// arrows, and the keypad in application mode as the characters it bears.
decoded_key ss3_key(const uint8_t* bytes, int used) {
  uint8_t final = bytes[used - 1];
  parameters p = read_parameters(bytes, 2, size_t(used - 1));
  if (p.private_marker) return nothing(used);
  // Old xterms put the modifier alone before the final: ESC O 5 P.
  int mods = p.count >= 2 ? mods_of(p.value[1]) : p.count == 1 ? mods_of(p.value[0]) : 0;
  if (final >= 'a' && final <= 'd') return extended(used, code_of(cursor_key(uint8_t(final - 32)), mod_ctrl));
  static const char keypad[] = "*+,-./0123456789";  // "j" to "y"
  if (final >= 'j' && final <= 'y') return byte_key(used, uint8_t(keypad[final - 'j']));
  if (final == 'M') return byte_key(used, 13);
  if (final == 'I') return byte_key(used, 9);
  if (final == 'X') return byte_key(used, '=');
  return extended(used, code_of(cursor_key(final), mods));
}

// The grammar of a control sequence at bytes[0..count): its length when it
// is complete, key_partial while it may still be completed, key_no_match
// when the bytes are no control sequence.  `inter` is where the parameters
// end.
int sequence_length(const uint8_t* bytes, size_t count, size_t& inter) {
  if (count < 2) return key_partial;
  uint8_t kind = bytes[1];
  if (kind != '[' && kind != 'O') return key_no_match;
  size_t i = 2;
  // The Linux console's F1-F5: ESC [ [ and a letter.
  if (kind == '[' && count > 2 && bytes[2] == '[') {
    if (count < 4) return key_partial;
    inter = 3;
    return bytes[3] >= 0x40 && bytes[3] <= 0x7e ? 4 : key_no_match;
  }
  while (i < count && bytes[i] >= 0x30 && bytes[i] <= 0x3f) ++i;
  inter = i;
  if (kind == '[') {
    // rxvt ends its Shift forms with "$", which is otherwise an
    // intermediate byte.
    if (i < count && bytes[i] == '$' && i > 2) return int(i + 1);
    while (i < count && bytes[i] >= 0x20 && bytes[i] <= 0x2f) ++i;
  }
  if (i >= longest_sequence) return key_no_match;
  if (i >= count) return key_partial;
  if (bytes[i] >= 0x40 && bytes[i] <= 0x7e) return int(i + 1);
  return key_no_match;
}

// A description that is no control sequence, matched as it stands: the
// longest one wins; key_partial while one may still be completed.
decoded_key table_match(const std::vector<key_sequence>& table, const uint8_t* bytes,
                        size_t count) {
  size_t best = 0;
  uint8_t scan = 0;
  int partial = 0;
  for (const key_sequence& key : table) {
    size_t length = key.bytes.size();
    size_t common = length < count ? length : count;
    if (std::memcmp(key.bytes.data(), bytes, common) != 0) continue;
    if (length <= count) {
      if (length > best) {
        best = length;
        scan = key.scan;
      }
    } else {
      partial = 1;
    }
  }
  if (best > 0) return extended(int(best), scan);
  return {partial ? key_partial : key_no_match, key_nothing, 0};
}

void add(std::vector<key_sequence>& table, const char* bytes, uint8_t scan) {
  if (bytes == nullptr || bytes == reinterpret_cast<const char*>(-1)) return;
  if (std::strlen(bytes) < 2 || bytes[0] != char(esc)) return;
  for (const key_sequence& known : table)
    if (known.bytes == bytes) return;
  table.push_back({bytes, scan});
}

}  // namespace

void load_key_sequences() {
  loaded.clear();
  loaded_once = 1;
  // tigetstr needs a terminal set up by ncurses (setupterm or newterm).
  if (cur_term == nullptr) return;
  const struct {
    const char* name;
    pc_key key;
  } plain[] = {
      {"khome", k_home}, {"kcuu1", k_up},  {"kpp", k_page_up}, {"kcub1", k_left},
      {"kcuf1", k_right}, {"kend", k_end}, {"kcud1", k_down}, {"knp", k_page_down},
      {"kich1", k_insert}, {"kdch1", k_delete}, {"kf1", k_f1}, {"kf2", k_f2}, {"kf3", k_f3},
      {"kf4", k_f4}, {"kf5", k_f5}, {"kf6", k_f6}, {"kf7", k_f7}, {"kf8", k_f8},
      {"kf9", k_f9}, {"kf10", k_f10}, {"kf11", k_f11}, {"kf12", k_f12}, {"kcbt", k_back_tab},
  };
  for (const auto& cap : plain) add(loaded, tigetstr(const_cast<char*>(cap.name)), code_of(cap.key, 0));
  // The extended names of the modified keys: kUP5 is Ctrl-Up, the digit
  // being one more than the modifier bits, as in the xterm parameter.
  const struct {
    const char* name;
    pc_key key;
  } modified[] = {{"kUP", k_up},    {"kDN", k_down}, {"kRIT", k_right}, {"kLFT", k_left},
                  {"kHOM", k_home}, {"kEND", k_end}, {"kPRV", k_page_up}, {"kNXT", k_page_down},
                  {"kIC", k_insert}, {"kDC", k_delete}};
  for (const auto& cap : modified)
    for (int digit = 2; digit <= 8; ++digit) {
      std::string name = std::string(cap.name) + char('0' + digit);
      add(loaded, tigetstr(const_cast<char*>(name.c_str())), code_of(cap.key, digit - 1));
    }
  // Shift with a key on its own ("kRIT" is Shift-Right).
  for (const auto& cap : modified) add(loaded, tigetstr(const_cast<char*>(cap.name)), code_of(cap.key, mod_shift));
}

const std::vector<key_sequence>& key_sequences() {
  if (!loaded_once) load_key_sequences();
  return loaded;
}

decoded_key decode_key(const std::vector<key_sequence>& table, const uint8_t* bytes,
                       size_t count) {
  if (count == 0 || bytes[0] != esc) return {key_no_match, key_nothing, 0};
  size_t inter = 0;
  int length = sequence_length(bytes, count, inter);
  if (length == key_partial) return {key_partial, key_nothing, 0};
  if (length == key_no_match) return table_match(table, bytes, count);
  for (const key_sequence& key : table)
    if (key.bytes.size() == size_t(length) && std::memcmp(key.bytes.data(), bytes, size_t(length)) == 0)
      return extended(length, key.scan);
  if (bytes[1] == '[' && length == 4 && bytes[2] == '[') {
    uint8_t letter = bytes[3];
    if (letter >= 'A' && letter <= 'E') return extended(4, uint8_t(scan_f1 + (letter - 'A')));
    return nothing(4);
  }
  if (bytes[1] == 'O') return ss3_key(bytes, length);
  return csi_key(bytes, length, inter);
}

}  // namespace platform
