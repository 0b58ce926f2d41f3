// The configuration record: the marker "#####:" and the 523 bytes behind it.
//
// The record is one contiguous 529-byte object in initialised data, laid out
// byte for byte as it stands in the executable file, so that the installer can
// find it by its marker and rewrite it.  The editor works on its fields
// directly through the references below, which carry the fields' names.
//
// Every member is a byte or an array of bytes (alignment 1, no padding).  A
// 16-bit field is a `word16`: two little-endian bytes that read and assign as
// a signed 16-bit number, so no access is ever misaligned.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {
struct dos_file;
}

namespace config {

// A signed 16-bit field held as its two file bytes, low byte first.
// Arithmetic on it wraps modulo 2^16 like the original's words.
struct word16 {
  uint8_t bytes[2];

  constexpr operator int16_t() const {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
  }
  constexpr word16& operator=(int16_t value) {
    const uint16_t u = static_cast<uint16_t>(value);
    bytes[0] = static_cast<uint8_t>(u & 0xFF);
    bytes[1] = static_cast<uint8_t>(u >> 8);
    return *this;
  }
  constexpr word16& operator+=(int value) { return *this = static_cast<int16_t>(int16_t(*this) + value); }
  constexpr word16& operator-=(int value) { return *this = static_cast<int16_t>(int16_t(*this) - value); }
  constexpr word16& operator++() { return *this += 1; }
  constexpr word16& operator--() { return *this -= 1; }
  constexpr int16_t operator++(int) { const int16_t old = *this; *this += 1; return old; }
  constexpr int16_t operator--(int) { const int16_t old = *this; *this -= 1; return old; }
  // The low byte alone: a configuration file value replaces only this byte.
  constexpr uint8_t& low_byte() { return bytes[0]; }
};
static_assert(sizeof(word16) == 2 && alignof(word16) == 1);

constexpr int record_size = 523;      // the bytes behind the marker
constexpr int marker_size = 6;        // "#####:"
constexpr int config_file_size = 203; // bytes read from a configuration file
constexpr int ctl_size = 8;           // a short control string field

// The 523 bytes behind the marker, in their order in the executable.
struct config_fields {
  word16 cfg_addr_col_offset;            //   0 added to the column of a cursor address
  word16 cfg_addr_row_offset;            //   2 added to the row of a cursor address
  uint8_t cfg_addr_decimal;              //   4 0: coordinates as one byte; else decimal digits
  char cfg_term_name[12];                //   5 terminal name (sign-on, status line)
  uint8_t cfg_addr_order;                //  17 'l': row first; else column first
  uint8_t cfg_addr_lead[ctl_size];       //  18 before the first coordinate
  uint8_t cfg_addr_mid[ctl_size];        //  26 between the coordinates
  uint8_t cfg_addr_tail[ctl_size];       //  34 after the second coordinate
  uint8_t cfg_error_on[ctl_size];        //  42 highlight on
  uint8_t cfg_error_off[ctl_size];       //  50 highlight off
  uint8_t cfg_reverse_scroll[ctl_size];  //  58 push the screen down (cursor on top line)
  uint8_t cfg_term_init[20];             //  66 sent once at set-up
  uint8_t cfg_term_reset[20];            //  86 sent once when giving the terminal back
  uint8_t cfg_scroll_forward[ctl_size];  // 106 scroll up (cursor on bottom line)
  uint8_t cfg_erase_eol[ctl_size];       // 114 erase to end of line
  uint8_t cfg_erase_eos[ctl_size];       // 122 erase to end of screen
  uint8_t cfg_insert_mode_off[ctl_size]; // 130 insert mode ends
  uint8_t cfg_insert_mode_on[ctl_size];  // 138 insert mode starts
  uint8_t cfg_insert_line[ctl_size];     // 146 open a blank line at the cursor row
  uint8_t cfg_delete_line[ctl_size];     // 154 remove the cursor row
  uint8_t cfg_spare_ctl[4][ctl_size];    // 162 four strings never sent
  word16 cfg_home_line;                  // 194 home display line (1-based window row)
  word16 cfg_scroll_window;              // 196 scroll window in lines
  word16 cfg_find_exact;                 // 198 1: searches match case exactly
  word16 cfg_ctrlz_eof;                  // 200 1: ^Z (26) ends the input file
  word16 cfg_autoindent;                 // 202 1: autoindent on
  word16 cfg_command_log;                // 204 1: BACKUP.LOG is kept
  uint8_t cfg_erase_char;                // 206 erases the previous character while typing text
  word16 cfg_window_lines;               // 207 lines of the text window
  word16 cfg_screen_cols;                // 209 screen width
  word16 cfg_screen_lines;               // 211 screen height; the last line is the message line
  word16 screen_col;                     // 213 column of the last cursor positioning
  word16 screen_row;                     // 215 row of the last cursor positioning
  word16 cur_line_row;                   // 217 window row showing the current line
  word16 home_line;                      // 219 home display line in force
  word16 cfg_tab_width;                  // 221 tab stops; 0 shows a tab as ^I
  word16 left_column;                    // 223 first text column shown, from 1
  word16 cfg_wrap_width;                 // 225 auto line wrap width; 0 off
  word16 cfg_spare_word;                 // 227 not used
  uint8_t cfg_syn_keys[20];              // 229 synonym keys, ended by a 0
  uint8_t cfg_syn_cmds[20];              // 249 the command key each synonym stands for
  uint8_t cfg_fkey_escape;               // 269 first byte of a function-key sequence
  uint8_t cfg_fkey_codes[50];            // 270 second bytes, ended by a 0
  uint8_t cfg_fkey_values[50];           // 320 the byte delivered for each function key
  uint8_t cfg_key_table[54];             // 370 byte i: key of command_code i; byte 0 is 0
  char cfg_user_wild_set[40];            // 424 the user's wild-card set (:u)
  uint8_t cfg_wild_cards;                // 464 1: wild cards active in find patterns
  uint8_t recent_cmds[16];               // 465 ring of the last 16 command characters
  word16 recent_cmd_index;               // 481 next slot of recent_cmds
  char cfg_default_c_arg[40];            // 483 what a bare -c stands for
};

// The marker and the record, one object.
struct config_record {
  char cfg_marker[marker_size];
  config_fields fields;
};

static_assert(sizeof(config_fields) == record_size);
static_assert(sizeof(config_record) == marker_size + record_size);
static_assert(alignof(config_record) == 1);

#define NEB_RECORD_AT(field, offset) \
  static_assert(offsetof(config_fields, field) == (offset), #field " is out of place")
NEB_RECORD_AT(cfg_addr_col_offset, 0);
NEB_RECORD_AT(cfg_addr_row_offset, 2);
NEB_RECORD_AT(cfg_addr_decimal, 4);
NEB_RECORD_AT(cfg_term_name, 5);
NEB_RECORD_AT(cfg_addr_order, 17);
NEB_RECORD_AT(cfg_addr_lead, 18);
NEB_RECORD_AT(cfg_addr_mid, 26);
NEB_RECORD_AT(cfg_addr_tail, 34);
NEB_RECORD_AT(cfg_error_on, 42);
NEB_RECORD_AT(cfg_error_off, 50);
NEB_RECORD_AT(cfg_reverse_scroll, 58);
NEB_RECORD_AT(cfg_term_init, 66);
NEB_RECORD_AT(cfg_term_reset, 86);
NEB_RECORD_AT(cfg_scroll_forward, 106);
NEB_RECORD_AT(cfg_erase_eol, 114);
NEB_RECORD_AT(cfg_erase_eos, 122);
NEB_RECORD_AT(cfg_insert_mode_off, 130);
NEB_RECORD_AT(cfg_insert_mode_on, 138);
NEB_RECORD_AT(cfg_insert_line, 146);
NEB_RECORD_AT(cfg_delete_line, 154);
NEB_RECORD_AT(cfg_spare_ctl, 162);
NEB_RECORD_AT(cfg_home_line, 194);
NEB_RECORD_AT(cfg_scroll_window, 196);
NEB_RECORD_AT(cfg_find_exact, 198);
NEB_RECORD_AT(cfg_ctrlz_eof, 200);
NEB_RECORD_AT(cfg_autoindent, 202);
NEB_RECORD_AT(cfg_command_log, 204);
NEB_RECORD_AT(cfg_erase_char, 206);
NEB_RECORD_AT(cfg_window_lines, 207);
NEB_RECORD_AT(cfg_screen_cols, 209);
NEB_RECORD_AT(cfg_screen_lines, 211);
NEB_RECORD_AT(screen_col, 213);
NEB_RECORD_AT(screen_row, 215);
NEB_RECORD_AT(cur_line_row, 217);
NEB_RECORD_AT(home_line, 219);
NEB_RECORD_AT(cfg_tab_width, 221);
NEB_RECORD_AT(left_column, 223);
NEB_RECORD_AT(cfg_wrap_width, 225);
NEB_RECORD_AT(cfg_spare_word, 227);
NEB_RECORD_AT(cfg_syn_keys, 229);
NEB_RECORD_AT(cfg_syn_cmds, 249);
NEB_RECORD_AT(cfg_fkey_escape, 269);
NEB_RECORD_AT(cfg_fkey_codes, 270);
NEB_RECORD_AT(cfg_fkey_values, 320);
NEB_RECORD_AT(cfg_key_table, 370);
NEB_RECORD_AT(cfg_user_wild_set, 424);
NEB_RECORD_AT(cfg_wild_cards, 464);
NEB_RECORD_AT(recent_cmds, 465);
NEB_RECORD_AT(recent_cmd_index, 481);
NEB_RECORD_AT(cfg_default_c_arg, 483);
#undef NEB_RECORD_AT

// The record itself, in initialised data, holding the built-in values (or
// those the installer has written into the executable).  This object is the
// only place in the editor's executable where the marker's six characters
// stand together.
extern config_record config_block;

// Each field under its own name, working directly on config_block.
inline char (&cfg_marker)[marker_size] = config_block.cfg_marker;
inline word16& cfg_addr_col_offset = config_block.fields.cfg_addr_col_offset;
inline word16& cfg_addr_row_offset = config_block.fields.cfg_addr_row_offset;
inline uint8_t& cfg_addr_decimal = config_block.fields.cfg_addr_decimal;
inline char (&cfg_term_name)[12] = config_block.fields.cfg_term_name;
inline uint8_t& cfg_addr_order = config_block.fields.cfg_addr_order;
inline uint8_t (&cfg_addr_lead)[ctl_size] = config_block.fields.cfg_addr_lead;
inline uint8_t (&cfg_addr_mid)[ctl_size] = config_block.fields.cfg_addr_mid;
inline uint8_t (&cfg_addr_tail)[ctl_size] = config_block.fields.cfg_addr_tail;
inline uint8_t (&cfg_error_on)[ctl_size] = config_block.fields.cfg_error_on;
inline uint8_t (&cfg_error_off)[ctl_size] = config_block.fields.cfg_error_off;
inline uint8_t (&cfg_reverse_scroll)[ctl_size] = config_block.fields.cfg_reverse_scroll;
inline uint8_t (&cfg_term_init)[20] = config_block.fields.cfg_term_init;
inline uint8_t (&cfg_term_reset)[20] = config_block.fields.cfg_term_reset;
inline uint8_t (&cfg_scroll_forward)[ctl_size] = config_block.fields.cfg_scroll_forward;
inline uint8_t (&cfg_erase_eol)[ctl_size] = config_block.fields.cfg_erase_eol;
inline uint8_t (&cfg_erase_eos)[ctl_size] = config_block.fields.cfg_erase_eos;
inline uint8_t (&cfg_insert_mode_off)[ctl_size] = config_block.fields.cfg_insert_mode_off;
inline uint8_t (&cfg_insert_mode_on)[ctl_size] = config_block.fields.cfg_insert_mode_on;
inline uint8_t (&cfg_insert_line)[ctl_size] = config_block.fields.cfg_insert_line;
inline uint8_t (&cfg_delete_line)[ctl_size] = config_block.fields.cfg_delete_line;
inline uint8_t (&cfg_spare_ctl)[4][ctl_size] = config_block.fields.cfg_spare_ctl;
inline word16& cfg_home_line = config_block.fields.cfg_home_line;
inline word16& cfg_scroll_window = config_block.fields.cfg_scroll_window;
inline word16& cfg_find_exact = config_block.fields.cfg_find_exact;
inline word16& cfg_ctrlz_eof = config_block.fields.cfg_ctrlz_eof;
inline word16& cfg_autoindent = config_block.fields.cfg_autoindent;
inline word16& cfg_command_log = config_block.fields.cfg_command_log;
inline uint8_t& cfg_erase_char = config_block.fields.cfg_erase_char;
inline word16& cfg_window_lines = config_block.fields.cfg_window_lines;
inline word16& cfg_screen_cols = config_block.fields.cfg_screen_cols;
inline word16& cfg_screen_lines = config_block.fields.cfg_screen_lines;
inline word16& screen_col = config_block.fields.screen_col;
inline word16& screen_row = config_block.fields.screen_row;
inline word16& cur_line_row = config_block.fields.cur_line_row;
inline word16& home_line = config_block.fields.home_line;
inline word16& cfg_tab_width = config_block.fields.cfg_tab_width;
inline word16& left_column = config_block.fields.left_column;
inline word16& cfg_wrap_width = config_block.fields.cfg_wrap_width;
inline word16& cfg_spare_word = config_block.fields.cfg_spare_word;
inline uint8_t (&cfg_syn_keys)[20] = config_block.fields.cfg_syn_keys;
inline uint8_t (&cfg_syn_cmds)[20] = config_block.fields.cfg_syn_cmds;
inline uint8_t& cfg_fkey_escape = config_block.fields.cfg_fkey_escape;
inline uint8_t (&cfg_fkey_codes)[50] = config_block.fields.cfg_fkey_codes;
inline uint8_t (&cfg_fkey_values)[50] = config_block.fields.cfg_fkey_values;
inline uint8_t (&cfg_key_table)[54] = config_block.fields.cfg_key_table;
inline char (&cfg_user_wild_set)[40] = config_block.fields.cfg_user_wild_set;
inline uint8_t& cfg_wild_cards = config_block.fields.cfg_wild_cards;
inline uint8_t (&recent_cmds)[16] = config_block.fields.recent_cmds;
inline word16& recent_cmd_index = config_block.fields.recent_cmd_index;
inline char (&cfg_default_c_arg)[40] = config_block.fields.cfg_default_c_arg;

// The 523 record bytes as they stand in memory (and in the executable).
inline const uint8_t* record_bytes() {
  return reinterpret_cast<const uint8_t*>(&config_block.fields);
}

// Puts every field back to the built-in values of this build (the values the
// record held before any installation), for tests running one after another.
void reset_config_state();

// The built-in fields, the same values config_block starts with in a build
// that the installer has not touched.
config_fields builtin_config_fields();

// ---- Reading a configuration file -------------------------------------------

// Reads the next `count` bytes of `file` into `field`, one at a time, in
// order.  1 when all were read; 0 when the file ended first (the bytes read
// until then have been stored).
[[nodiscard]] int read_config_field(platform::dos_file* file, uint8_t* field, int count);

// Reads the 203 bytes of an open configuration file into config_block in
// file order.  The command-log byte goes into the low byte of `log_flag`, and
// then the whole of `log_flag` into cfg_command_log: the editor passes its
// command-log flag (input::log_enabled), the installer a temporary holding 0.
// 1 when all 203 bytes were read; 0 when the file ended first, with the fields
// read until then already replaced.  Bytes after the 203rd are not read.
[[nodiscard]] int read_config_file(platform::dos_file* file, int16_t& log_flag);

// What load_config_file found.
enum config_load_result {
  config_loaded = 1,     // all 203 bytes are in config_block
  config_not_opened = 0, // the file could not be opened; nothing changed
  config_too_short = -1  // the file ended before 203 bytes; it has been closed
};

// Opens `name`, reads it with read_config_file into config_block and the
// caller's command-log flag (see read_config_file), and closes it.  Shows no
// message: the caller says "Can't open configuration file." or "Invalid
// configuration file, aborting" and decides what follows, since the editor
// and the installer react differently.
config_load_result load_config_file(const char* name, int16_t& log_flag);

}  // namespace config
