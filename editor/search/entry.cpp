// Typing a find pattern: echoed behind "Find?", with the erase character, line
// ends and a limit of 100 characters.
#include "editor/search/entry.h"

#include <cstring>

#include "config/record/record.h"
#include "editor/input/arg_char.h"
#include "editor/output/keys.h"
#include "editor/input/paste.h"
#include "editor/input/repeat.h"
#include "editor/output/echo.h"
#include "editor/output/output.h"
#include "editor/screen/window.h"
#include "editor/search/own_state.h"
#include "editor/search/search.h"
#include "editor/text/text.h"

namespace search {

static void put(uint8_t ch) { screen::screen_putc(ch); }

// Takes the last stored character back off the screen.  Once a line end has
// been erased the echo cannot be wiped in place any more, so erased
// characters are then shown behind a backslash instead.
static void erase_echo(uint8_t d) {
  if (d == 0) {
    put(input::cr);
    put(input::lf);
    --own_search.pattern_lines;
    own_search.echo_wrapped = true;
  } else if (own_search.echo_wrapped) {
    put('\\');
    screen::echo_char(d);
  } else {
    screen::rub_out_echo(d);
  }
}

// The bytes of the character of UTF-8 text that ends the entry (1 when it
// ends in a byte of its own).
static int last_char_length(const uint8_t* entry, int stored) {
  return stored - int(text::char_before(entry, 0, size_t(stored)));
}

int enter_pattern() {
  int16_t col = screen::screen_col();
  int16_t row = screen::screen_row();
  uint8_t entry[pattern_max + 1];
  int stored = 0;
  int ok = 1;

  own_search.pattern_lines = 1;
  own_search.echo_wrapped = false;
  screen::put_message_line("Find?", screen::tty_form::hidden);
  for (;;) {
    uint8_t ch;
    // A pattern that a paste filled is ended by a typed key only: the rest
    // of the paste is dropped, never taken for its end.
    int got;
    {
      const input::paste_use_guard full(stored == pattern_max ? input::paste_way::refused
                                                              : input::input_view.paste.use);
      got = input::next_arg_char(&ch);
    }
    if (!got) {
      ok = 0;
      break;
    }
    // ESC ends the entry; so does the character after the hundredth, which
    // is dropped.
    if (ch == input::esc || stored == pattern_max) break;
    if (ch == config::cfg_erase_char && !input::rpt_running()) {
      int length = stored > 0 ? last_char_length(entry, stored) : 0;
      if (length > 1 && !own_search.echo_wrapped) {
        // A character of UTF-8 text goes whole, as it was shown.
        int columns;
        text::long_char(entry + stored - length, size_t(length), columns);
        screen::rub_out_columns(columns);
        stored -= length;
      } else if (stored > 0) {
        erase_echo(entry[--stored]);
      }
    } else if (ch == input::cr) {
      entry[stored++] = 0;
      if (!input::rpt_running()) put(input::cr);
      put(input::lf);
      ++own_search.pattern_lines;
    } else if (ch == input::lf) {
      entry[stored++] = ch;
      put(ch);
    } else {
      entry[stored++] = ch;
      int length = last_char_length(entry, stored);
      if (length > 1) {
        int columns;
        text::long_char(entry + stored - length, size_t(length), columns);
        screen::echo_joined(entry + stored - length, length, columns);
      } else {
        screen::echo_char(ch);
      }
    }
  }
  if (ok) put('$');
  screen::goto_xy(col, row);
  screen::restore_bottom_line();
  if (!ok) return 0;
  if (stored > 0) {
    std::memcpy(own_search.find_pattern, entry, size_t(stored));
    own_search.find_pattern[stored] = 0;
    own_search.pattern_len = int16_t(stored);
  }
  return 1;
}

}  // namespace search
