// The PC's colour text screen (80x25, or a larger or shorter text mode), held in memory like the video buffer:
// a character byte and an attribute byte per cell, the cursor position and
// the cursor shape, with the BIOS video services acting on it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"
#include "editor/text/text.h"

namespace platform {

int screen_rows = classic_rows;
int screen_columns = classic_columns;

namespace {

constexpr uint8_t blank_char = ' ';
constexpr uint8_t normal_attr = 0x07;

// kind: 0 a byte shown as its PC glyph, 1 a character of UTF-8 text of one
// column (ch its first byte, tail the rest), 2 a wide one, 3 a wide one's
// right half.
using cell = screen_cell;

cell cells[max_screen_rows][max_screen_columns];
uint8_t cursor_row = 0;
uint8_t cursor_col = 0;
// A colour adapter's start-up cursor: scan lines 6 to 7.
uint8_t shape_start = 6;
uint8_t shape_end = 7;
uint32_t cells_written = 0;
uint32_t rows_scrolled = 0;
uint32_t generation = 1;
uint32_t dumped_generation = 0;

void blank_window(uint8_t attr, int top, int left, int bottom, int right) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cells[r][c] = {blank_char, attr, 0, {}};
}

// Clips a window to the screen; 0 when nothing of it is on the screen.
int clip_window(int& top, int& left, int& bottom, int& right) {
  if (bottom > screen_rows - 1) bottom = screen_rows - 1;
  if (right > screen_columns - 1) right = screen_columns - 1;
  return top <= bottom && left <= right;
}

// Functions 06h and 07h: the window's rows move `lines` rows up (`up` 1) or
// down and the rows they leave are blanked; 0 lines, or as many as the
// window has, blank the whole window.
void scroll_window(int up, uint8_t lines, uint8_t attr, int top, int left, int bottom,
                   int right) {
  if (!clip_window(top, left, bottom, right)) return;
  ++generation;
  const int height = bottom - top + 1;
  if (lines == 0 || lines >= height) {
    blank_window(attr, top, left, bottom, right);
    if (lines != 0) rows_scrolled += height;
    return;
  }
  const size_t width = (right - left + 1) * sizeof(cell);
  if (up) {
    for (int row = top; row + lines <= bottom; ++row)
      std::memcpy(&cells[row][left], &cells[row + lines][left], width);
    blank_window(attr, bottom - lines + 1, left, bottom, right);
  } else {
    for (int row = bottom; row - lines >= top; --row)
      std::memcpy(&cells[row][left], &cells[row - lines][left], width);
    blank_window(attr, top, left, top + lines - 1, right);
  }
  rows_scrolled += lines;
}

}  // namespace

uint32_t screen_generation() { return generation; }

video_mode_info bios_read_video_mode() { return {3, uint8_t(screen_columns), 0}; }

uint8_t bios_screen_rows() { return uint8_t(screen_rows); }

void set_screen_size(int rows, int columns) {
  if (rows < min_screen_rows) rows = min_screen_rows;
  if (rows > max_screen_rows) rows = max_screen_rows;
  if (columns < classic_columns) columns = classic_columns;
  if (columns > max_screen_columns) columns = max_screen_columns;
  if (rows == screen_rows && columns == screen_columns) return;
  cell last[max_screen_columns];
  std::memcpy(last, cells[screen_rows - 1], sizeof last);
  int old_columns = screen_columns, old_last = screen_rows - 1;
  for (int r = 0; r < max_screen_rows; ++r)
    for (int c = 0; c < max_screen_columns; ++c)
      // Rows and columns the screen had not shown before come up blank.
      if (r >= rows || r > old_last || c >= old_columns || c >= columns)
        cells[r][c] = {blank_char, normal_attr, 0, {}};
  for (int c = 0; c < columns; ++c)
    cells[rows - 1][c] = c < old_columns ? last[c] : cell{blank_char, normal_attr, 0, {}};
  if (old_last < rows - 1)
    for (int c = 0; c < columns; ++c) cells[old_last][c] = {blank_char, normal_attr, 0, {}};
  screen_rows = rows;
  screen_columns = columns;
  if (cursor_row >= rows) cursor_row = uint8_t(rows - 1);
  if (cursor_col > columns) cursor_col = uint8_t(columns);
  ++generation;
}

void bios_read_cursor(uint8_t /*page*/, uint8_t& row, uint8_t& col) {
  row = cursor_row;
  col = cursor_col;
}

// The cursor may stand anywhere the caller puts it, even one column beyond the
// last, as the PC driver does after writing the last column.
void bios_set_cursor(uint8_t /*page*/, uint8_t row, uint8_t col) {
  if (row != cursor_row || col != cursor_col) ++generation;
  cursor_row = row;
  cursor_col = col;
}

void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line) {
  if (start_line != shape_start || end_line != shape_end) ++generation;
  shape_start = start_line;
  shape_end = end_line;
}

void bios_scroll_up(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left,
                    uint8_t bottom, uint8_t right) {
  scroll_window(1, lines, attr, top, left, bottom, right);
}

void bios_scroll_down(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left,
                      uint8_t bottom, uint8_t right) {
  scroll_window(0, lines, attr, top, left, bottom, right);
}

