// A paste goes on past the end of the store: when its text is about to run
// out of room, the lines above the cursor (which a paste only ever adds to)
// are written to the work file and the buffer reads on behind the lines
// below, exactly as the write command with a count of -1 does, and the
// command log gets that command, so that a replay makes the same room at
// the same place.  Only when nothing lies above the cursor, the edit is
// read-only or the work file failed is no room made; the insert engine then
// ends the paste at its last line end and says so.  Where the lines below
// the cursor fill the store (a file larger than the buffer), what is left
// for the paste is the read reserve, so a pasted line longer than that
// cannot go in.
#include "editor/shell/paste_room.h"

#include <cstdint>

#include "config/record/commands.h"
#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/files/reader.h"
#include "editor/files/writer.h"
#include "editor/input/command_log.h"
#include "editor/input/keys.h"
#include "editor/screen/output.h"
#include "editor/screen/window.h"
#include "editor/shell/reader.h"

namespace shell {

namespace {

// At a line's start the lines above go out while this much room is left,
// so that room is seldom made in the middle of a line; there the store
// must be nearly full.
constexpr uint16_t line_start_margin = 1000;
constexpr uint16_t mid_line_margin = 300;
constexpr int16_t line_slot_margin = 100;

int room_short(int at_line_start) {
  using namespace buffer;
  if (at_line_start)
    return free_room() < line_start_margin || max_lines - next_line_slot <= line_slot_margin;
  if (next_line_slot >= max_lines - 1) return 1;
  if (free_room() >= mid_line_margin) return 0;
  // The compaction the next character would cause comes first; it may be
  // room enough.
  (void)compact_store();
  return free_room() < mid_line_margin;
}

void log_count(int32_t n, uint8_t key) {
  char digits[12];
  int k = 0;
  if (n < 0) {
    input::log_char('-');
    n = -n;
  }
  do {
    digits[k++] = char('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (k > 0) input::log_char(uint8_t(digits[--k]));
  input::log_char(key);
}

// What a replay of the log must do here: leave the insert, write the lines
// above, go back along line 1 to the cursor's character, insert again.
// Without those keys in the key table the log cannot say it.
void log_room_made(uint16_t column) {
  const uint8_t write_key = key_of_command(config::cmd_write_buffer);
  const uint8_t right_key = key_of_command(config::cmd_right);
  const uint8_t insert_key = key_of_command(config::cmd_insert);
  if (write_key == 0 || insert_key == 0 || (column > 0 && right_key == 0)) return;
  input::log_char(input::esc);
  log_count(-1, write_key);
  // A count is 16-bit: a long way is gone in steps.
  for (int32_t left = column; left > 0; left -= 30000)
    log_count(left < 30000 ? left : 30000, right_key);
  input::log_char(insert_key);
}

}  // namespace

void make_paste_room() {
  using namespace buffer;
  if (files::read_only || files::output_failed || cur_line <= 1) return;
  const uint16_t column = uint16_t(cur_pos - line_text(cur_line));
  if (!room_short(column == 0)) return;
  log_room_made(column);
  // A failed write, or a compaction that gained too little, has said so;
  // the paste then ends where the store is full.  As after ^W, the buffer
  // reads on either way; the fill leaves the cursor at the start of line 1,
  // which is its line after the write.
  (void)files::write_buffer(-1);
  (void)files::fill_buffer();
  cur_pos = uint16_t(line_text(cur_line) + column);
  screen::clear_screen();
  screen::verify_screen(1);
  screen::enter_insert_mode();
}

}  // namespace shell
