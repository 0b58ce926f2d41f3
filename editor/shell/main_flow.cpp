// The editor's start and stop order.
//
// Start-up: version check, the store and line index allocated once, the
// terminal, the command line, the working parameters, the command log, the
// sign-on and the first window.  Then the edit loop runs until the exit
// command; the rest of the input is copied through, the output is finished
// and the final line names the file that was written.
//
// Several names make a run of edits, one after another in this process, each
// started as `neb NAME` alone would start it: every library's state back to
// its start, the configuration record as the program holds it.  The end of an
// edit (its output, ^T, a failure of its own) goes on with the next; a signal
// or a confirmed ^C exit ends the run.  The status is the highest of them.
#include "editor/shell/main_flow.h"

#include <cstdio>
#include <cstring>

#include "config/record/record.h"
#include "editor/buffer/delete.h"
#include "editor/buffer/insert.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/files/reader.h"
#include "editor/files/recovery.h"
#include "editor/files/writer.h"
#include "editor/input/command_file.h"
#include "editor/input/command_log.h"
#include "editor/input/keyboard.h"
#include "editor/input/repeat.h"
#include "editor/output/output.h"
#include "editor/screen/screen_size.h"
#include "editor/screen/window.h"
#include "editor/search/search.h"
#include "editor/shell/edit_loop.h"
#include "editor/shell/options.h"
#include "editor/shell/own_state.h"
#include "editor/shell/reader.h"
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

// An edit's end other than the process's: back to the run.
struct edit_ended {
  int status;
};

[[noreturn]] void go_on_with_run(int status) { throw edit_ended{status}; }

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
}

// What every edit starts with in the store and the window.
void start_buffer() {
  buffer::init_buffer();
  reset_repeat_buffers();
  screen::set_cmdfile_active(false);
  screen::set_screen_updates(true);
  files::set_input_ended();
  screen::set_cur_line_row(1);
  screen::set_left_column(1);
  screen::set_draw_col(1);
  search::forget_found_text();
}

void start_terminal() {
  screen::term_init();
  screen::enter_command_mode();
}

// No terminal is a trap: on one too small for the screen the keys that end
// the edit still work (in either case, for a letter).
void take_ending_keys_when_too_small() {
  uint8_t keys[4];
  int n = 0;
  for (config::command_code code : {config::cmd_exit, config::cmd_abort}) {
    uint8_t key = key_of_command(code);
    keys[n++] = key;
    keys[n++] = screen::to_upper(key);
  }
  platform::set_keys_when_too_small(keys, n);
}

