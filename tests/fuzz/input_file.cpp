// The input file's bytes through the read-ahead, the line reader and the
// write of an edit that changes nothing, by the DOS rules or by the line
// ends of the file's first line (LF text), in a store large or small.
//
// Input: one byte of settings (DOS rules for every file, the ^Z option, a
// small store, read-only), then the file.  A file of plain lines, each with
// the line end of its rules, is written back unchanged.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "editor/files/line_ends.h"
#include "editor/files/names.h"
#include "editor/files/reader.h"
#include "editor/files/writer.h"
#include "editor/input/command_log.h"
#include "editor/shell/options.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/unit/buffer/edit_fixture.h"

namespace {

// 1 when every line ends with the line end `eol` ("\r\n" or "\n") and holds
// only bytes a line keeps as they are (tabs, 32 to 255 but for 242 and 246);
// a CR LF file's first line ends with CR LF, an LF file holds no CR.
int plain_lines(const std::string& text, const std::string& eol) {
  if (text.empty() || text.size() < eol.size() || text.compare(text.size() - eol.size(), eol.size(), eol) != 0)
    return 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t b = uint8_t(text[i]);
    if (b == '\r' || b == '\n') {
      if (text.compare(i, eol.size(), eol) != 0) return 0;
      i += eol.size() - 1;
      continue;
    }
    if ((b < 32 && b != '\t') || b == 242 || b == 246) return 0;
  }
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::scratch();
  fuzz_support::clear_scratch();
  if (size == 0) return 0;
  const uint8_t settings = data[0];
  const int dos_rules = settings & 1, ctrlz = (settings >> 1) & 1, small = (settings >> 2) & 1,
            read_only = (settings >> 3) & 1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (dos_rules)
    setenv("NEB_DOS_LINES", "1", 1);
  else
    unsetenv("NEB_DOS_LINES");

  platform::reset_platform_state();
  edit_fixture::start_editor(small ? 600 : 20000);
  files::reset_files_state();
  input::reset_command_log_state();
  files::set_input_ended();
  config::cfg_ctrlz_eof = int16_t(ctrlz);
  fuzz_support::write_bytes("F.TXT", data + 1, size - 1);
  // A line the store cannot hold: the edit goes on, not read-only.
  platform::push_keys("n");
  platform::set_keyboard_fd(-1, 0);
  platform::set_early_end_handler(fuzz_support::throw_early_end);

  std::string arg0 = "neb", arg1 = "F.TXT", arg2 = "-r";
  char* argv[] = {arg0.data(), arg1.data(), read_only ? arg2.data() : nullptr, nullptr};
  int asked = 0;
  try {
    shell::read_options(read_only ? 3 : 2, argv);
    (void)files::fill_buffer();
    FUZZ_CHECK(edit_fixture::store_problem().empty());
    files::copy_rest();
    files::finish_output();
  } catch (const fuzz_support::ended_early&) {
    asked = 1;  // a question about the file that nobody answered
  }
  FUZZ_CHECK(edit_fixture::store_problem().empty());
  const int lf = files::lf_text();
  const int edited = !files::files_state.read_only;
  if (files::files_state.in_file) (void)platform::dos_close(files::files_state.in_file);
  if (files::files_state.out_file) (void)platform::dos_close(files::files_state.out_file);
  files::set_input_file(nullptr);
  files::set_work_file(nullptr);
  files::reset_files_state();
  platform::clear_pushed_keys();

  const std::string eol = lf ? "\n" : "\r\n";
  if (!asked && edited && !ctrlz && plain_lines(text, eol)) {
    std::ifstream file("F.TXT", std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(file), {}};
    FUZZ_CHECK(written == text);
  }
  return 0;
}
