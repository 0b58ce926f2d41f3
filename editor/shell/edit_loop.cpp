// The edit loop and the dispatch of every command to its operation.
//
// Each pass reads one command with its count, refuses keys that are no
// command and commands that make no sense on an empty buffer, remembers where
// the command started and carries it out.  A failed command has already shown
// its own message; the next pass turns screen updates back on and the reader
// stops a running repeat loop.
#include "editor/shell/edit_loop.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/record/record.h"
#include "config/record/commands.h"
#include "editor/buffer/delete.h"
#include "editor/buffer/insert.h"
#include "editor/buffer/invariants.h"
#include "editor/buffer/motion.h"
#include "editor/buffer/save.h"
#include "editor/buffer/store.h"
#include "editor/buffer/tidy.h"
#include "editor/files/dos_shell.h"
#include "editor/files/input_check.h"
#include "editor/files/reader.h"
#include "editor/files/writer.h"
#include "editor/files/yank.h"
#include "editor/input/arg_char.h"
#include "editor/input/command_file.h"
#include "editor/input/paste.h"
#include "editor/input/repeat.h"
#include "editor/output/echo.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/search/search.h"
#include "editor/shell/abort.h"
#include "editor/shell/help.h"
#include "editor/shell/own_state.h"
#include "editor/shell/parameters.h"
#include "editor/shell/paste_room.h"
#include "editor/shell/reader.h"
#include "editor/shell/repeat_commands.h"
#include "editor/shell/status.h"

