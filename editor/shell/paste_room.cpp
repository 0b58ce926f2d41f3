// A paste goes on past the end of the store: when its text is about to run
// out of room, the lines above the cursor (which a paste only ever adds to)
// are written to the work file, as the write command with a count of -1
// writes them.  Unlike that command the buffer does not read on behind the
// lines below: the read reserve would then be all the room left for the
// rest of the paste, often less than a line of it.  Only when nothing lies
// above the cursor, the edit is read-only or the work file failed is no
// room made; the insert engine then ends the paste at its last line end and
// says so.  Where the lines below the cursor fill the store (a file larger
// than the buffer, read in up to the read reserve), that reserve is what a
// pasted line has.
//
// The command log gets the write command, so that a replay makes the same
// room at the same place where the input has been read to its end (a file
// the buffer holds whole); elsewhere the replay's write reads on, which can
// leave its insert less room than the paste had.
#include "editor/shell/paste_room.h"

#include <cstdint>

#include "config/record/commands.h"
#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/files/writer.h"
#include "editor/input/command_log.h"
#include "editor/output/keys.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/shell/reader.h"
#include "editor/text/text.h"

namespace shell {

namespace {

// At a line's start the lines above go out while this much room is left,
// once they are worth a write (where the lines below fill the store, each
// write frees only what was pasted since the last); so room is seldom made
// in the middle of a line, where the store must be nearly full.
constexpr uint16_t line_start_margin = 1000;
constexpr uint16_t worth_a_write = 500;
constexpr uint16_t mid_line_margin = 300;
constexpr int16_t line_slot_margin = 100;

// 1 when the lines above the cursor hold at least `bytes` bytes.
int above_holds(uint16_t bytes) {
  uint32_t held = 0;
  for (int16_t i = 1; i < buffer::buffer_state.cur_line && held < bytes; ++i)
    held += buffer::line_length(i) + 2u;
  return held >= bytes;
}

// The room the next character takes beyond the margin: the current line
// moved to the end of the used area, unless it is there already, so that
// it can grow.
uint32_t move_needs() {
  using namespace buffer;
  if (line_end_byte(buffer_state.cur_line) == buffer_state.free_start - 1) return 0;
  return line_length(buffer_state.cur_line) + 4u;
}

int room_short(int at_line_start) {
  using namespace buffer;
  if (at_line_start ? max_lines - buffer_state.next_line_slot <= line_slot_margin
                    : buffer_state.next_line_slot >= max_lines - 1)
    return 1;
  if (at_line_start && free_room() < line_start_margin + move_needs() && above_holds(worth_a_write))
    return 1;
  if (free_room() >= mid_line_margin + move_needs()) return 0;
  // A compaction comes first; it may be room enough.
  (void)compact_store();
  return free_room() < mid_line_margin + move_needs();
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

// The steps of the right command from the line's start to `column` bytes
// into it: one a character, which in UTF-8 text may be several bytes.
int32_t steps_to(uint16_t start, uint16_t column) {
  if (!text::utf8()) return column;
  int32_t steps = 0;
  for (uint16_t at = 0; at < column; ++steps)
    at = uint16_t(at + text::char_length(buffer::buffer_state.text_store + start + at, size_t(column - at)));
  return steps;
}

// What a replay of the log must do here: leave the insert, write the lines
// above, go back along line 1 to the cursor's character, insert again.
// Without those keys in the key table the log cannot say it.
void log_room_made(uint16_t start, uint16_t column) {
  const uint8_t write_key = key_of_command(config::cmd_write_buffer);
  const uint8_t right_key = key_of_command(config::cmd_right);
  const uint8_t insert_key = key_of_command(config::cmd_insert);
  if (write_key == 0 || insert_key == 0 || (column > 0 && right_key == 0)) return;
  input::log_char(input::esc);
  log_count(-1, write_key);
  // A count is 16-bit: a long way is gone in steps.
  for (int32_t left = steps_to(start, column); left > 0; left -= 30000)
    log_count(left < 30000 ? left : 30000, right_key);
  input::log_char(insert_key);
}

}  // namespace

void make_paste_room() {
  using namespace buffer;
  if (files::files_state.read_only || files::files_state.output_failed || buffer_state.cur_line <= 1) return;
  const uint16_t column = uint16_t(buffer_state.cur_pos - line_text(buffer_state.cur_line));
  if (!room_short(column == 0)) return;
  log_room_made(uint16_t(line_text(buffer_state.cur_line)), column);
  // A failed write, or a compaction that gained too little, has said so;
  // the paste then ends where the store is full.
  (void)files::write_buffer(-1);
  set_cursor(buffer_state.cur_line, uint16_t(line_text(buffer_state.cur_line) + column));
  screen::clear_screen();
  screen::verify_screen(1);
  screen::enter_insert_mode();
}

}  // namespace shell
