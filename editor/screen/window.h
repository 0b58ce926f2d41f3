// The window and its redisplay: which buffer lines stand on which rows, how a
// line is drawn, and how the screen follows the cursor with the least output
// (cursor move, scroll and draw of the new lines, or a full redraw).  Also
// the bottom row after a message, print screen and tty mode.
//
// The window's working values live in the configuration record (the rest of
// the editor reads them through cur_line_row() and the like, and sets them
// through set_cur_line_row and the like): config::cur_line_row
// (the row of the current line; row r shows line cur_line - cur_line_row + r),
// config::home_line (the preferred row of the current line in a fresh window)
// and config::left_column (first text column shown, 1 + a multiple of 16).
#pragma once

#include <cstdint>

#include "config/record/record.h"
#include "editor/screen/state.h"

namespace screen {

// The window's state (state.h) is read through screen::window and changed
// through these.
void set_scroll_window(int16_t n);
void set_draw_col(int16_t col);
void set_window_shown(bool shown);
// The window's working values kept in the configuration record: the row of
// the current line, the home line in force and the first text column shown.
inline int16_t cur_line_row() { return config::cur_line_row; }
inline int16_t home_line() { return config::home_line; }
inline int16_t left_column() { return config::left_column; }
void set_cur_line_row(int16_t row);
void set_home_line(int16_t line);
void set_left_column(int16_t column);

// Draws the text from store offset pos to the end of its line at the cursor,
// starting at column draw_col.
void draw_text_from(uint16_t pos);
// After a change inside the current line: draws from pos on, starting at the
// cursor column.
void redraw_line_rest(uint16_t pos);
// n characters through write_chars while screen_updates is 1 and no command
// file runs.
void put_run(const uint8_t* buf, int n);
// Draws lines first .. first + count - 1 (not beyond the last line) from the
// cursor row down, erasing each row after its text.
void draw_lines(int16_t first, int16_t count);
// Chooses the lines of a fresh window and sets cur_line_row.
void place_window(int16_t& first, int16_t& count);
// Redraws the whole window and puts the cursor on the current line.
void redraw_window();
// goto_xy(cursor_column(), cur_line_row).
void place_cursor();
// Brings the screen up to date after the current line moved by n lines
// (negative: up), by moving the cursor, scrolling or redrawing.
void follow_vertical_move(int16_t n);
// Gives the message row back to the text after a message or the insert-mode
// indicator.
void restore_bottom_line();
// The verify command: tty_show(n) in tty mode, else a redraw and the cursor.
void verify_screen(int16_t n);
// Draws the window again with every byte copied to the printer.
void print_screen();
// Puts the window's state back to its start-up value (the screen size's
// too); the record's window fields belong to the record.
void reset_window_state();

// Tty mode: shows the current line with the cursor mark and the lines after
// it (n > 0), or the -n lines above it (n < 0), as teletype lines.
void tty_show(int16_t n);
// One buffer line as teletype lines of at most 78 columns, with the cursor
// mark "/\" when the cursor is on it.
void tty_show_line(int16_t line);
// One character in teletype form; returns the columns it took (1 or 2).
int tty_putc(uint8_t c);

}  // namespace screen
