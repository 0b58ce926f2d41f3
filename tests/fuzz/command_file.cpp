// Command files and the command log.  A command file's bytes, "@" escapes
// and all, give at most one character each, and then the keyboard again.
// Typed keys written to the log come back byte for byte when the log is
// replayed as a command file, whatever the erase character.
//
// Input: one byte choosing the erase character and the ^Z option, then the
// bytes, used both as a command file and as typed keys.
#include <fcntl.h>
#include <unistd.h>

#include "editor/input/command_file.h"
#include "editor/input/command_log.h"
#include "editor/input/keyboard.h"
#include "editor/output/output.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/unit/buffer/edit_fixture.h"

namespace {

void start_command_file(const char* name) {
  platform::push_keys(std::string(name) + "\r");
  input::open_command_file();
  FUZZ_CHECK(screen::output.cmdfile_active);
}

// The characters of the running command file up to its end.
std::string command_file_chars(size_t most) {
  std::string got;
  for (;;) {
    uint8_t ch = 0xEE;
    input::read_cmd_char(&ch);
    if (!screen::output.cmdfile_active) {
      FUZZ_CHECK(ch == 0);
      return got;
    }
    got += char(ch);
    FUZZ_CHECK(got.size() <= most);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::scratch();
  fuzz_support::clear_scratch();
  if (size == 0) return 0;
  const uint8_t erase_chars[4] = {8, 127, '@', 8};
  platform::reset_platform_state();
  edit_fixture::start_editor(20000);
  input::reset_command_log_state();
  files::set_input_ended();
  platform::set_keyboard_fd(-1, 0);
  platform::set_early_end_handler(fuzz_support::throw_early_end);
  config::cfg_erase_char = erase_chars[data[0] & 3];
  config::cfg_ctrlz_eof = (data[0] >> 2) & 1;
  const uint8_t* bytes = data + 1;
  const size_t count = size - 1;

  try {
    fuzz_support::write_bytes("keys.cmd", bytes, count);
    start_command_file("keys.cmd");
    (void)command_file_chars(count);
    // The keyboard again after the file's end.
    platform::push_keys("k");
    uint8_t ch = 0;
    input::read_cmd_char(&ch);
    FUZZ_CHECK(ch == 'k');

    // The same bytes typed (the keyboard gives no 0: that begins an
    // extended key), logged, and the log replayed.
    std::string typed;
    for (size_t i = 0; i < count; ++i)
      if (bytes[i] != 0) typed += char(bytes[i]);
    input::set_command_log(1);
    input::open_log();
    platform::push_keys(typed);
    for (size_t i = 0; i < typed.size(); ++i) {
      input::read_cmd_char(&ch);
      FUZZ_CHECK(ch == uint8_t(typed[i]));
    }
    FUZZ_CHECK(input::close_log() == 1);
    input::set_command_log(0);
    start_command_file("BACKUP.LOG");
    FUZZ_CHECK(command_file_chars(typed.size()) == typed);
  } catch (const fuzz_support::ended_early&) {
    FUZZ_CHECK(!"a command file or the log asked for a key");
  }
  input::reset_command_file_state();
  input::reset_command_log_state();
  platform::clear_pushed_keys();
  return 0;
}
