// The editor's start and stop order.
//
// Start-up: version check, the store and line index allocated once, the
// terminal, the command line, the working parameters, the command log, the
// sign-on and the first window.  Then the edit loop runs until the exit
// command; the rest of the input is copied through, the output is finished
// and the final line names the file that was written.
#include "editor/shell/main_flow.h"

#include <cstdio>
#include <cstring>

#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/files/reader.h"
#include "editor/files/recovery.h"
#include "editor/files/writer.h"
#include "editor/input/command_file.h"
#include "editor/input/command_log.h"
#include "editor/input/repeat.h"
#include "editor/screen/output.h"
#include "editor/screen/screen_size.h"
#include "editor/screen/window.h"
#include "editor/search/search.h"
#include "editor/shell/edit_loop.h"
#include "editor/shell/options.h"
#include "editor/text/text.h"
#include "editor/variants/variant.h"
#include "platform/platform.h"

namespace shell {

using namespace input;

namespace {

// The lowering of the store size in steps of 1000 stops here: a smaller
// store could not even hold the read reserve.
constexpr uint16_t smallest_store = 4000;

void check_dos_version() {
  uint8_t major = 0, minor = 0;
  platform::dos_version(major, minor);
  if (major < 2) {
    platform::console_write("NEB requires MS-DOS 2.0 or later\r\n");
    platform::exit_program(1);
  }
}

void set_up_memory() {
  if (!buffer::allocate_line_index()) platform::exit_program(1);
  uint16_t size = uint16_t(platform::free_data_memory() - 4000);
  if (size > 60000) size = 60000;
  while (!buffer::allocate_store(size)) {
    if (size < smallest_store + 1000) {
      platform::console_write("Not enough memory for the text buffer\r\n");
      platform::exit_program(1);
    }
    size = uint16_t(size - 1000);
  }
  buffer::init_buffer();
  reset_repeat_buffers();
  screen::cmdfile_active = 0;
  screen::screen_updates = 1;
  files::input_eof = 1;
  config::cur_line_row = 1;
  config::left_column = 1;
  screen::draw_col = 1;
  search::found_text[0] = 0;
}

void start_terminal() {
  screen::term_init();
  screen::enter_command_mode();
}

void copy_working_parameters() {
  config::home_line = config::cfg_home_line;
  screen::scroll_window = config::cfg_scroll_window;
  search::find_exact = config::cfg_find_exact;
}

// What the message line cannot hold is cut at the screen's width.
void cut_to_message_line(char* text) {
  int cols = config::cfg_screen_cols > 1 ? config::cfg_screen_cols - 1 : 79;
  if (int(std::strlen(text)) > cols) text[cols] = 0;
}

// The first screen's message line tells what the lines before it told and
// the screen has replaced: the edit went read-only without a question.  Or
// else that an earlier edit of this file ended by a signal left its text
// in a recovery file.
void show_first_notice() {
  char text[files::name_max + 64];
  if (startup_notice[0]) {
    std::snprintf(text, sizeof text, "%s", startup_notice);
    cut_to_message_line(text);
    screen::show_error(text);
    return;
  }
  char found[files::name_max + 16];
  if (!files::find_recovery_file(found, sizeof found)) return;
  const char* lead = "Recovery file: ";
  int cols = config::cfg_screen_cols > 1 ? config::cfg_screen_cols - 1 : 79;
  int room = cols - int(std::strlen(lead));
  int len = int(std::strlen(found));
  // A long name shows its end, where the number is.
  std::snprintf(text, sizeof text, "%s%s", lead, len > room ? found + (len - room) : found);
  cut_to_message_line(text);
  screen::show_message(text);
  platform::report_line(text);
}

void start_editing() {
  show_sign_on();
  screen::write_line("Reading file...");
  // What the first fill could take shows in the store itself (an empty
  // buffer is said just below); its failures were said where they happened.
  (void)files::fill_buffer();
  screen::clear_screen();
  if (buffer::cur_line >= 1) screen::draw_lines(buffer::cur_line, config::cfg_window_lines);
  screen::goto_xy(1, 1);
  screen::message_shown = 0;
  screen::window_shown = 1;
  if (buffer::cur_line < 1) screen::show_message("Buffer empty");
  show_first_notice();
  edit_loop();
  screen::window_shown = 0;
  files::copy_rest();
  screen::clear_screen();
}

void show_final_line() {
  screen::tty_mode = 0;
  screen::report_next_line();
  if (files::dest_name[0] != 0) {
    screen::write_line(files::dest_name);
  } else {
    screen::write_string("R/O, no changes: ");
    screen::write_line(files::orig_name);
  }
}

// An end the user did not ask for (SIGHUP, SIGTERM, the end of piped keys):
// the edit is abandoned as a confirmed abort would abandon it.  The starting
// file is never touched; the work file goes, an intermediate copy from a
// file-beginning cycle stays and is named.
[[noreturn]] void end_early(const char* why) {
  // Before the input is open (a name still being asked for) there is no
  // edited file to speak of, only what has been typed of its name; at the
  // questions of the end the input is closed, but the file is still there,
  // untouched.
  const int editing = files::in_file != nullptr || (files::edit_name_settled() && !files::new_file);
  // A signal does not throw the edit away; the end of piped keys does, as
  // an abort would.
  char kept[files::name_max + 16] = {0};
  const int recovery = platform::ended_by_signal() ? files::keep_recovery_file(kept, sizeof kept) : 0;
  if (!files::new_file) platform::dos_release(files::in_file);
  if (!files::read_only) platform::dos_release(files::out_file);  // the work file goes
  files::in_file = nullptr;
  files::out_file = nullptr;
  if (!files::read_only && files::work_name[0]) platform::dos_delete(files::work_name);
  std::fprintf(stderr, "neb: %s; edit abandoned", why);
  if (recovery == 1) std::fprintf(stderr, ", the edited text is kept in %s", kept);
  if (recovery < 0 && kept[0]) std::fprintf(stderr, ", the edited text is in %s", kept);
  if (recovery < 0 && !kept[0]) std::fprintf(stderr, ", the edited text could not be kept");
  if (editing && files::orig_name[0]) std::fprintf(stderr, ", %s left unchanged", files::orig_name);
  if (files::in_name[0] && std::strcmp(files::in_name, files::orig_name) != 0)
    std::fprintf(stderr, ", edits up to the last file beginning in %s", files::in_name);
  std::fprintf(stderr, "\n");
  platform::exit_program(1);
}

}  // namespace

void show_sign_on() {
  screen::write_string("NEB - Full Screen Editor ");
  screen::write_string(version_tag);
  screen::write_string("Terminal: ");
  screen::write_field(config::cfg_term_name);
  screen::write_line("");
  screen::write_line("");
  screen::write_line("? for help");
  screen::write_line("");
}

void main_flow(int argc, char** argv) {
  answer_help_or_version(argc, argv);
  // Before the terminal starts: the display takes the locale chosen here.
  text::choose_mode();
  platform::start(1);
  screen::take_screen_size();
  platform::set_screen_size_handler(screen::follow_screen_size);
  check_dos_version();
  set_up_memory();
  platform::set_early_end_handler(end_early);
  start_terminal();
  read_options(argc, argv);
  copy_working_parameters();
  open_log();
  start_editing();
  // A log that could not be written has said so; the edit's output does
  // not depend on it.
  (void)close_log();
  files::finish_output();
  show_final_line();
  screen::term_reset();
  // An edit that was to be written and went read-only has lost its changes.
  platform::exit_program(files::read_only && !read_only_asked && buffer::text_changed ? 1 : 0);
}

}  // namespace shell
