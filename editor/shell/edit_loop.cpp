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
#include "editor/screen/echo.h"
#include "editor/screen/output.h"
#include "editor/screen/window.h"
#include "editor/search/search.h"
#include "editor/shell/abort.h"
#include "editor/shell/help.h"
#include "editor/shell/parameters.h"
#include "editor/shell/paste_room.h"
#include "editor/shell/reader.h"
#include "editor/shell/repeat_commands.h"
#include "editor/shell/status.h"

namespace shell {

using namespace input;

command_code cur_cmd = no_command;
int16_t cmd_count = 1;
int count_defaulted = 1;
uint8_t cmd_char = 0;
int cmd_ok = 1;
int16_t jump_back_line = 0;
int16_t note_lines[10] = {};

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
  cur_cmd = no_command;
  cmd_count = 1;
  count_defaulted = 1;
  cmd_char = 0;
  cmd_ok = 1;
  buffer::set_prev_command(no_command);
  jump_back_line = 0;
  std::fill(std::begin(note_lines), std::end(note_lines), int16_t(0));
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
  cur_cmd = no_command;
  screen::set_print_echo(false);
  cmd_ok = 1;
  jump_back_line = buffer::buffer_state.cur_line;
  std::fill(std::begin(note_lines), std::end(note_lines), buffer::buffer_state.cur_line);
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

static void note_location(int16_t n) { note_lines[note_slot(n)] = buffer::buffer_state.cur_line; }

static void reset_to_note(int16_t n) {
  int16_t from = buffer::buffer_state.cur_line;
  int slot = note_slot(n);
  if (!is_buffer_line(note_lines[slot])) {
    screen::show_error("Line no longer there ");
    note_lines[slot] = buffer::buffer_state.cur_line;
    return;
  }
  go_to_line_start(note_lines[slot]);
  jump_back_line = from;
}

static void jump_back() {
  int16_t from = buffer::buffer_state.cur_line;
  if (!is_buffer_line(jump_back_line)) {
    screen::show_error("Line no longer there ");
    jump_back_line = buffer::buffer_state.cur_line;
    return;
  }
  go_to_line_start(jump_back_line);
  jump_back_line = from;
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

int dispatch_command(command_code code, int16_t n) {
  int r = 1;
  switch (code) {
    case cmd_right: buffer::move_chars(n); break;
    case cmd_left: buffer::move_chars(opposite(n)); break;
    case cmd_down_line: buffer::move_lines(n); break;
    case cmd_up: buffer::move_lines(opposite(n)); break;
    case cmd_down_column: buffer::move_column(n); break;
    case cmd_up_column: buffer::move_column(opposite(n)); break;
    case cmd_delete_previous_character: r = buffer::delete_chars(opposite(n)); break;
    case cmd_kill_character: r = buffer::delete_chars(n); break;
    case cmd_insert:
      r = buffer::insert_text(n, count_defaulted ? buffer::insert_mode::until_escape : buffer::insert_mode::one_char);
      break;
    case cmd_kill_line: buffer::kill_lines(n); break;
    case cmd_delete_to_line_end: buffer::delete_to_line_end(); break;
    case cmd_delete_to_line_beginning: buffer::delete_to_line_begin(); break;
    case cmd_line_beginning: buffer::line_begin(); break;
    case cmd_line_end: buffer::line_end(); break;
    case cmd_find: r = search::find(n, 1); break;
    case cmd_find_across_buffer: r = search::find_across(n, 1); break;
    case cmd_page: buffer::move_page(n, buffer::page_size::whole); break;
    case cmd_buffer_beginning: buffer::buffer_begin(); break;
    case cmd_buffer_end: buffer::buffer_end(); break;
    case cmd_file_beginning: r = files::file_beginning(); break;
    case cmd_verify_screen: screen::verify_screen(n); break;
    case cmd_open_line:
      buffer::open_line(n);
      r = buffer::insert_text(1, buffer::insert_mode::until_escape);
      break;
    case cmd_delete_last: r = buffer::delete_last(); break;
    case cmd_save_lines: r = buffer::save_lines(n, buffer::save_mode::replace); break;
    case cmd_get_save_buffer: r = buffer::get_save_buffer(); break;
    case cmd_write_buffer: r = write_command(n); break;
    case cmd_yank_file: r = files::yank_or_write(n); break;
    case cmd_exit: exit_command(); return 0;
    case cmd_find_again: r = search::find(n, 0); break;
    case cmd_repeat_again: repeat_again(n); break;
    case cmd_memory_status: show_status(); break;
    case cmd_set_parameter: set_parameter(n); break;
    case cmd_change_last: r = buffer::change_last(); break;
    case cmd_unkill_last_line: r = buffer::unkill(); break;
    case cmd_word_right: buffer::move_words(n); break;
    case cmd_word_left: buffer::move_words(opposite(n)); break;
    case cmd_append_to_save_buffer: r = buffer::save_lines(n, buffer::save_mode::append); break;
    case cmd_print_screen: screen::print_screen(); break;
    case cmd_help: show_help(); break;
    case cmd_half_page: buffer::move_page(n, buffer::page_size::half); break;
    case cmd_abort: confirm_abort(); break;
    case cmd_change_characters: r = buffer::change_chars(n); break;
    case cmd_jump_back: jump_back(); break;
    case cmd_tidy: r = buffer::tidy(n); break;
    case cmd_note_location: note_location(n); break;
    case cmd_reset_to_noted_location: reset_to_note(n); break;
    case cmd_operating_system: files::dos_shell(); break;
    case cmd_edit_repeat_buffer:
      r = edit_repeat(count_defaulted ? int16_t(input_view.repeat.rpt_current + 1) : n);
      break;
    case cmd_restore_repeat_buffer: r = restore_repeat(); break;
    case cmd_execute_repeat_buffer: r = exec_repeat(n); break;
    case cmd_insert_find_pattern: r = search::insert_found_text(); break;
    case cmd_reserved_1:
    case cmd_reserved_2:
      break;
    default: break;
  }
  cmd_ok = r;
  return 1;
}

// One pass: a command read and carried out.  0 when the edit ends.
static int run_pass() {
  buffer::set_prev_command(cur_cmd);
  if (cmd_ok == 0) screen::set_screen_updates(true);
  files::show_change_again();
  count_defaulted = read_command(&cur_cmd, &cmd_count, &cmd_char, cmd_ok);
  if (screen::output.message_shown == 1) {
    screen::restore_bottom_line();
    screen::set_message_shown(false);
  }
  cmd_ok = 1;
  if (cur_cmd == no_command) {
    show_bad_command(cmd_char);
    cmd_ok = 0;
    return 1;
  }
  if (buffer::buffer_state.cur_line < 1 && !allowed_on_empty_buffer(cur_cmd)) {
    screen::show_error("Can't, buffer empty. Insert 1st ");
    cmd_ok = 0;
    return 1;
  }
  if (!keeps_jump_back(cur_cmd)) jump_back_line = buffer::buffer_state.cur_line;
  return dispatch_command(cur_cmd, cmd_count);
}

#ifdef NEB_CHECK_STORE
// The checking build (the sanitizer build the tests run in) looks at the
// whole store after every command, so that every session and random run
// stops at the very command that broke it instead of much later.
static void check_store_after_command() {
  std::string why;
  if (buffer::check_store_invariants(&why)) return;
  const char* name = cur_cmd >= 1 && cur_cmd <= config::command_count
                         ? config::command_table[cur_cmd].name
                         : "no command";
  std::fprintf(stderr, "neb: the text store is broken after command %d (%s): %s\n",
               int(cur_cmd), name, why.c_str());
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
