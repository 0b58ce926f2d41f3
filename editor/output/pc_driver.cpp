// The PC screen driver.  Every output byte of the editor ends here and is
// drawn through the BIOS video services; bytes 1 to 20 are the driver's own
// codes, so the built-in terminal's control strings are one code each and a
// cursor address is code 18, the row + 32 and the column + 32 (0-based).
#include "editor/output/pc_driver.h"

#include "editor/output/own_state.h"
#include "platform/platform.h"

namespace screen {

namespace {

// The driver's state, a part of the output layer's.
pc_driver_state& drv = own_output.driver;

void read_mode() {
  platform::video_mode_info mode = platform::bios_read_video_mode();
  drv.max_col = uint8_t(mode.columns - 1);
  drv.last_row = uint8_t(platform::bios_screen_rows() - 1);
  drv.page = mode.page;
}

void initialise() {
  read_mode();
  drv.teletype = platform::terminal_is_teletype();
  platform::bios_read_cursor(drv.page, drv.row, drv.col);
  uint16_t equipment = platform::bios_equipment_word();
  if ((equipment & 0x30) == 0x30) {  // monochrome adapter
    drv.normal_start = 12, drv.normal_end = 13;
    drv.insert_start = 6, drv.insert_end = 13;
  } else {
    drv.normal_start = 6, drv.normal_end = 7;
    drv.insert_start = 3, drv.insert_end = 7;
  }
  drv.initialised = true;
}

void set_cursor() { platform::bios_set_cursor(drv.page, drv.row, drv.col); }

// Writes ch with the current attribute; beyond the last column it is dropped.
// The cursor may stand one column beyond the last afterwards.
void put_char(uint8_t ch) {
  if (drv.col > drv.max_col) return;
  platform::bios_write_char_attr(drv.page, ch, drv.attribute, 1);
  drv.col = uint8_t(drv.col + 1);
  set_cursor();
}

// Blanks the cursor row from the cursor to the last column; the cursor stays.
// With the cursor beyond the last column there is nothing left to erase.
void erase_row_rest() {
  if (drv.col > drv.max_col) return;
  platform::bios_scroll_up(0, drv.attribute, drv.row, drv.col, drv.row, drv.max_col);
}

void set_attribute_bits(uint8_t keep_mask, uint8_t set) {
  drv.attribute = uint8_t((drv.attribute & keep_mask) | set);
}

void driver_code(uint8_t code) {
  switch (code) {
    case 1:
      erase_row_rest();
      break;
    case 2:
      erase_row_rest();
      if (drv.row < drv.last_row) platform::bios_scroll_up(0, drv.attribute, uint8_t(drv.row + 1), 0, drv.last_row, drv.max_col);
      break;
    case 3:
      if (drv.row < drv.last_row) {
        platform::bios_scroll_down(1, drv.attribute, drv.row, 0, drv.last_row, drv.max_col);
        drv.col = 0;
        set_cursor();
      } else {
        drv.col = 0;
        set_cursor();
        erase_row_rest();
      }
      break;
    case 4: set_attribute_bits(0x88, 0x01); break;
    case 5: set_attribute_bits(0x88, 0x07); break;
    case 6:
      platform::bios_scroll_up(1, drv.attribute, drv.row, 0, drv.last_row, drv.max_col);
      drv.col = 0;
      set_cursor();
      break;
    case 7:
      platform::bell();
      break;
    case 8:
      if (drv.col > 0) {
        drv.col = uint8_t(drv.col - 1);
        set_cursor();
      }
      break;
    case 9:
      put_char(' ');
      break;
    case 10:
      if (drv.row < drv.last_row) {
        drv.row = uint8_t(drv.row + 1);
        set_cursor();
      } else {
        platform::bios_scroll_up(1, drv.attribute, 0, 0, drv.last_row, drv.max_col);
      }
      break;
    case 11: drv.attribute = uint8_t(drv.attribute | 0x08); break;
    case 12: drv.attribute = uint8_t(drv.attribute & 0xF7); break;
    case 13:
      if (drv.col < drv.max_col) erase_row_rest();
      drv.col = 0;
      set_cursor();
      break;
    case 14: set_attribute_bits(0x88, 0x07); break;
    case 15: drv.attribute = uint8_t(drv.attribute & 0x7F); break;
    case 16: set_attribute_bits(0x88, 0x70); break;
    case 17: drv.attribute = uint8_t(drv.attribute | 0x80); break;
    case 18: drv.addr_state = 1; break;
    case 19: platform::bios_set_cursor_shape(drv.insert_start, drv.insert_end); break;
    case 20: platform::bios_set_cursor_shape(drv.normal_start, drv.normal_end); break;
    default:  // 0 and 21 to 31 are shown as the PC's glyphs
      put_char(code);
      break;
  }
}

}  // namespace

// On a terminal that cannot show the screen, the text and the line breaks
// also go to it as teletype lines: all that tty mode needs.
void teletype_echo(uint8_t byte) {
  if (byte >= 32 || byte == 13 || byte == 10 || byte == 8) platform::teletype_putc(byte);
  else if (byte == 9) platform::teletype_putc(' ');
}

void pc_screen_put(uint8_t byte) {
  if (!drv.initialised) initialise();
  if (drv.addr_state == 0 && drv.teletype) teletype_echo(byte);
  if (drv.addr_state == 1) {
    drv.addr_row = byte;
    drv.addr_state = 2;
    return;
  }
  if (drv.addr_state == 2) {
    // Bytes below 32 wrap round to large values and are clamped like any
    // other coordinate beyond the screen.
    uint8_t c = uint8_t(byte - 32);
    uint8_t r = uint8_t(drv.addr_row - 32);
    drv.col = c > drv.max_col ? drv.max_col : c;
    drv.row = r > drv.last_row ? drv.last_row : r;
    set_cursor();
    drv.addr_state = 0;
    return;
  }
  if (byte >= 32) {
    put_char(byte);
    return;
  }
  driver_code(byte);
}

void pc_screen_put_utf8(const uint8_t* bytes, int length, int columns) {
  if (!drv.initialised) initialise();
  if (drv.addr_state != 0) {
    for (int i = 0; i < length; ++i) pc_screen_put(bytes[i]);
    return;
  }
  if (drv.teletype) platform::teletype_put_utf8(bytes, length);
  if (drv.col > drv.max_col) return;
  // A wide character that does not fit in the last column leaves it blank.
  if (columns == 2 && drv.col == drv.max_col) {
    put_char(' ');
    return;
  }
  platform::screen_write_utf8(bytes, length, drv.attribute, columns);
  drv.col = uint8_t(drv.col + columns);
  set_cursor();
}

void pc_driver_follow_mode() {
  if (!drv.initialised) return;
  read_mode();
  if (drv.row > drv.last_row) drv.row = drv.last_row;
  if (drv.col > drv.max_col + 1) drv.col = uint8_t(drv.max_col + 1);
}

void reset_pc_driver() { drv = {}; }

uint8_t pc_driver_attribute() { return drv.attribute; }

}  // namespace screen
