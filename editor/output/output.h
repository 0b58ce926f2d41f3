// The terminal output layer: every byte the editor shows goes through here.
//
// Three levels: the configured control strings (an empty string means the
// terminal lacks the capability), the output primitives and the message line
// below, and the PC screen driver (pc_driver.h) that receives every byte.
// The cursor position last given to goto_xy is kept in the configuration
// record as config::screen_col / config::screen_row; nothing else updates it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "config/record/record.h"
#include "editor/output/state.h"
// The text utilities go with this layer; every user of it has them.
#include "editor/output/text.h"

namespace screen {

// ---- Output state -----------------------------------------------------------

// The layer's state (output_state.h) is read through screen::output and
// changed through these.
void set_screen_updates(bool on);
void set_tty_mode(int16_t mode);
void set_print_echo(bool on);
void set_insert_mode(bool on);
void set_message_shown(bool shown);
void set_message_in_view(bool in_view);
// A command file starts or ends supplying the keys.
void set_cmdfile_active(bool active);
// The buffer the keyboard reads a typed tty line into (tty_line), and the
// index of its next character.
uint8_t* tty_line_to_fill();
void set_tty_line_pos(int16_t pos);
// The typed tty line emptied and used up.
void forget_tty_line();

// Throws the rest of the typed tty line away (every message does this).
void discard_tty_line();

// Puts the output layer's state (the PC driver's too) back to its start-up
// value; the emulated screen is not touched.
void reset_output_state();
// reset_output_state and reset_window_state (window.h).
void reset_screen_state();

// The cursor position last given to goto_xy.
inline int16_t screen_col() { return config::screen_col; }
inline int16_t screen_row() { return config::screen_row; }

// ---- Output primitives ----------------------------------------------------

// Nothing in tty mode; otherwise the byte to the PC driver, and to the
// printer too while print_echo is 1.
void raw_putc(uint8_t ch);
// raw_putc only while screen_updates is 1 and no command file runs (a message
// being shown is let through even then).
void screen_putc(uint8_t ch);
// Every byte of a NUL-terminated control string through screen_putc, never
// more than max_len bytes; an empty string sends nothing.
void send_ctl(const uint8_t* str, size_t max_len);
void send_ctl(const char* str);
// A control string field of the configuration record: sent up to its NUL and
// never past the end of the field, whatever a patched record holds.
template <size_t N>
inline void send_ctl(const uint8_t (&field)[N]) { send_ctl(field, N); }
template <size_t N>
inline void send_ctl(const char (&field)[N]) {
  send_ctl(reinterpret_cast<const uint8_t*>(field), N);
}
// n bytes through raw_putc, whatever screen_updates or a command file say.
void write_chars(const uint8_t* buf, int n);
// write_chars of a NUL-terminated string.
void write_string(const char* s);
// A text field of the configuration record or a name buffer: written up to
// its NUL and never past its end, whatever a patched record holds.
template <size_t N>
inline void write_field(const char (&field)[N]) {
  write_chars(reinterpret_cast<const uint8_t*>(field), int(strnlen(field, N)));
}
// write_string, then CR LF through raw_putc.
void write_line(const char* s);
// The line written next (up to and including the next write_line) explains a
// failure or names the file written: in a run that draws nothing it also
// goes to standard error (platform::report_line).
void report_next_line();
// The signed decimal form of n through write_string.
void write_number(int16_t n);
// The decimal digits of n, "-" first when negative, NUL-terminated, into buf
// (at least 7 bytes).
void int_to_decimal(int16_t n, char* buf);

// Cursor addressing with the configured offsets, order and strings; records
// config::screen_col/screen_row.  The column is clamped to the screen width.
void goto_xy(int16_t col, int16_t row);
// Erase from the cursor to the end of the line (nothing without the string).
void erase_eol();
// Erase to the end of the screen; line by line when the terminal lacks it;
// the cursor stays where it was.
void erase_eos();
// Cursor home and erase the whole screen.
void clear_screen();
// clear_screen whatever screen_updates or a command file say: the screen
// the end of an edit starts from, however the ^X came.
void clear_whole_screen();
// Opens a blank line at the cursor row; in a virtual window the text line
// pushed below the window is wiped.  The cursor stays.
void insert_line();
// Reverse-scrolls the window by n lines, leaving n blank rows at the top
// (does nothing when the terminal has no reverse scroll).
void scroll_down(int16_t n);
// Forward-scrolls the window by n lines; the cursor is left on the first of
// the n blank rows opened at the bottom of the window.
void scroll_up(int16_t n);
// Init string and a clear screen, once at start-up.
void term_init();
// Reset string, then the closing hook, before every return to DOS.
void term_reset();
// insert_mode = 0 and the insert-mode-off string (normal cursor).
void enter_command_mode();
// insert_mode = 1, the insert-mode-on string and the insert-mode indicator
// on the message line (unless the current line stands on the message row).
void enter_insert_mode();

// ---- The message line ------------------------------------------------------

// How a message line shows in tty mode: as ">text<" on a teletype line of
// its own, or not at all.
enum class tty_form { marked, hidden };
// Writes text on the message row with the command echo; in tty mode as
// `form` says.
void put_message_line(const char* text, tty_form form);
// A message that is shown even while screen updates are off or a command file
// runs; the cursor and screen_updates are restored afterwards and
// any rest of a typed tty line is thrown away.
void show_message(const char* text);
// show_message between the error highlight strings.
void show_error(const char* text);
// show_error on the screen only: while nothing is drawn it does not go to
// standard error as an error does (a step of a longer job that says its
// outcome there itself).
void show_error_unreported(const char* text);

}  // namespace screen