// Function 09h writes `count` copies into consecutive cells of the video
// buffer from the cursor on (running on into the next rows, as the adapter's
// memory does) and leaves the cursor where it is.
void bios_write_char_attr(uint8_t /*page*/, uint8_t ch, uint8_t attr, uint16_t count) {
  int at = cursor_row * screen_columns + cursor_col;
  int end = screen_rows * screen_columns;
  if (count == 0 || at >= end) return;
  ++generation;
  for (uint16_t i = 0; i < count && at < end; ++i, ++at) {
    cells[at / screen_columns][at % screen_columns] = {ch, attr, 0, {}};
    ++cells_written;
  }
}

void screen_write_utf8(const uint8_t* bytes, int length, uint8_t attr, int columns) {
  if (cursor_row >= screen_rows || cursor_col >= screen_columns || length < 2 || length > 4) return;
  ++generation;
  cell& at = cells[cursor_row][cursor_col];
  at = {bytes[0], attr, uint8_t(columns == 2 ? 2 : 1), {}};
  for (int i = 1; i < length; ++i) at.tail[i - 1] = bytes[i];
  ++cells_written;
  if (columns == 2 && cursor_col + 1 < screen_columns) {
    cells[cursor_row][cursor_col + 1] = {blank_char, attr, 3, {}};
    ++cells_written;
  }
}

screen_cell screen_cell_at(int row, int col) {
  if (row < 0 || row >= screen_rows || col < 0 || col >= screen_columns) return {blank_char, normal_attr, 0, {}};
  return cells[row][col];
}

void screen_put_cell(int row, int col, const screen_cell& at) {
  if (row < 0 || row >= screen_rows || col < 0 || col >= screen_columns) return;
  ++generation;
  ++cells_written;
  cells[row][col] = at;
}

char32_t screen_glyph(int row, int col) {
  if (row < 0 || row >= screen_rows || col < 0 || col >= screen_columns) return 0;
  const cell& at = cells[row][col];
  if (at.kind == 0) return 0;
  if (at.kind == 3) return col > 0 && cells[row][col - 1].kind == 2 ? right_half : U' ';
  if (at.kind == 2 && (col + 1 >= screen_columns || cells[row][col + 1].kind != 3)) return U' ';
  uint8_t bytes[4] = {at.ch, at.tail[0], at.tail[1], at.tail[2]};
  char32_t ch = U' ';
  text::decode(bytes, 4, ch);
  return ch;
}

// A colour adapter (bits 4-5 = 10b) and a diskette drive (bit 0).
uint16_t bios_equipment_word() { return 0x0021; }

uint8_t screen_char(int row, int col) {
  if (row < 0 || row >= screen_rows || col < 0 || col >= screen_columns) return 0;
  return cells[row][col].ch;
}

uint8_t screen_attr(int row, int col) {
  if (row < 0 || row >= screen_rows || col < 0 || col >= screen_columns) return 0;
  return cells[row][col].attr;
}

std::string screen_row_text(int row) {
  std::string text;
  if (row < 0 || row >= screen_rows) return text;
  for (int c = 0; c < screen_columns; ++c) {
    const cell& at = cells[row][c];
    char32_t glyph = at.kind == 0 ? 0 : screen_glyph(row, c);
    if (glyph == 0) {
      text += static_cast<char>(at.ch);
    } else if (glyph == U' ') {
      text += ' ';
    } else if (glyph != right_half) {
      text += static_cast<char>(at.ch);
      int length = at.ch >= 0xF0 ? 4 : at.ch >= 0xE0 ? 3 : 2;
      for (int i = 1; i < length; ++i) text += static_cast<char>(at.tail[i - 1]);
    }
  }
  return text;
}

void screen_cursor(uint8_t& row, uint8_t& col) {
  row = cursor_row;
  col = cursor_col;
}

void screen_cursor_shape(uint8_t& start_line, uint8_t& end_line) {
  start_line = shape_start;
  end_line = shape_end;
}

void reset_screen() {
  screen_rows = classic_rows;
  screen_columns = classic_columns;
  blank_window(normal_attr, 0, 0, screen_rows - 1, screen_columns - 1);
  cursor_row = cursor_col = 0;
  shape_start = 6;
  shape_end = 7;
  cells_written = rows_scrolled = 0;
  ++generation;
  dumped_generation = 0;
}

namespace {
// The screen is blank with normal attributes from the very start.
const bool screen_blank_at_start = (reset_screen(), true);
}  // namespace

uint32_t screen_cells_written() { return cells_written; }
uint32_t screen_rows_scrolled() { return rows_scrolled; }

std::string screen_dump_text() {
  std::string text;
  for (int r = 0; r < screen_rows; ++r) {
    std::string row = screen_row_text(r);
    size_t end = row.find_last_not_of(' ');
    text += end == std::string::npos ? std::string() : row.substr(0, end + 1);
    text += '\n';
  }
  text += "cursor " + std::to_string(cursor_row + 1) + " " + std::to_string(cursor_col + 1) + "\n";
  return text;
}

// Rewritten only when the screen changed since the last dump, so a long run
// of batch keys costs little.
void write_screen_dump() {
  const char* name = test_hooks ? std::getenv("NEB_SCREEN_DUMP") : nullptr;
  if (name == nullptr || *name == '\0' || dumped_generation == generation) return;
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) return;
  std::string text = screen_dump_text();
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  dumped_generation = generation;
}

// Code page 437: the PC's glyphs for every byte, including the control range.
const char32_t cp437_unicode[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace platform
