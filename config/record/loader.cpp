// Reading a configuration file into the record.
#include "config/record/record.h"
#include "platform/platform.h"

namespace config {

// Bytes pass one at a time from the DOS file straight into config_block, with no staging copy, so
// a short file leaves a mix of new and old values. The order of the reads is the file format, and
// the first failed read stops the rest and travels up as 0 to load_config_file.
int read_config_field(platform::dos_file* file, uint8_t* field, int count) {
  for (int i = 0; i < count; ++i) {
    const int byte = platform::dos_read_byte(file);
    // The int keeps a data byte of 255 distinct from the negative end result.
    if (byte < 0) return 0;
    field[i] = static_cast<uint8_t>(byte);
  }
  return 1;
}

int read_config_file(platform::dos_file* file, int16_t& log_flag) {
  // The one-byte values stand in the file in another order than in the
  // record, and each replaces only the low byte of its word.
  if (!read_config_field(file, cfg_key_table, 54)) return 0;
  if (!read_config_field(file, cfg_syn_keys, 20)) return 0;
  if (!read_config_field(file, cfg_syn_cmds, 20)) return 0;
  if (!read_config_field(file, cfg_fkey_codes, 50)) return 0;
  if (!read_config_field(file, cfg_fkey_values, 50)) return 0;
  if (!read_config_field(file, &cfg_fkey_escape, 1)) return 0;
  if (!read_config_field(file, &cfg_autoindent.low_byte(), 1)) return 0;
  if (!read_config_field(file, &cfg_home_line.low_byte(), 1)) return 0;
  if (!read_config_field(file, &cfg_scroll_window.low_byte(), 1)) return 0;
  if (!read_config_field(file, &cfg_find_exact.low_byte(), 1)) return 0;
  if (!read_config_field(file, &cfg_wrap_width.low_byte(), 1)) return 0;
  if (!read_config_field(file, &cfg_wild_cards, 1)) return 0;

  // A local takes the byte, so log_flag stays unchanged if the file ends here.
  uint8_t log_byte = 0;
  if (!read_config_field(file, &log_byte, 1)) return 0;
  // With log_flag 0x0100 and byte 1, the result is 0x0101.
  log_flag = static_cast<int16_t>((static_cast<uint16_t>(log_flag) & 0xFF00u) | log_byte);
  cfg_command_log = log_flag;

  // This is byte 203: 194 from the five tables and nine single ones.
  if (!read_config_field(file, &cfg_ctrlz_eof.low_byte(), 1)) return 0;
  return 1;
}

config_load_result load_config_file(const char* name, int16_t& log_flag) {
  platform::dos_file* file = platform::dos_open(name);
  if (file == nullptr) return config_not_opened;
  const int complete = read_config_file(file, log_flag);
  // Released before the result is examined, so a short file is closed too.
  platform::dos_release(file);
  return complete ? config_loaded : config_too_short;
}

}  // namespace config