void copy_working_parameters() {
  screen::set_home_line(config::cfg_home_line);
  screen::set_scroll_window(config::cfg_scroll_window);
  search::set_exact_case(config::cfg_find_exact != 0);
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
  if (own_shell.startup_notice[0]) {
    std::snprintf(text, sizeof text, "%s", own_shell.startup_notice);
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

// +N: the cursor to the start of line N of the file, or of its last line
// when the file is shorter.  Lines before it that do not fit with it are
// written out to the work file (dropped read-only), as moving on through the
// file writes them.  1 when the cursor moved from line 1.
int go_to_start_line(int32_t line) {
  if (line <= 1 || buffer::buffer_state.cur_line < 1) return 0;
  int32_t first = 1;  // the file's line number of buffer line 1
  for (;;) {
    const int16_t last = int16_t(buffer::buffer_state.next_line_slot - 1);
    if (line - first < last || last < 2) break;
    if (!files::write_lines_before(last)) break;
    first += last - 1;
    // The last line stays, so the buffer is never empty; what a fill added
    // shows in the store.
    (void)files::fill_buffer();
    if (buffer::buffer_state.next_line_slot - 1 == 1) break;
  }
  const int16_t last = int16_t(buffer::buffer_state.next_line_slot - 1);
  const int32_t at = line - first + 1;
  const int16_t shown = int16_t(at < last ? at : last);
  buffer::set_cursor(shown, buffer::line_text(shown));
  return 1;
}

void start_editing() {
  show_sign_on();
  screen::write_line("Reading file...");
  // What the first fill could take shows in the store itself (an empty
  // buffer is said just below); its failures were said where they happened.
  (void)files::fill_buffer();
  const int moved = go_to_start_line(own_shell.start_line);
  screen::clear_screen();
  if (moved) {
    screen::redraw_window();
  } else {
    if (buffer::buffer_state.cur_line >= 1)
      screen::draw_lines(buffer::buffer_state.cur_line, config::cfg_window_lines);
    screen::goto_xy(1, 1);
  }
  screen::set_message_shown(false);
  screen::set_window_shown(true);
  if (buffer::buffer_state.cur_line < 1) screen::show_message("Buffer empty");
  show_first_notice();
  edit_loop();
  screen::set_window_shown(false);
  files::copy_rest();
  // The final lines start on a blank screen whether ^X was typed, came
  // from a command file or ended a repeat loop (whose screen output is
  // held back): otherwise the old rows would push them out of view.
  screen::clear_whole_screen();
}

void show_final_line() {
  screen::set_tty_mode(0);
  screen::report_next_line();
  if (files::files_state.dest_name[0] != 0) {
    screen::write_line(files::files_state.dest_name);
  } else {
    screen::write_string("R/O, no changes: ");
    screen::write_line(files::files_state.orig_name);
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
  const int editing =
      files::files_state.in_file != nullptr || (files::edit_name_settled() && !files::files_state.new_file);
  // A signal does not throw the edit away; the end of piped keys does, as
  // an abort would.
  char kept[files::name_max + 16] = {0};
  const int recovery = platform::ended_by_signal() ? files::keep_recovery_file(kept, sizeof kept) : 0;
  files::abandon_files();
  // Names may hold any byte: each is shown safely.
  auto shown = [](const char* name) { return platform::shown_safely(name); };
  std::fprintf(stderr, "neb: %s; edit abandoned", why);
  if (recovery == 1) std::fprintf(stderr, ", the edited text is kept in %s", shown(kept).c_str());
  if (recovery < 0 && kept[0]) std::fprintf(stderr, ", the edited text is in %s", shown(kept).c_str());
  if (recovery < 0 && !kept[0]) std::fprintf(stderr, ", the edited text could not be kept");
  if (editing && files::files_state.orig_name[0])
    std::fprintf(stderr, ", %s left unchanged", shown(files::files_state.orig_name).c_str());
  if (files::files_state.in_name[0] && std::strcmp(files::files_state.in_name, files::files_state.orig_name) != 0)
    std::fprintf(stderr, ", edits up to the last file beginning in %s", shown(files::files_state.in_name).c_str());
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

void reset_editor_state() {
  if (own_shell.run.program_config_taken)
    config::config_block.fields = own_shell.run.program_config;
  else
    config::reset_config_state();
  screen::reset_screen_state();
  input::reset_input_state();
  reset_edit_loop();
  buffer::reset_buffer_state();
  buffer::reset_motion_state();
  buffer::reset_insert_state();
  buffer::reset_delete_state();
  files::reset_files_state();
  search::reset_search_state();
  reset_shell_state();
}

namespace {

// One edit of the run, from the buffer's start to the final line; its
// status.  Ends early through go_on_with_run.
int run_edit(int argc, char** argv, int edit) {
  start_buffer();
  start_terminal();
  read_options(argc, argv, edit);
  copy_working_parameters();
  take_ending_keys_when_too_small();
  open_log();
  start_editing();
  // A log that could not be written has said so; the edit's output does
  // not depend on it.
  (void)close_log();
  files::finish_output();
  show_final_line();
  screen::term_reset();
  // An edit that was to be written and went read-only has lost its changes.
  return files::files_state.read_only && !own_shell.read_only_asked && buffer::buffer_state.text_changed ? 1 : 0;
}

}  // namespace

void main_flow(int argc, char** argv) {
  answer_help_or_version(argc, argv);
  own_shell.run.program_config = config::config_block.fields;
  own_shell.run.program_config_taken = true;
  // Before the terminal starts: the display takes the locale chosen here.
  text::choose_mode(platform::environment_value("NEB_UTF8"), platform::environment_value("NEB_DOS_LINES"));
  platform::start(platform::display::screen);
  screen::take_screen_size();
  platform::set_screen_size_handler(screen::follow_screen_size);
  check_dos_version();
  set_up_memory();
  platform::set_early_end_handler(end_early);
  platform::set_edit_end_handler(go_on_with_run);
  int status = 0;
  for (int edit = 0; edit < edit_count(); ++edit) {
    if (edit > 0) {
      reset_editor_state();
      screen::take_screen_size();
    }
    int ended = 0;
    try {
      ended = run_edit(argc, argv, edit);
    } catch (const edit_ended& end) {
      ended = end.status;
    }
    if (ended > status) status = ended;
    platform::note_run_status(status);
  }
  platform::exit_program(status);
}

}  // namespace shell