namespace shell {

using namespace input;

// The command stream lies below the window and the reader, so it is handed
// the window's redraw for the end of a command file, the key-to-command
// mapping for a paste that becomes an insert, and the making of room for a
// paste larger than the store.
static void connect_command_stream() {
  input::set_cmdfile_redraw(screen::redraw_window);
  input::set_command_key(key_of_command);
  input::set_make_paste_room(make_paste_room);
}

void reset_edit_loop() {
  connect_command_stream();
  own_shell.cur_cmd = no_command;
  own_shell.cmd_count = 1;
  own_shell.count_defaulted = true;
  own_shell.cmd_char = 0;
  own_shell.cmd_ok = 1;
  buffer::set_prev_command(no_command);
  own_shell.jump_back_line = 0;
  std::fill(std::begin(own_shell.note_lines), std::end(own_shell.note_lines), int16_t(0));
}

int allowed_on_empty_buffer(command_code code) {
  return code >= 1 && code <= command_count && config::command_table[code].on_empty_buffer;
}

// Jump back, note location, memory status, help and print screen leave the
// jump-back line where the last real move started.
static int keeps_jump_back(command_code code) {
  return code == cmd_jump_back || code == cmd_memory_status || code == cmd_help ||
         code == cmd_note_location || code == cmd_print_screen;
}

void start_edit_loop() {
  connect_command_stream();
  own_shell.cur_cmd = no_command;
  screen::set_print_echo(false);
  own_shell.cmd_ok = 1;
  own_shell.jump_back_line = buffer::buffer_state.cur_line;
  std::fill(std::begin(own_shell.note_lines), std::end(own_shell.note_lines), buffer::buffer_state.cur_line);
}

// The count of the opposite direction.  -32768 has no 16-bit opposite; it
// becomes 32767, so the command still goes the other way.
static int16_t opposite(int16_t n) { return n == INT16_MIN ? INT16_MAX : int16_t(-n); }

static int is_buffer_line(int16_t line) {
  return line >= 1 && line < buffer::buffer_state.next_line_slot;
}

static void go_to_line_start(int16_t line) {
  buffer::set_cursor(line, uint16_t(buffer::buffer_state.line_index[line] + 1));
  screen::verify_screen(1);
}

static int note_slot(int16_t n) { return (n >= 1 && n <= 9) ? n : 0; }

static void note_location(int16_t n) { own_shell.note_lines[note_slot(n)] = buffer::buffer_state.cur_line; }

static void reset_to_note(int16_t n) {
  int16_t from = buffer::buffer_state.cur_line;
  int slot = note_slot(n);
  if (!is_buffer_line(own_shell.note_lines[slot])) {
    screen::show_error("Line no longer there ");
    own_shell.note_lines[slot] = buffer::buffer_state.cur_line;
    return;
  }
  go_to_line_start(own_shell.note_lines[slot]);
  own_shell.jump_back_line = from;
}

static void jump_back() {
  int16_t from = buffer::buffer_state.cur_line;
  if (!is_buffer_line(own_shell.jump_back_line)) {
    screen::show_error("Line no longer there ");
    own_shell.jump_back_line = buffer::buffer_state.cur_line;
    return;
  }
  go_to_line_start(own_shell.jump_back_line);
  own_shell.jump_back_line = from;
}

// ^W: write the buffer (or the lines above the cursor), read on, redisplay.
static int write_command(int16_t n) {
  // A failed write has said so; the fill and the redisplay follow either
  // way, as the buffer keeps every line that was not written.
  (void)files::write_buffer(n);
  int r = files::fill_buffer();
  screen::clear_screen();
  if (r == 1 || n < 0) screen::verify_screen(1);
  return r;
}

static void exit_command() {
  screen::clear_screen();
  screen::write_line("Exit");
}

// "Bad command: " and the key as typed: a control character as ^ and its
// letter, anything else followed by a blank.
static void show_bad_command(uint8_t key) {
  char text[16] = "Bad command: ";
  size_t at = 13;
  if (key < 32) {
    text[at++] = '^';
    text[at++] = char(key + 64);
  } else {
    text[at++] = char(key);
    text[at++] = ' ';
  }
  text[at] = 0;
  screen::show_error(text);
}

namespace {

// How a command takes the count of its pass.
enum class count_way {
  ignored,   // the command does not use a count
  as_typed,  // the count as typed (1 when none was)
  opposite,  // the count of the opposite direction
};

// A command's operation, with its result: 1, or 0 after a failure that has
// shown its message.  It has no default, so a row cannot leave it out and
// the table cannot end before its last code.
struct handler {
  int (*operation)(int16_t n);
  // An operation or a lambda without captures.
  template <typename F>
  constexpr handler(F op) : operation(op) {}
};

// What the dispatch does for one command code: the operation and the way
// its count is passed.  The exit command's row ends the edit.
struct handler_row {
  command_code code;
  handler run;
  count_way count;
  bool ends_edit = false;
};

// Wraps an operation that has no result of its own: it always succeeds.
template <auto operation>
int done(int16_t n) {
  if constexpr (requires { operation(n); })
    operation(n);
  else
    operation();
  return 1;
}

int open_line_and_insert(int16_t n) {
  buffer::open_line(n);
  return buffer::insert_text(1, buffer::insert_mode::until_escape);
}

constexpr handler_row handlers[command_count + 1] = {
    {0, [](int16_t) { return 1; }, count_way::ignored},  // no command: never dispatched
    {cmd_right, done<buffer::move_chars>, count_way::as_typed},
    {cmd_left, done<buffer::move_chars>, count_way::opposite},
    {cmd_down_line, done<buffer::move_lines>, count_way::as_typed},
    {cmd_up, done<buffer::move_lines>, count_way::opposite},
    {cmd_down_column, done<buffer::move_column>, count_way::as_typed},
    {cmd_up_column, done<buffer::move_column>, count_way::opposite},
    {cmd_delete_previous_character, buffer::delete_chars, count_way::opposite},
    {cmd_kill_character, buffer::delete_chars, count_way::as_typed},
    {cmd_insert, [](int16_t n) { return buffer::insert_text(n, own_shell.count_defaulted ? buffer::insert_mode::until_escape
                                                                                    : buffer::insert_mode::one_char); }, count_way::as_typed},
    {cmd_kill_line, done<buffer::kill_lines>, count_way::as_typed},
    {cmd_delete_to_line_end, done<buffer::delete_to_line_end>, count_way::ignored},
    {cmd_delete_to_line_beginning, done<buffer::delete_to_line_begin>, count_way::ignored},
    {cmd_line_beginning, done<buffer::line_begin>, count_way::ignored},
    {cmd_line_end, done<buffer::line_end>, count_way::ignored},
    {cmd_find, [](int16_t n) { return search::find(n, search::pattern::new_one); }, count_way::as_typed},
    {cmd_find_across_buffer, [](int16_t n) { return search::find_across(n, search::pattern::new_one); },
     count_way::as_typed},
    {cmd_page, [](int16_t n) {
       buffer::move_page(n, buffer::page_size::whole);
       return 1;
     }, count_way::as_typed},
    {cmd_buffer_beginning, done<buffer::buffer_begin>, count_way::ignored},
    {cmd_buffer_end, done<buffer::buffer_end>, count_way::ignored},
    {cmd_file_beginning, [](int16_t) { return files::file_beginning(); }, count_way::ignored},
    {cmd_verify_screen, done<screen::verify_screen>, count_way::as_typed},
    {cmd_open_line, open_line_and_insert, count_way::as_typed},
    {cmd_delete_last, [](int16_t) { return buffer::delete_last(); }, count_way::ignored},
    {cmd_save_lines, [](int16_t n) { return buffer::save_lines(n, buffer::save_mode::replace); }, count_way::as_typed},
    {cmd_get_save_buffer, [](int16_t) { return buffer::get_save_buffer(); }, count_way::ignored},
    {cmd_write_buffer, write_command, count_way::as_typed},
    {cmd_yank_file, files::yank_or_write, count_way::as_typed},
    {cmd_exit, done<exit_command>, count_way::ignored, true},
    {cmd_find_again, [](int16_t n) { return search::find(n, search::pattern::same); }, count_way::as_typed},
    {cmd_repeat_again, done<repeat_again>, count_way::as_typed},
    {cmd_memory_status, done<show_status>, count_way::ignored},
    {cmd_set_parameter, done<set_parameter>, count_way::as_typed},
    {cmd_change_last, [](int16_t) { return buffer::change_last(); }, count_way::ignored},
    {cmd_unkill_last_line, [](int16_t) { return buffer::unkill(); }, count_way::ignored},
    {cmd_word_right, done<buffer::move_words>, count_way::as_typed},
    {cmd_word_left, done<buffer::move_words>, count_way::opposite},
    {cmd_append_to_save_buffer, [](int16_t n) { return buffer::save_lines(n, buffer::save_mode::append); }, count_way::as_typed},
    {cmd_print_screen, done<screen::print_screen>, count_way::ignored},
    {cmd_help, done<show_help>, count_way::ignored},
    {cmd_half_page, [](int16_t n) {
       buffer::move_page(n, buffer::page_size::half);
       return 1;
     }, count_way::as_typed},
    {cmd_abort, done<confirm_abort>, count_way::ignored},
    {cmd_change_characters, buffer::change_chars, count_way::as_typed},
    {cmd_jump_back, done<jump_back>, count_way::ignored},
    {cmd_tidy, buffer::tidy, count_way::as_typed},
    {cmd_note_location, done<note_location>, count_way::as_typed},
    {cmd_reset_to_noted_location, done<reset_to_note>, count_way::as_typed},
    {cmd_operating_system, done<files::dos_shell>, count_way::ignored},
    {cmd_edit_repeat_buffer,
     [](int16_t n) { return edit_repeat(own_shell.count_defaulted ? int16_t(input::input_view.repeat.rpt_current + 1) : n); },
     count_way::as_typed},
    {cmd_restore_repeat_buffer, [](int16_t) { return restore_repeat(); }, count_way::ignored},
    {cmd_execute_repeat_buffer, exec_repeat, count_way::as_typed},
    {cmd_insert_find_pattern, [](int16_t) { return search::insert_found_text(); }, count_way::ignored},
    {cmd_reserved_1, [](int16_t) { return 1; }, count_way::ignored},
    {cmd_reserved_2, [](int16_t) { return 1; }, count_way::ignored},
};

// Every row of the command table has its handler at its own code, and a
// command takes a count exactly when the command table says it does.
constexpr bool handlers_complete() {
  for (int code = 1; code <= command_count; ++code) {
    const handler_row& row = handlers[code];
    if (row.code != code) return false;
    if ((row.count != count_way::ignored) != (config::command_table[code].takes_count != 0)) return false;
  }
  return handlers[0].code == 0;
}
static_assert(handlers_complete(), "a command of config::command_table has no handler in its place, or its count differs");

}  // namespace

int dispatch_command(command_code code, int16_t n) {
  int r = 1;
  if (code >= 1 && code <= command_count) {
    const handler_row& row = handlers[code];
    if (row.ends_edit) {
      row.run.operation(n);
      return 0;
    }
    r = row.run.operation(row.count == count_way::opposite ? opposite(n) : n);
  }
  own_shell.cmd_ok = r;
  return 1;
}

// One pass: a command read and carried out.  0 when the edit ends.
static int run_pass() {
  buffer::set_prev_command(own_shell.cur_cmd);
  if (own_shell.cmd_ok == 0) screen::set_screen_updates(true);
  files::show_change_again();
  own_shell.count_defaulted = read_command(&own_shell.cur_cmd, &own_shell.cmd_count, &own_shell.cmd_char, own_shell.cmd_ok);
  if (screen::output.message_shown == 1) {
    screen::restore_bottom_line();
    screen::set_message_shown(false);
  }
  own_shell.cmd_ok = 1;
  if (own_shell.cur_cmd == no_command) {
    show_bad_command(own_shell.cmd_char);
    own_shell.cmd_ok = 0;
    return 1;
  }
  if (buffer::buffer_state.cur_line < 1 && !allowed_on_empty_buffer(own_shell.cur_cmd)) {
    screen::show_error("Can't, buffer empty. Insert 1st ");
    own_shell.cmd_ok = 0;
    return 1;
  }
  if (!keeps_jump_back(own_shell.cur_cmd)) own_shell.jump_back_line = buffer::buffer_state.cur_line;
  return dispatch_command(own_shell.cur_cmd, own_shell.cmd_count);
}

#ifdef NEB_CHECK_STORE
// The checking build (the sanitizer build the tests run in) looks at the
// whole store after every command, so that every session and random run
// stops at the very command that broke it instead of much later.
static void check_store_after_command() {
  std::string why;
  if (buffer::check_store_invariants(&why)) return;
  const char* name = own_shell.cur_cmd >= 1 && own_shell.cur_cmd <= config::command_count
                         ? config::command_table[own_shell.cur_cmd].name
                         : "no command";
  std::fprintf(stderr, "neb: the text store is broken after command %d (%s): %s\n",
               int(own_shell.cur_cmd), name, why.c_str());
  std::abort();
}
#else
static void check_store_after_command() {}
#endif

int edit_pass() {
  const int go_on = run_pass();
  check_store_after_command();
  return go_on;
}

void edit_loop() {
  start_edit_loop();
  while (edit_pass()) {
  }
}

}  // namespace shell
