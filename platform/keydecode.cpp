// The terminal's key sequences and their PC scan codes.
#include "platform/keydecode.h"

// After the platform headers: term.h defines names like `columns` as macros.
#include <term.h>


#include <cstring>

namespace platform {

namespace {

constexpr char esc = '\x1b';

std::vector<key_sequence> loaded;
int loaded_once = 0;

// The terminfo capabilities of the keys, in the order of the scan codes.
struct capability {
  const char* name;
  uint8_t scan;
};
constexpr capability key_capabilities[] = {
    {"khome", scan_home}, {"kcuu1", scan_up},  {"kpp", scan_page_up}, {"kcub1", scan_left},
    {"kcuf1", scan_right}, {"kend", scan_end}, {"kcud1", scan_down}, {"knp", scan_page_down},
    {"kich1", scan_insert}, {"kdch1", scan_delete}, {"kf1", 59}, {"kf2", 60}, {"kf3", 61},
    {"kf4", 62}, {"kf5", 63}, {"kf6", 64}, {"kf7", 65}, {"kf8", 66}, {"kf9", 67},
    {"kf10", scan_f10}, {"kf11", scan_f11}, {"kf12", scan_f12}, {"kcbt", scan_back_tab},
};

void add(std::vector<key_sequence>& table, const std::string& bytes, uint8_t scan) {
  if (bytes.size() < 2 || bytes[0] != esc) return;
  for (const key_sequence& known : table)
    if (known.bytes == bytes) return;
  table.push_back({bytes, scan});
}

}  // namespace

std::vector<key_sequence> standard_key_sequences() {
  std::vector<key_sequence> table;
  const std::string csi = "\x1b[", ss3 = "\x1bO";
  // Cursor keys in normal and application keypad mode, with Home and End.
  const struct {
    char final;
    uint8_t scan;
  } cursor[] = {{'A', scan_up}, {'B', scan_down}, {'C', scan_right}, {'D', scan_left},
                {'H', scan_home}, {'F', scan_end}};
  for (const auto& key : cursor) {
    add(table, csi + key.final, key.scan);
    add(table, ss3 + key.final, key.scan);
  }
  // "ESC [ n ~": VT220 editing keys, rxvt's Home and End, function keys.
  const struct {
    const char* number;
    uint8_t scan;
  } tilde[] = {{"1", scan_home},  {"2", scan_insert}, {"3", scan_delete}, {"4", scan_end},
               {"5", scan_page_up}, {"6", scan_page_down}, {"7", scan_home}, {"8", scan_end},
               {"11", 59}, {"12", 60}, {"13", 61}, {"14", 62}, {"15", 63},
               {"17", 64}, {"18", 65}, {"19", 66}, {"20", 67}, {"21", scan_f10},
               {"23", scan_f11}, {"24", scan_f12}};
  for (const auto& key : tilde) add(table, csi + key.number + "~", key.scan);
  add(table, csi + "Z", scan_back_tab);
  // Cursor keys with Shift, Alt or Ctrl ("ESC [ 1 ; m X"), as the PC's
  // keyboard reported them: Shift gives the plain key, Ctrl and Alt keys of
  // their own.  The built-in function-key table knows only the plain ones,
  // so the others are dropped, as they were on the PC.
  const struct {
    char final;
    uint8_t plain, alt, ctrl;
  } modified[] = {{'A', scan_up, 152, 141},  {'B', scan_down, 160, 145},
                  {'C', scan_right, 157, 116}, {'D', scan_left, 155, 115},
                  {'H', scan_home, 151, 119},  {'F', scan_end, 159, 117}};
  for (const auto& key : modified)
    for (char m = '2'; m <= '8'; ++m) {
      uint8_t scan = m == '2' ? key.plain : (m >= '5' ? key.ctrl : key.alt);
      add(table, csi + "1;" + m + key.final, scan);
    }
  // VT100 F1-F4 and the Linux console's F1-F5.
  for (int i = 0; i < 4; ++i) add(table, ss3 + static_cast<char>('P' + i), 59 + i);
  for (int i = 0; i < 5; ++i) add(table, csi + "[" + static_cast<char>('A' + i), 59 + i);
  return table;
}

void load_key_sequences() {
  loaded.clear();
  // tigetstr needs a terminal set up by ncurses (setupterm or newterm).
  if (cur_term != nullptr) {
    for (const capability& cap : key_capabilities) {
      char* value = tigetstr(const_cast<char*>(cap.name));
      if (value != nullptr && value != reinterpret_cast<char*>(-1)) add(loaded, value, cap.scan);
    }
  }
  for (const key_sequence& key : standard_key_sequences()) add(loaded, key.bytes, key.scan);
  loaded_once = 1;
}

const std::vector<key_sequence>& key_sequences() {
  if (!loaded_once) load_key_sequences();
  return loaded;
}

int decode_key(const std::vector<key_sequence>& table, const uint8_t* bytes, size_t count,
               uint8_t& scan) {
  size_t best = 0;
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
  if (best > 0) return static_cast<int>(best);
  return partial ? key_partial : key_no_match;
}

}  // namespace platform
