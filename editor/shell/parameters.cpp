// The ":" command: a letter names the parameter, the count is its value.
// A value out of range or an unknown letter is reported but is no failure,
// so a repeat loop goes on after it.
#include "editor/shell/parameters.h"

#include "config/record/record.h"
#include "editor/files/names.h"
#include "editor/input/arg_char.h"
#include "editor/input/keyboard.h"
#include "editor/input/repeat.h"
#include "editor/input/reply.h"
#include "editor/output/echo.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/search/search.h"
#include "editor/shell/options.h"
#include "editor/shell/reader.h"

namespace shell {

using namespace input;

static void bad_value() { screen::show_error("Bad par val"); }

// A new window size: half the window plus one becomes the home line, and
// the scroll window is fitted as for the window-size option.
static void set_virtual_window(int16_t n) {
  if (n < 3 || n > config::cfg_screen_lines) {
    bad_value();
    return;
  }
  set_window_lines(n);
  screen::set_home_line(int16_t(config::cfg_home_line));
  screen::set_scroll_window(config::cfg_scroll_window);
  screen::verify_screen(1);
}

static void set_home_line(int16_t n) {
  if (n < 1 || n > config::cfg_window_lines) {
    bad_value();
    return;
  }
  screen::set_home_line(n);
  screen::verify_screen(1);
}

static void set_scroll_window(int16_t n) {
  if (n < 0 || n > screen::home_line() - 1) {
    bad_value();
    return;
  }
  screen::set_scroll_window(n);  // in force from the next move; nothing to redraw
}

static void set_tty_mode(int16_t n) {
  screen::clear_screen();
  // Any count but 0 turns tty mode on, as 1: the mode the verify below
  // leaves in force, which the parameter screen shows.
  screen::set_tty_mode(n != 0 ? 1 : 0);
  screen::discard_tty_line();
  screen::verify_screen(1);
}

static void set_user_wild_set() {
  screen::clear_screen();
  prompt_reply("Enter user wild card set: ", config::cfg_user_wild_set,
               int(sizeof config::cfg_user_wild_set) - 1);
  screen::verify_screen(1);
}

static void set_output_name() {
  if (files::files_state.read_only) {
    screen::show_error("Can't :o, R/O");
    return;
  }
  screen::clear_screen();
  char name[reply_name_max + 1];
  prompt_reply("New output file name: ", name, reply_name_max);
  files::set_output_name(name);
  screen::verify_screen(1);
}

void set_parameter(int16_t n) {
  uint8_t letter;
  if (!next_arg_char(&letter)) return;
  switch (screen::to_lower(letter)) {
    case 'a': config::cfg_autoindent = int16_t(n > 0 ? 1 : 0); break;
    case 'd': set_home_line(n); break;
    case 'e':
      config::cfg_tab_width = screen::max_int(n, 0);
      screen::verify_screen(1);
      break;
    case 'f': search::set_exact_case(n <= 0); break;
    case 'm': config::cfg_wild_cards = uint8_t(n & 0xFF); break;
    case 'o': set_output_name(); break;
    case 'r':
      if (n < 1 || n > rpt_buffers)
        bad_value();
      else
        select_repeat(int16_t(n - 1));
      break;
    case 's': set_scroll_window(n); break;
    case 't': set_tty_mode(n); break;
    case 'u': set_user_wild_set(); break;
    case 'v': set_virtual_window(n); break;
    case 'w': config::cfg_wrap_width = n; break;
    default: screen::show_error("Bad par name"); break;
  }
}

}  // namespace shell
