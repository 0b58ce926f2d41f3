// The PC screen driver.  Every output byte of the editor ends here and is
// drawn through the BIOS video services; bytes 1 to 20 are the driver's own
// codes, so the built-in terminal's control strings are one code each and a
// cursor address is code 18, the row + 32 and the column + 32 (0-based).
#include "editor/screen/pc_driver.h"

#include "platform/platform.h"

namespace screen {

namespace {

constexpr uint8_t start_attribute = 0x07;

int initialised = 0;
int teletype = 0;  // the terminal shows teletype lines only
uint8_t last_row = 24;  // the text mode's last row: 24 on the PC's own screen
uint8_t max_col = 79;
uint8_t page = 0;
uint8_t attribute = start_attribute;
uint8_t row = 0;
uint8_t col = 0;
int addr_state = 0;  // 0 idle, 1 expecting the row byte, 2 the column byte
uint8_t addr_row = 0;
uint8_t normal_start = 6, normal_end = 7;
uint8_t insert_start = 3, insert_end = 7;

void read_mode() {
  platform::video_mode_info mode = platform::bios_read_video_mode();
  max_col = uint8_t(mode.columns - 1);
  last_row = uint8_t(platform::bios_screen_rows() - 1);
  page = mode.page;
}

void initialise() {
  read_mode();
  teletype = platform::terminal_is_teletype();
  platform::bios_read_cursor(page, row, col);
  uint16_t equipment = platform::bios_equipment_word();
  if ((equipment & 0x30) == 0x30) {  // monochrome adapter
    normal_start = 12, normal_end = 13;
    insert_start = 6, insert_end = 13;
  } else {
    normal_start = 6, normal_end = 7;
    insert_start = 3, insert_end = 7;
  }
  initialised = 1;
}

void set_cursor() { platform::bios_set_cursor(page, row, col); }

// Writes ch with the current attribute; beyond the last column it is dropped.
// The cursor may stand one column beyond the last afterwards.
void put_char(uint8_t ch) {
  if (col > max_col) return;
  platform::bios_write_char_attr(page, ch, attribute, 1);
  col = uint8_t(col + 1);
  set_cursor();
}

// Blanks the cursor row from the cursor to the last column; the cursor stays.
// With the cursor beyond the last column there is nothing left to erase.
void erase_row_rest() {
  if (col > max_col) return;
  platform::bios_scroll_up(0, attribute, row, col, row, max_col);
}

void set_attribute_bits(uint8_t keep_mask, uint8_t set) {
  attribute = uint8_t((attribute & keep_mask) | set);
}

void driver_code(uint8_t code) {
  switch (code) {
    case 1:
      erase_row_rest();
      break;
    case 2:
      erase_row_rest();
      if (row < last_row) platform::bios_scroll_up(0, attribute, uint8_t(row + 1), 0, last_row, max_col);
      break;
    case 3:
      if (row < last_row) {
        platform::bios_scroll_down(1, attribute, row, 0, last_row, max_col);
        col = 0;
        set_cursor();
      } else {
        col = 0;
        set_cursor();
        erase_row_rest();
      }
      break;
    case 4: set_attribute_bits(0x88, 0x01); break;
    case 5: set_attribute_bits(0x88, 0x07); break;
    case 6:
      platform::bios_scroll_up(1, attribute, row, 0, last_row, max_col);
      col = 0;
      set_cursor();
      break;
    case 7:
      platform::bell();
      break;
    case 8:
      if (col > 0) {
        col = uint8_t(col - 1);
        set_cursor();
      }
      break;
    case 9:
      put_char(' ');
      break;
    case 10:
      if (row < last_row) {
        row = uint8_t(row + 1);
        set_cursor();
      } else {
        platform::bios_scroll_up(1, attribute, 0, 0, last_row, max_col);
      }
      break;
    case 11: attribute = uint8_t(attribute | 0x08); break;
    case 12: attribute = uint8_t(attribute & 0xF7); break;
    case 13:
      if (col < max_col) erase_row_rest();
      col = 0;
      set_cursor();
      break;
    case 14: set_attribute_bits(0x88, 0x07); break;
    case 15: attribute = uint8_t(attribute & 0x7F); break;
    case 16: set_attribute_bits(0x88, 0x70); break;
    case 17: attribute = uint8_t(attribute | 0x80); break;
    case 18: addr_state = 1; break;
    case 19: platform::bios_set_cursor_shape(insert_start, insert_end); break;
    case 20: platform::bios_set_cursor_shape(normal_start, normal_end); break;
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
  if (!initialised) initialise();
  if (addr_state == 0 && teletype) teletype_echo(byte);
  if (addr_state == 1) {
    addr_row = byte;
    addr_state = 2;
    return;
  }
  if (addr_state == 2) {
    // Bytes below 32 wrap round to large values and are clamped like any
    // other coordinate beyond the screen.
    uint8_t c = uint8_t(byte - 32);
    uint8_t r = uint8_t(addr_row - 32);
    col = c > max_col ? max_col : c;
    row = r > last_row ? last_row : r;
    set_cursor();
    addr_state = 0;
    return;
  }
  if (byte >= 32) {
    put_char(byte);
    return;
  }
  driver_code(byte);
}

void pc_screen_put_utf8(const uint8_t* bytes, int length, int columns) {
  if (!initialised) initialise();
  if (addr_state != 0) {
    for (int i = 0; i < length; ++i) pc_screen_put(bytes[i]);
    return;
  }
  if (teletype) platform::teletype_put_utf8(bytes, length);
  if (col > max_col) return;
  // A wide character that does not fit in the last column leaves it blank.
  if (columns == 2 && col == max_col) {
    put_char(' ');
    return;
  }
  platform::screen_write_utf8(bytes, length, attribute, columns);
  col = uint8_t(col + columns);
  set_cursor();
}

void pc_driver_follow_mode() {
  if (!initialised) return;
  read_mode();
  if (row > last_row) row = last_row;
  if (col > max_col + 1) col = uint8_t(max_col + 1);
}

void reset_pc_driver() {
  initialised = 0;
  attribute = start_attribute;
  addr_state = 0;
  addr_row = 0;
  row = col = 0;
}

uint8_t pc_driver_attribute() { return attribute; }

}  // namespace screen
