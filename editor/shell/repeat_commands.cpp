// The commands &, #, ^E and ^R on the repeat buffers.
#include "editor/shell/repeat_commands.h"

#include "editor/buffer/delete.h"
#include "editor/buffer/insert.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/store.h"
#include "editor/input/arg_char.h"
#include "editor/output/keys.h"
#include "editor/input/repeat.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"

namespace shell {

using namespace input;

namespace {

// Most characters a restore from the text may store: the body, its ">"
// and the first ESC.
constexpr int16_t restore_limit = 99;

// |n| with the 16-bit wrap: -32768 stays negative and so runs nothing.
int16_t magnitude(int16_t n) { return n < 0 ? int16_t(-n) : n; }

// Starts the current buffer |n| times; a run of more than one iteration
// redraws once at its end instead of after every command.
void start_repeat(int16_t n) {
  if (n != 1 && n != 0) screen::set_screen_updates(false);
  set_repeat_count(input_view.repeat.rpt_current, magnitude(n));
}

}  // namespace

int check_rpt_number(int16_t k) {
  if (k >= 0 && k <= rpt_buffers) return 1;
  screen::show_error("Bad rpt buff # ");
  return 0;
}

void repeat_again(int16_t n) { start_repeat(n); }

int exec_repeat(int16_t n) {
  uint8_t digit;
  if (!next_arg_char(&digit)) return 0;
  int16_t k = int16_t(digit - '0');
  if (!check_rpt_number(k)) return 0;
  if (k > 0) select_repeat(int16_t(k - 1));
  start_repeat(n);
  return 1;
}

int edit_repeat(int16_t n) {
  if (n == 0) n = int16_t(input_view.repeat.rpt_current + 1);
  if (!check_rpt_number(n)) return 0;
  int16_t b = int16_t(n - 1);
  buffer::line_begin();
  int16_t line = buffer::buffer_state.cur_line;

  // "#k:<" body ">" ESC ESC and a line break: the form ^R reads back.
  uint8_t entry[4 + rpt_size + 3];
  int len = 0;
  entry[len++] = '#';
  entry[len++] = uint8_t('1' + b);
  entry[len++] = ':';
  entry[len++] = '<';
  const uint8_t* body = input_view.repeat.rpt_text[b];
  for (int i = 0; i < rpt_size && body[i] != 0; ++i) entry[len++] = body[i];
  entry[len++] = esc;
  entry[len++] = esc;
  entry[len++] = cr;

  // A character the text cannot hold is left out (the insert says why) and
  // the rest still goes in, so the line stays whole; the command then fails.
  int ok = 1;
  for (int i = 0; i < len; ++i) {
    if (!buffer::insert_char(entry[i])) ok = 0;
  }

  // The cursor goes back to the start of the line the buffer now stands on
  // (the line break has moved the former line below it).
  buffer::set_cursor(line, buffer::line_text(line));
  screen::verify_screen(1);
  return ok;
}

int restore_repeat() {
  buffer::line_begin();
  uint16_t at = buffer::buffer_state.cur_pos;
  if (buffer::buffer_state.text_store[at] != '#') {
    screen::show_error("Not a valid rpt buff");
    return 0;
  }
  // On a line of one character the end byte stands here, which is no digit.
  uint8_t digit = buffer::buffer_state.text_store[at + 1];
  int16_t k = int16_t(digit - '0');
  if (!check_rpt_number(k)) return 0;
  // "#0" names the current buffer, as the digit 0 does for # and ^E.
  int16_t b = k == 0 ? input_view.repeat.rpt_current : int16_t(k - 1);

  if (!buffer::delete_chars(4)) return 0;
  const uint8_t* text = input_view.repeat.rpt_text[b];
  int16_t stored = 0;
  int16_t pos = 0;
  for (;;) {
    uint8_t ch = buffer::buffer_state.text_store[buffer::buffer_state.cur_pos];
    if (ch == esc && pos >= 2 && text[pos - 1] == esc && text[pos - 2] == '>') {
      // The body ends at the ">" before the stored ESC.
      close_repeat_body(b, int16_t(pos - 2));
      // The ESC and the line end go; on the last line there is no line end
      // to join, and the body is loaded either way.
      (void)buffer::delete_chars(2);
      return 1;
    }
    if (++stored > restore_limit) {
      // What was moved out of the text stays in the buffer, so ^E can put
      // it back.
      close_repeat_body(b, pos);
      screen::show_error("Only 100 chars in rpt");
      return 0;
    }
    set_repeat_char(b, pos, ch == 0 ? cr : ch);
    if (!buffer::delete_bytes(1)) {
      // The end of the buffer came before ">" ESC ESC: keep what was moved.
      close_repeat_body(b, int16_t(pos + 1));
      return 0;
    }
    ++pos;
  }
}

}  // namespace shell
