// The five repeat buffers.
//
// A buffer holds its body followed by ">" and a 0 byte; every path that
// stores into a buffer leaves that ending inside the buffer's bytes, so a run
// or a copy into the text never reads beyond it.
#include "editor/input/repeat.h"

namespace input {

uint8_t rpt_text[rpt_buffers][rpt_size] = {{'>'}, {'>'}, {'>'}, {'>'}, {'>'}};
int16_t rpt_count[rpt_buffers];
int16_t rpt_pos[rpt_buffers];
int16_t rpt_len[rpt_buffers];
int16_t rpt_current = 0;
int rpt_newline = 0;

void close_repeat_body(int16_t b, int16_t len) {
  rpt_text[b][len] = '>';
  rpt_text[b][len + 1] = 0;
  rpt_len[b] = len;
  rpt_pos[b] = 0;
}

int rpt_running() { return rpt_count[rpt_current] > 0; }

void stop_repeat() {
  rpt_count[rpt_current] = 0;
  rpt_pos[rpt_current] = 0;
}

void reset_repeat_buffers() {
  for (int16_t b = 0; b < rpt_buffers; ++b) {
    for (auto& byte : rpt_text[b]) byte = 0;
    close_repeat_body(b, 0);
    rpt_count[b] = 0;
  }
  rpt_current = 0;
  rpt_newline = 0;
}

}  // namespace input
