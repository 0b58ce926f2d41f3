// The ^T command: the edit is abandoned only after a "y".
#include "editor/shell/abort.h"

#include "editor/files/writer.h"
#include "editor/input/reply.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"

namespace shell {

using namespace input;

void confirm_abort() {
  screen::clear_screen();
  char reply[2] = {0, 0};
  prompt_reply("Abort, are you sure?\a ", reply, 1);
  if (screen::to_lower(uint8_t(reply[0])) == 'y') files::abort_edit();
  screen::verify_screen(1);
}

}  // namespace shell
