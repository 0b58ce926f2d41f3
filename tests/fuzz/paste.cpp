// Pastes and keys from the terminal into the command stream, as each kind
// of waiting reader takes them, with the command log written: the text of a
// paste becomes an insert, an insert's text or nothing, and the log holds
// what replays it.
//
// Input: one byte of settings (how the reader takes a paste, insert mode,
// autoindent, the wrap), then what the terminal sends.
#include <fcntl.h>
#include <unistd.h>

#include "editor/input/command_log.h"
#include "editor/input/keyboard.h"
#include "editor/input/paste.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/unit/buffer/edit_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::scratch();
  fuzz_support::clear_scratch();
  if (size == 0) return 0;
  const uint8_t settings = data[0];
  platform::reset_platform_state();
  edit_fixture::start_editor(20000);
  input::reset_command_log_state();
  files::set_input_ended();
  config::cfg_autoindent = (settings >> 3) & 1;
  config::cfg_wrap_width = (settings & 0x10) ? 40 : 0;
  input::set_command_log(1);
  input::open_log();

  fuzz_support::write_bytes("keys", data + 1, size - 1);
  const int fd = open("keys", O_RDONLY);
  FUZZ_CHECK(fd >= 0);
  setenv("NEB_DECODE_KEYS", "1", 1);
  platform::set_keyboard_fd(fd, 0);
  platform::set_early_end_handler(fuzz_support::throw_early_end);
  int use = settings & 3;
  screen::set_insert_mode(((settings >> 2) & 1) != 0);
  try {
    for (size_t chars = 0;; ++chars) {
      // The insert key, the settings' commands and ESC around each pasted
      // byte at most.
      FUZZ_CHECK(chars <= 16 * size + 64);
      uint8_t ch = 0;
      {
        input::paste_use_guard way{static_cast<input::paste_way>(use)};
        input::read_cmd_char(&ch);
      }
      // The next reader is another one now and then, as in an edit.
      if (ch == 27 || ch == '\r') use = (use + 1) % 4;
    }
  } catch (const fuzz_support::ended_early&) {
  }
  (void)input::close_log();
  platform::set_keyboard_fd(-1, 0);
  close(fd);
  input::reset_keyboard_state();
  return 0;
}
