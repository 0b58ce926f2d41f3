// The built-in values of the configuration record: the IBM-PC terminal
// description for the editor's own PC screen driver, the parameter defaults,
// the standard command keys (from the command table), synonyms and PC
// function keys.
#pragma once

#include "config/record/commands.h"
#include "config/record/record.h"

namespace config {

namespace builtin_detail {

template <size_t N>
constexpr void put_text(char (&field)[N], const char* text) {
  for (size_t i = 0; i < N - 1 && text[i] != 0; ++i) field[i] = text[i];
}

constexpr word16 word(int16_t value) {
  word16 w{};
  w = value;
  return w;
}

}  // namespace builtin_detail

static_assert(sizeof(config_fields::cfg_key_table) == command_count + 1);

constexpr config_fields make_builtin_fields() {
  using builtin_detail::put_text;
  using builtin_detail::word;
  config_fields f{};

  // Cursor addressing for the PC driver: code 18, then row + 31 and
  // column + 31 as one byte each.
  f.cfg_addr_col_offset = word(31);
  f.cfg_addr_row_offset = word(31);
  f.cfg_addr_decimal = 0;
  put_text(f.cfg_term_name, "IBM-PC");
  f.cfg_addr_order = 'l';
  f.cfg_addr_lead[0] = 18;
  f.cfg_error_on[0] = 16;
  f.cfg_error_off[0] = 14;
  f.cfg_reverse_scroll[0] = 3;
  f.cfg_scroll_forward[0] = 10;
  f.cfg_erase_eol[0] = 1;
  f.cfg_erase_eos[0] = 2;
  f.cfg_insert_mode_off[0] = 20;
  f.cfg_insert_mode_on[0] = 19;
  f.cfg_insert_line[0] = 3;
  f.cfg_delete_line[0] = 6;
  f.cfg_spare_ctl[0][0] = 4;
  f.cfg_spare_ctl[1][0] = 5;
  f.cfg_spare_ctl[2][0] = 11;
  f.cfg_spare_ctl[3][0] = 12;

  f.cfg_home_line = word(16);
  f.cfg_scroll_window = word(0);
  f.cfg_find_exact = word(0);
  f.cfg_ctrlz_eof = word(0);
  f.cfg_autoindent = word(0);
  f.cfg_command_log = word(0);
  f.cfg_erase_char = 8;
  f.cfg_window_lines = word(25);
  f.cfg_screen_cols = word(80);
  f.cfg_screen_lines = word(25);
  f.cfg_tab_width = word(8);
  f.cfg_wrap_width = word(0);
  f.cfg_spare_word = word(1);

  // Space for right, RETURN for down, both brackets for word left.
  const uint8_t syn_keys[] = {' ', 13, '[', ']'};
  const uint8_t syn_cmds[] = {'r', 'd', '{', '{'};
  for (int i = 0; i < 4; ++i) {
    f.cfg_syn_keys[i] = syn_keys[i];
    f.cfg_syn_cmds[i] = syn_cmds[i];
  }

  // The PC keyboard sends 0 and the scan code for its extended keys.
  f.cfg_fkey_escape = 0;
  const uint8_t codes[] = {'G', 'H', 'I', 'K', 'M', 'O', 'R', 'S', 'P', 'Q', ';'};
  const uint8_t values[] = {'b', 21, 'h', 'l', 'r', 'e', 'i', 11, 4, 'p', '&'};
  for (int i = 0; i < 11; ++i) {
    f.cfg_fkey_codes[i] = codes[i];
    f.cfg_fkey_values[i] = values[i];
  }

  for (int code = 0; code <= command_count; ++code) f.cfg_key_table[code] = command_table[code].std_key;
  f.cfg_wild_cards = 1;
  put_text(f.cfg_default_c_arg, "-c=\\bin\\config.neb");
  return f;
}

}  // namespace config
