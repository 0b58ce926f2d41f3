// A configuration file (-c=, the user's config.neb) read into the record,
// then what reads the record first: the screen's size and the command
// reader, which maps keys through the key table and the synonyms.
//
// Input: the file's bytes (203 of them are read); what follows them is
// typed as commands.
#include "config/record/record.h"
#include "editor/screen/screen_size.h"
#include "editor/shell/reader.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/unit/buffer/edit_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::scratch();
  fuzz_support::clear_scratch();
  platform::reset_platform_state();
  edit_fixture::start_editor(20000);
  files::set_input_ended();
  platform::set_keyboard_fd(-1, 0);
  platform::set_early_end_handler(fuzz_support::throw_early_end);
  const size_t file_size = size < size_t(config::config_file_size) ? size : size_t(config::config_file_size);
  fuzz_support::write_bytes("config.neb", data, file_size);
  int16_t log_flag = 0;
  const config::config_load_result result = config::load_config_file("config.neb", log_flag);
  FUZZ_CHECK(result == (file_size == size_t(config::config_file_size) ? config::config_loaded
                                                                       : config::config_too_short));
  if (result != config::config_loaded) return 0;
  screen::take_screen_size();
  edit_fixture::load_lines({"one two", "three"});
  shell::start_edit_loop();

  // A ^C at a prompt (the name of a command file) asks whether to end the
  // program, and a "y" ends it: the keys hold no ^C.
  std::string keys(reinterpret_cast<const char*>(data) + file_size, size - file_size);
  for (char& key : keys)
    if (key == 3) key = 'c';
  platform::push_keys(keys);
  try {
    // A repeat loop runs its body as often as its count says, or until a
    // command fails (0< for ever): after a while every command fails, which
    // stops the loops, and the keys end the run.
    const size_t succeeding = 4 * size + 64;
    for (size_t commands = 0; commands < 64 * succeeding; ++commands) {
      shell::command_code code{};
      int16_t count = 0;
      uint8_t key = 0;
      (void)shell::read_command(&code, &count, &key, commands < succeeding);
      FUZZ_CHECK(code == config::no_command || (code >= 0 && code <= config::command_count));
    }
  } catch (const fuzz_support::ended_early&) {
  }
  input::reset_command_file_state();
  platform::clear_pushed_keys();
  return 0;
}
