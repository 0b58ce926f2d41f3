// The "?" command: the parameter screen, then on request the command list.
// Both are written with tty mode off, so in tty mode they print as plain
// lines; the parameter screen still shows the tty mode that was in force.
#include "editor/shell/help.h"

#include "config/record/record.h"
#include "editor/buffer/store.h"
#include "editor/files/names.h"
#include "editor/input/repeat.h"
#include "editor/input/reply.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/search/search.h"
#include "editor/shell/command_names.h"
#include "editor/shell/own_state.h"
#include "editor/shell/status.h"
#include "platform/platform.h"

namespace shell {

using namespace input;

namespace {

// A screen that cannot show a page of help whole (fewer than 24 rows, or
// fewer rows once a narrow terminal folds them) gets it a screenful at a
// time: page_rows rows, then a question for the next.  0: the page whole.

// Where a row begins: a full screen asks for the next one first.
void begin_row() {
  if (own_shell.row_begun) return;
  own_shell.row_begun = true;
  if (own_shell.page_rows == 0 || own_shell.rows_on_page < own_shell.page_rows) return;
  char reply[2] = {0, 0};
  prompt_reply("Press any key for more ", reply, 1);
  screen::clear_screen();
  own_shell.rows_on_page = 0;
}

void end_line() {
  begin_row();
  screen::write_line("");
  ++own_shell.rows_on_page;
  own_shell.row_begun = false;
}

void write_row(const char* s) {
  begin_row();
  screen::write_line(s);
  ++own_shell.rows_on_page;
  own_shell.row_begun = false;
}

void write_text(const char* s) {
  begin_row();
  screen::write_string(s);
}

void write_num(int16_t n) { screen::write_number(n); }

// Prints all 16 slots of the ring, beginning at recent_cmd_index; the mask wraps the index, so a
// start of 14 gives slots 14, 15, 0 and so on up to 13.
void write_recent_commands() {
  int first = config::recent_cmd_index;
  for (int i = 0; i < 16; ++i) show_char(config::recent_cmds[(first + i) & 15]);
}

void write_find_pattern() {
  for (int i = 0; i < search::search_state.pattern_len && i < search::pattern_max; ++i)
    show_char(search::search_state.find_pattern[i]);
}

// One repeat buffer; a body wider than the screen ends in "+more+".
void write_repeat_buffer(int b) {
  write_text("#");
  screen::raw_putc(uint8_t('1' + b));
  write_text(": <");
  int col = 5;
  int limit = config::cfg_screen_cols - 6;
  for (int i = 0; i < rpt_size && input_view.repeat.rpt_text[b][i] != 0; ++i) {
    uint8_t ch = input_view.repeat.rpt_text[b][i];
    show_char(ch);
    col += ch < 32 ? 2 : 1;
    if (col >= limit) {
      write_text("+more+");
      break;
    }
  }
  end_line();
}

}  // namespace

namespace {

// The parameters as the letters of ":" name them.
void write_parameter_lines(int shown_tty) {
  write_text("A-Autoindent: ");
  write_num(config::cfg_autoindent);
  write_text("  T-TTY mode: ");
  write_num(int16_t(shown_tty));
  write_text("  E-Expand tabs: ");
  write_num(config::cfg_tab_width);
  end_line();

  write_text("F-Find: ignore case: ");
  write_num(search::search_state.find_exact ? 0 : 1);
  write_text("    M-Match wild cards: ");
  write_num(config::cfg_wild_cards);
  end_line();

  write_text("U-User wild card set: ");
  screen::write_field(config::cfg_user_wild_set);
  end_line();

  write_text("D disp line:");
  write_num(screen::home_line());
  write_text("  S-Scroll window:");
  write_num(screen::window.scroll_window);
  write_text("  V-Virtual window:");
  write_num(config::cfg_window_lines);
  write_text("/");
  write_num(config::cfg_screen_lines);
  write_text("  W-Wrap width:");
  write_num(config::cfg_wrap_width);
  end_line();

  write_text("O-Output file: ");
  screen::write_field(files::files_state.dest_name);
  write_text("  (input file is: ");
  screen::write_field(files::files_state.orig_name);
  write_text(")");
  end_line();
}

// The store's size (above 30000 as "30000+" and the rest) and the lines.
void write_memory_line() {
  write_text("Max chars: ");
  if (buffer::buffer_state.store_size > 30000) {
    write_text("30000+");
    write_num(int16_t(buffer::buffer_state.store_size - 30000));
  } else {
    write_num(int16_t(buffer::buffer_state.store_size));
  }
  write_text("  Max lines: ");
  write_num(buffer::max_lines);
  write_text("  Cur line: ");
  write_num(buffer::buffer_state.cur_line);
  if (config::cfg_ctrlz_eof == 1) write_text("    ^Z for EOF");
  end_line();
}

}  // namespace

void write_parameter_screen(int shown_tty) {
  write_text("Parameter : cur val (1=y, 0=n)    Prev 16 cmds:");
  write_recent_commands();
  end_line();
  write_parameter_lines(shown_tty);
  end_line();

  write_text("Find: |");
  write_find_pattern();
  write_text("|");
  end_line();
  end_line();

  write_memory_line();
  end_line();

  write_text("R-Repeat buffer: ");
  write_num(int16_t(input_view.repeat.rpt_current + 1));
  write_text("   All repeat buffers : <contents>:");
  end_line();
  for (int b = 0; b < rpt_buffers; ++b) write_repeat_buffer(b);
}

// Three entries a line: the count mark, the key (two columns), the text.
void write_command_list() {
  write_row("Commands (n => count allowed):");
  for (int i = 0; i < help_entry_count; ++i) {
    const help_entry& e = help_table[i];
    write_text("   ");
    screen::raw_putc(uint8_t(e.text[0]));
    uint8_t key = screen::to_upper(config::cfg_key_table[e.code]);
    show_char(key);
    if (key >= 32) screen::raw_putc(' ');
    screen::raw_putc(' ');
    write_text(e.text + 1);
    if (i % 3 == 2) end_line();
  }
  write_row("   ");
  write_row("   n<>$$ Rpt loop        @  Invoke cmd file   $  Escape");
  write_row("Wild cards:");
  write_row("^A-alphanumeric  ^D-digit  ^L-letter  ^O-other,(not-^A)  ^P-punctuation");
  write_row("^X-any character ^U-user set  -- ^W-word of ^..  ^N-not in word of ^..");
}

namespace {

// The pages of help are whole on a screen of 24 rows or more that the
// terminal shows whole; otherwise they go a screenful at a time, and a
// narrow terminal folds their rows so that every column is read.
void start_pages(int tty) {
  own_shell.rows_on_page = 0;
  own_shell.row_begun = false;
  own_shell.page_rows = 0;
  if (tty) return;
  platform::display_page_mode(1);
  int rows = platform::display_page_rows();
  if (rows < 23) own_shell.page_rows = rows > 1 ? rows - 1 : 1;
}

void end_pages(int tty) {
  own_shell.page_rows = 0;
  if (!tty) platform::display_page_mode(0);
}

// The page's last question: below its rows when it goes a screenful at a
// time, else on its own row of the whole page.
void place_question(int16_t whole_page_row) {
  if (own_shell.page_rows == 0) {
    screen::goto_xy(1, whole_page_row);
    return;
  }
  begin_row();
  screen::goto_xy(1, int16_t(own_shell.rows_on_page + 1));
}

}  // namespace

void show_help() {
  int saved_tty = screen::output.tty_mode;
  start_pages(saved_tty);
  screen::tty_mode_as pages(0);
  if (!saved_tty) screen::clear_screen();
  write_parameter_screen(saved_tty);
  // The status goes on the message line of the page that asks the question.
  if (own_shell.page_rows) begin_row();
  pages.end();
  show_status();

  char reply[2] = {0, 0};
  place_question(22);
  prompt_reply("Press space to exit, anything else for command list ", reply, 1);
  if (reply[0] == ' ') {
    end_pages(saved_tty);
    screen::verify_screen(1);
    return;
  }

  screen::tty_mode_as list(0);
  if (!saved_tty) screen::clear_screen();
  own_shell.rows_on_page = 0;
  own_shell.row_begun = false;
  write_command_list();
  if (!saved_tty) place_question(24);
  prompt_reply("Press any key to resume ", reply, 1);
  list.end();
  end_pages(saved_tty);
  screen::verify_screen(1);
}

}  // namespace shell
