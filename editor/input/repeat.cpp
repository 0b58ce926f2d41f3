// The five repeat buffers.
//
// A buffer holds its body followed by ">" and a 0 byte; every path that
// stores into a buffer leaves that ending inside the buffer's bytes, so a run
// or a copy into the text never reads beyond it.
#include "editor/input/repeat.h"

#include "editor/input/own_state.h"

namespace input {

void close_repeat_body(int16_t b, int16_t len) {
  own_input.repeat.rpt_text[b][len] = '>';
  own_input.repeat.rpt_text[b][len + 1] = 0;
  own_input.repeat.rpt_len[b] = len;
  own_input.repeat.rpt_pos[b] = 0;
}

int rpt_running() { return own_input.repeat.rpt_count[own_input.repeat.rpt_current] > 0; }

void stop_repeat() {
  own_input.repeat.rpt_count[own_input.repeat.rpt_current] = 0;
  own_input.repeat.rpt_pos[own_input.repeat.rpt_current] = 0;
}

void reset_repeat_buffers() { own_input.repeat = {}; }

void select_repeat(int16_t b) { own_input.repeat.rpt_current = b; }

void set_repeat_count(int16_t b, int16_t count) { own_input.repeat.rpt_count[b] = count; }

void set_repeat_pos(int16_t b, int16_t pos) { own_input.repeat.rpt_pos[b] = pos; }

void set_repeat_char(int16_t b, int16_t pos, uint8_t ch) {
  if (pos >= 0 && pos < rpt_size) own_input.repeat.rpt_text[b][pos] = ch;
}

void end_repeat_iteration(int16_t b) {
  own_input.repeat.rpt_pos[b] = 0;
  --own_input.repeat.rpt_count[b];
}

void set_repeat_newline(bool erased) { own_input.repeat.rpt_newline = erased; }

}  // namespace input
