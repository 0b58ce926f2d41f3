// Argument characters: inside a running loop straight from its body, which
// they may use up; otherwise from the command stream.
#include "editor/input/arg_char.h"

#include "editor/input/keyboard.h"
#include "editor/input/repeat.h"

namespace input {

int next_arg_char(uint8_t* ch) {
  if (rpt_running()) {
    int16_t b = rpt_current;
    int16_t pos = rpt_pos[b];
    if (pos > rpt_len[b] || pos < 0 || pos >= rpt_size) return 0;
    *ch = rpt_text[b][pos];
    rpt_pos[b] = int16_t(pos + 1);
    return 1;
  }
  read_cmd_char(ch);
  return 1;
}

}  // namespace input
