// Argument characters: inside a running loop straight from its body, which
// they may use up; otherwise from the command stream.
#include "editor/input/arg_char.h"

#include "editor/input/keyboard.h"
#include "editor/input/own_state.h"
#include "editor/input/repeat.h"

namespace input {

int next_arg_char(uint8_t* ch) {
  if (rpt_running()) {
    repeat_state& r = own_input.repeat;
    int16_t b = r.rpt_current;
    int16_t pos = r.rpt_pos[b];
    if (pos > r.rpt_len[b] || pos < 0 || pos >= rpt_size) return 0;
    *ch = r.rpt_text[b][pos];
    r.rpt_pos[b] = int16_t(pos + 1);
    return 1;
  }
  read_cmd_char(ch);
  return 1;
}

}  // namespace input
