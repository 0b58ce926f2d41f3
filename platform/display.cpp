// Showing the emulated PC screen on the user's terminal through ncurses.
// Cells are drawn as code page 437 glyphs with the PC attributes mapped to
// the terminal's; only what changed since the last refresh is handed on.
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/viewport.h"
#include "editor/text/text.h"

// After the platform headers: term.h defines names like `columns` as macros.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace platform {

namespace {

SCREEN* terminal_screen = nullptr;
int active = 0;
int suspended = 0;
int plain_at_end = 0; // no screen could be drawn: the last one is printed at the end
int teletype = 0;     // no screen can be drawn on this terminal: tty-mode lines instead
int unicode = 0;      // the terminal takes UTF-8: glyphs as Unicode
int colour_pairs = 0; // the 64 PC colour pairs fit the terminal's
int pair_ready[65];

uint8_t shown_char[max_screen_rows][max_screen_columns];
uint8_t shown_attr[max_screen_rows][max_screen_columns];
char32_t shown_glyph[max_screen_rows][max_screen_columns];
int shown_valid = 0;
uint32_t shown_generation = 0;
int shown_cursor_mode = -1;

// The size the screen is pinned to (NEB_SCREEN), or 0: it follows the
// terminal's size whenever that is at least 40x12.
int pinned_rows = 0;
int pinned_columns = 0;
void (*size_handler)() = nullptr;

// The terminal is smaller than the screen needs: only the notice is shown,
// and keys are refused (but those that end the edit and the answers to its
// questions), until it is large enough.
int too_small = 0;
int notice_shown = 0;
int notice_reply = 0;  // the notice shows the question being answered
uint32_t notice_generation = 0;

// On a terminal narrower than the screen: the first screen column shown on
// the text rows (it follows the cursor), and page mode, in which every row
// is folded instead.
int view_left = 0;
int page_mode = 0;

// The terminal's bracketed-paste mode, on while the editor has the terminal,
// so that a paste arrives marked and is never taken for typed commands.
constexpr char paste_mode_on[] = "\x1b[?2004h";
constexpr char paste_mode_off[] = "\x1b[?2004l";

void set_paste_mode(const char* bytes) {
  std::fflush(stdout);
  ssize_t ignored = write(STDOUT_FILENO, bytes, std::strlen(bytes));
  (void)ignored;
}

// What leaves ncurses' screen (normal video, visible cursor, out of the
// alternate screen), ready to be written from a signal handler.
char leave_bytes[256];
size_t leave_length = 0;

void note_leave_bytes() {
  leave_length = 0;
  const char* names[] = {"sgr0", "cnorm", "rmcup"};
  for (const char* name : names) {
    char* bytes = tigetstr(const_cast<char*>(name));
    if (bytes == nullptr || bytes == reinterpret_cast<char*>(-1)) continue;
    size_t length = std::strlen(bytes);
    if (leave_length + length + 16 > sizeof leave_bytes) continue;
    std::memcpy(leave_bytes + leave_length, bytes, length);
    leave_length += length;
  }
  std::memcpy(leave_bytes + leave_length, paste_mode_off, sizeof paste_mode_off - 1);
  leave_length += sizeof paste_mode_off - 1;
  std::memcpy(leave_bytes + leave_length, "\r\n", 2);
  leave_length += 2;
}

volatile sig_atomic_t resized = 0;

void on_resize(int) { resized = 1; }

// The PC's colour numbers (blue 1, green 2, cyan 3, red 4, magenta 5, brown 6,
// white 7) in curses' order.
constexpr short pc_to_curses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// 07h is the terminal's normal text and 70h its reverse video, whatever its
// colours; other combinations get colours where the terminal has them.
void attribute_for(uint8_t attr, attr_t& attrs, short& pair) {
  attrs = A_NORMAL;
  pair = 0;
  int fg = attr & 0x07, bg = (attr >> 4) & 0x07;
  if (attr & 0x08) attrs |= A_BOLD;
  if (attr & 0x80) attrs |= A_BLINK;
  if (fg == 7 && bg == 0) return;
  if (fg == 0 && bg == 7) {
    attrs |= A_REVERSE;
    return;
  }
  if (!colour_pairs) {
    if (bg != 0) attrs |= A_REVERSE;
    return;
  }
  pair = static_cast<short>(1 + bg * 8 + fg);
  if (!pair_ready[pair]) {
    init_pair(pair, fg == 7 ? -1 : pc_to_curses[fg], bg == 0 ? -1 : pc_to_curses[bg]);
    pair_ready[pair] = 1;
  }
}

void draw_cell(int row, int col, uint8_t ch, uint8_t attr) {
  attr_t attrs;
  short pair;
  attribute_for(attr, attrs, pair);
  if (unicode) {
    wchar_t glyph[2] = {static_cast<wchar_t>(cp437_unicode[ch]), 0};
    cchar_t cell;
    setcchar(&cell, glyph, attrs, pair, nullptr);
    mvadd_wch(row, col, &cell);
  } else {
    chtype shown = (ch >= 32 && ch < 127) ? ch : (ch == 0 ? ' ' : '?');
    mvaddch(row, col, shown | attrs | COLOR_PAIR(pair));
  }
}

// A pinned screen wants its whole size on the terminal; otherwise the
// screen follows the terminal down to the smallest size.  Columns beyond the
// largest text mode are left blank.
int needed_rows() { return pinned_rows ? pinned_rows : smallest_terminal_rows; }
int needed_columns() { return pinned_columns ? pinned_columns : smallest_terminal_columns; }

int folds(int width) { return rows_folded(width, COLS); }

// A cell that holds a character of UTF-8 text: the character, a combining
// mark on a blank of its own; a wide one that would run past the terminal's
// edge is a blank.
void draw_glyph_cell(int row, int col, char32_t ch, uint8_t attr, int cols) {
  attr_t attrs;
  short pair;
  attribute_for(attr, attrs, pair);
  wchar_t glyph[3] = {static_cast<wchar_t>(ch), 0, 0};
  if (text::is_combining(ch)) {
    glyph[0] = L' ';
    glyph[1] = static_cast<wchar_t>(ch);
  } else if (col + 1 >= cols && text::columns_of(ch) == 2) {
    glyph[0] = L' ';
  }
  cchar_t cell;
  setcchar(&cell, glyph, attrs, pair, nullptr);
  mvadd_wch(row, col, &cell);
}

// A row that holds characters of UTF-8 text is drawn whole when any of its
// cells changed: a wide character's two cells go to the terminal as one.
void draw_row(int row, int cols) {
  for (int c = 0; c < cols; ++c) {
    char32_t glyph = shown_glyph[row][c];
    if (glyph == right_half) continue;
    if (glyph == 0 || !unicode)
      draw_cell(row, c, glyph == 0 ? shown_char[row][c] : uint8_t('?'), shown_attr[row][c]);
    else
      draw_glyph_cell(row, c, glyph, shown_attr[row][c], cols);
  }
}

void check_size() {
  too_small = LINES < needed_rows() || COLS < needed_columns();
}

// A text mode for the terminal's size; the editor then lays its window out
// again.
void take_terminal_size() {
  int rows, cols;
  if (pinned_rows || !screen_size_for_terminal(LINES, COLS, rows, cols)) return;
  if (rows == screen_rows && cols == screen_columns) return;
  set_screen_size(rows, cols);
  if (size_handler != nullptr) size_handler();
}

void follow_resize() {
  resized = 0;
  winsize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  check_size();
  if (!too_small) take_terminal_size();
  clearok(curscr, TRUE);
  shown_valid = 0;
  notice_shown = 0;
}

// What the screen needs and what the terminal has, in short lines so that
// they fit however small it is.  While a question waits for its answer, the
// last row shows the screen's cursor row up to the cursor: the question.
void draw_size_notice(int reply) {
  erase();
  std::string notice[] = {
      "NEB needs a terminal of at least " + std::to_string(needed_columns()) + "x" +
          std::to_string(needed_rows()) + " (columns x rows).",
      "This one is " + std::to_string(COLS) + "x" + std::to_string(LINES) + ".",
      "Make it larger to go on;",
      "meanwhile only exit, abort",
      "and answers are taken.",
  };
  int row = 0;
  for (const std::string& line : notice)
    if (row < LINES) mvaddnstr(row++, 0, line.c_str(), COLS);
  move(row < LINES ? row : LINES - 1, 0);
  if (reply && LINES > 0 && COLS > 0) {
    uint8_t crow, ccol;
    screen_cursor(crow, ccol);
    int end = ccol < screen_columns ? ccol : screen_columns;
    int from = end - COLS + 1 > 0 ? end - COLS + 1 : 0;
    move(LINES - 1, 0);
    clrtoeol();
    for (int c = from; c < end; ++c)
      draw_cell(LINES - 1, c - from, screen_char(crow, c), screen_attr(crow, c));
    move(LINES - 1, end - from);
  }
  refresh();
}

// Screen cell (srow, scol) at terminal cell (trow, tcol) of a view that is
// `cols` wide: a character of UTF-8 text as the character, a wide one's
// right half as nothing (or a blank where the view cuts the character).
void draw_view_cell(int trow, int tcol, int srow, int scol, int cols) {
  char32_t glyph = screen_glyph(srow, scol);
  if (glyph == 0 || !unicode)
    draw_cell(trow, tcol, glyph == 0 ? screen_char(srow, scol) : uint8_t('?'), screen_attr(srow, scol));
  else if (glyph != right_half)
    draw_glyph_cell(trow, tcol, glyph, screen_attr(srow, scol), cols);
  else if (tcol == 0)
    draw_cell(trow, tcol, ' ', screen_attr(srow, scol));
}

// Screen row `row` folded onto `count` terminal rows from `at`.
void draw_folded_row(int row, int at, int count) {
  for (int k = 0; k < count && at + k < LINES; ++k)
    for (int c = 0; c < COLS && k * COLS + c < screen_columns; ++c)
      draw_view_cell(at + k, c, row, k * COLS + c, COLS);
}

// A terminal narrower than the screen.  The message line (the last row) is
// folded onto the last terminal rows, so a message or a question is read
// whole.  The text rows show the columns from view_left, which follows the
// cursor: it moves only when the cursor leaves the part in view, and then so
// that the cursor stands in the middle.  In page mode every row is folded,
// and the rows shown are those from the top, or up to the cursor's row when
// it is further down.  The terminal cursor ends at the screen cursor's cell.
void draw_narrow() {
  int fold = folds(screen_columns);
  int message = screen_rows - 1;
  int text_rows = LINES - fold;
  uint8_t crow, ccol;
  screen_cursor(crow, ccol);
  int col = ccol < screen_columns ? ccol : screen_columns - 1;
  int trow = 0, tcol = 0;
  erase();
  if (page_mode) {
    int shown = text_rows / fold;
    int top = crow < message && crow >= shown ? crow - shown + 1 : 0;
    for (int i = 0; i < shown && top + i < message; ++i) draw_folded_row(top + i, i * fold, fold);
    if (crow < message && crow >= top) {
      trow = (crow - top) * fold + col / COLS;
      tcol = col % COLS;
    }
  } else {
    // On the message line the cursor leaves the text rows' view as it was.
    const int taken = crow < message && screen_cell_at(crow, col).kind == 2 ? 2 : 1;
    view_left = follow_cursor_column(view_left, crow < message ? col : view_left, COLS,
                                     screen_columns, taken);
    for (int r = 0; r < text_rows && r < message; ++r)
      for (int c = 0; c < COLS; ++c)
        draw_view_cell(r, c, r, view_left + c, COLS);
    if (crow < message) {
      trow = crow < text_rows ? crow : text_rows - 1;
      tcol = col - view_left;
    }
  }
  draw_folded_row(message, text_rows, fold);
  if (crow >= message) {
    trow = text_rows + col / COLS;
    tcol = col % COLS;
  }
  if (trow >= LINES) trow = LINES - 1;
  move(trow, tcol);
}

// The PC's cursor is scan lines start..end of the cell: the short one is the
// normal cursor, a taller one (the insert cursor) the very visible one, and a
// start line with bit 5 set hides it.
int cursor_mode() {
  uint8_t start, end;
  screen_cursor_shape(start, end);
  if ((start & 0x20) || start > end) return 0;
  return end - start >= 3 ? 2 : 1;
}

void append_utf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// The last screen as plain lines, for the user's terminal after ncurses has
// gone: every row up to the last one written or the cursor's, so that the
// shell's prompt comes below.
void print_last_screen() {
  int last = -1;
  for (int r = 0; r < screen_rows; ++r)
    if (screen_row_text(r).find_first_not_of(' ') != std::string::npos) last = r;
  uint8_t crow, ccol;
  screen_cursor(crow, ccol);
  int count = last + 1;
  int cursor_rows = crow + (ccol > 0 ? 1 : 0);
  if (cursor_rows > count) count = cursor_rows;
  if (count > screen_rows) count = screen_rows;
  std::string out;
  for (int r = 0; r < count; ++r) {
    std::string shown;
    for (int c = 0; c < screen_columns; ++c) {
      unsigned char ch = screen_char(r, c);
      char32_t glyph = screen_glyph(r, c);
      if (glyph == right_half) continue;
      if (!unicode)
        shown += glyph != 0 ? '?' : (ch >= 32 && ch < 127) ? static_cast<char>(ch) : (ch == 0 ? ' ' : '?');
      else
        append_utf8(shown, glyph != 0 ? glyph : cp437_unicode[ch]);
    }
    size_t end = shown.find_last_not_of(' ');
    out += end == std::string::npos ? std::string() : shown.substr(0, end + 1);
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

// NEB_SCREEN=COLSxROWS, e.g. 80x25 or 132x43.
int read_pinned_size(int& rows, int& cols) {
  const char* text = std::getenv("NEB_SCREEN");
  if (text == nullptr) return 0;
  char* end = nullptr;
  long c = std::strtol(text, &end, 10);
  if (end == text || (*end != 'x' && *end != 'X')) return 0;
  const char* second = end + 1;
  long r = std::strtol(second, &end, 10);
  if (end == second || *end != '\0') return 0;
  if (c < classic_columns) c = classic_columns;
  if (c > max_screen_columns) c = max_screen_columns;
  if (r < min_screen_rows) r = min_screen_rows;
  if (r > max_screen_rows) r = max_screen_rows;
  rows = int(r);
  cols = int(c);
  return 1;
}

}  // namespace

int display_active() { return active; }

int display_too_small() { return active && !suspended && too_small; }

void display_choose_size() {
  int rows = 0, cols = 0;
  if (read_pinned_size(rows, cols)) {
    pinned_rows = rows;
    pinned_columns = cols;
    set_screen_size(rows, cols);
  } else if (active) {
    take_terminal_size();
  }
  if (active) check_size();
}


void set_screen_size_handler(void (*handler)()) { size_handler = handler; }

int display_page_rows() {
  if (!active || suspended || too_small || COLS >= screen_columns) return screen_rows - 1;
  int fold = folds(screen_columns);
  int rows = (LINES - fold) / fold;
  return rows < 1 ? 1 : rows;
}

void display_page_mode(int on) { page_mode = on; }

void display_repaint() {
  if (!active || suspended) return;
  clearok(curscr, TRUE);
  shown_valid = 0;
  notice_shown = 0;
}

int terminal_is_teletype() { return teletype; }

void teletype_putc(uint8_t ch) {
  if (ch == '\r' || ch == '\n' || ch == '\b') {
    std::putc(ch, stdout);
    return;
  }
  if (ch < 32) return;
  if (ch < 127 || !unicode) {
    std::putc(ch < 127 ? ch : '?', stdout);
    return;
  }
  std::string bytes;
  append_utf8(bytes, cp437_unicode[ch]);
  std::fputs(bytes.c_str(), stdout);
}

void teletype_put_utf8(const uint8_t* bytes, int length) {
  if (!unicode) {
    std::putc('?', stdout);
    return;
  }
  std::fwrite(bytes, 1, size_t(length), stdout);
}

// A terminal that cannot place its cursor cannot show the screen.  Typed at,
// it gets the edit as teletype lines (tty mode, which needs no cursor
// addressing); fed by a pipe, the run goes on unseen and the last screen is
// printed at the end.
int cannot_draw(const char* name) {
  if (isatty(STDIN_FILENO)) {
    teletype = 1;
    if (name == nullptr || *name == '\0')
      std::fprintf(stderr, "neb: TERM is not set, so no screen can be drawn: tty mode\n");
    else
      std::fprintf(stderr, "neb: the terminal \"%s\" cannot show the screen: tty mode\n",
                   shown_safely(name).c_str());
    return 0;
  }
  std::fprintf(stderr, "neb: the terminal \"%s\" cannot show the screen; nothing is drawn\r\n",
               shown_safely(name).c_str());
  plain_at_end = 1;
  return 0;
}

int display_start() {
  if (active) return 1;
  // The locale in force when the program chose one already (the editor's
  // text reading may have taken a UTF-8 one), else the environment's.
  const char* in_force = std::setlocale(LC_CTYPE, nullptr);
  if (in_force == nullptr || std::strcmp(in_force, "C") == 0) std::setlocale(LC_CTYPE, "");
  unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0') return cannot_draw(name);
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return cannot_draw(name);
  char* addressing = tigetstr(const_cast<char*>("cup"));
  if (addressing == nullptr || addressing == reinterpret_cast<char*>(-1))
    return cannot_draw(name);
  terminal_screen = newterm(nullptr, stdout, stdin);
  if (terminal_screen == nullptr) return cannot_draw(name);
  set_term(terminal_screen);
  note_leave_bytes();
  raw();
  noecho();
  nonl();
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // The keyboard is read here, not by ncurses: a pending key must not cut
  // a refresh short.
  typeahead(-1);
  std::memset(pair_ready, 0, sizeof pair_ready);
  colour_pairs = 0;
  if (has_colors() && start_color() == OK && use_default_colors() == OK && COLOR_PAIRS >= 65)
    colour_pairs = 1;
  struct sigaction action = {};
  action.sa_handler = on_resize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
  active = 1;
  suspended = 0;
  shown_valid = 0;
  shown_cursor_mode = -1;
  check_size();
  set_paste_mode(paste_mode_on);
  return 1;
}

void display_adopt_tty_mode() {
  if (active && !suspended) def_prog_mode();
}

void display_refresh() {
  if (!active || suspended) return;
  if (take_continued()) {
    // Whatever the terminal was made to show while the process was stopped
    // (a stop by SIGTSTP left the screen modes and the paste mode), it gets
    // them and the whole screen again: the refresh after endwin takes the
    // terminal anew.
    endwin();
    set_paste_mode(paste_mode_on);
    clearok(curscr, TRUE);
    shown_valid = 0;
    shown_cursor_mode = -1;
    resized = 1;  // the terminal may have changed its size meanwhile
  }
  if (resized) follow_resize();
  if (too_small) {
    int reply = keyboard_reply_wanted();
    if (notice_shown && notice_reply == reply &&
        (!reply || notice_generation == screen_generation()))
      return;
    notice_shown = 1;
    notice_reply = reply;
    notice_generation = screen_generation();
    shown_valid = 0;
    shown_cursor_mode = -1;
    curs_set(1);
    draw_size_notice(reply);
    return;
  }
  notice_shown = 0;
  if (shown_valid && shown_generation == screen_generation()) return;
  if (COLS < screen_columns) {
    // Drawn whole each time (ncurses sends only what differs); the cells
    // kept for the full view do not describe this one.
    shown_valid = 0;
    draw_narrow();
    int mode = cursor_mode();
    if (mode != shown_cursor_mode) {
      curs_set(mode);
      shown_cursor_mode = mode;
    }
    refresh();
    return;
  }
  int rows = LINES < screen_rows ? LINES : screen_rows;
  int cols = COLS < screen_columns ? COLS : screen_columns;
  for (int r = 0; r < rows; ++r) {
    int changed = 0, any_glyph = 0;
    for (int c = 0; c < cols; ++c) {
      uint8_t ch = screen_char(r, c), attr = screen_attr(r, c);
      char32_t glyph = screen_glyph(r, c);
      if (shown_valid && shown_char[r][c] == ch && shown_attr[r][c] == attr &&
          shown_glyph[r][c] == glyph) {
        any_glyph |= glyph != 0;
        continue;
      }
      changed = 1;
      any_glyph |= glyph != 0 || shown_glyph[r][c] != 0;
      shown_char[r][c] = ch;
      shown_attr[r][c] = attr;
      shown_glyph[r][c] = glyph;
      if (glyph == 0 && !any_glyph) draw_cell(r, c, ch, attr);
    }
    if (changed && any_glyph) draw_row(r, cols);
  }
  shown_valid = 1;
  int mode = cursor_mode();
  if (mode != shown_cursor_mode) {
    curs_set(mode);
    shown_cursor_mode = mode;
  }
  uint8_t crow, ccol;
  screen_cursor(crow, ccol);
  int row = crow < rows ? crow : rows - 1;
  int col = ccol;
  if (col >= cols) col = cols - 1;
  move(row < 0 ? 0 : row, col < 0 ? 0 : col);
  refresh();
  shown_generation = screen_generation();
}

// A new size is taken only where a key is awaited, where the editor can lay
// its window out again; until then the screen is shown as it is.
void show_screen_now() {
  if (!resized) display_refresh();
}

void display_key_arrived() {
  if (!active) return;
  if (suspended) display_resume();
}

// While a command runs the terminal is the command's: it finds the screen as
// the editor left it, as plain lines, and writes below them, so the command
// line typed at the prompt stays in sight above the command's output.
void display_suspend() {
  if (!active || suspended) return;
  erase();
  refresh();
  endwin();
  set_paste_mode(paste_mode_off);
  suspended = 1;
  print_last_screen();
}

void display_resume() {
  if (!active || !suspended) return;
  suspended = 0;
  reset_prog_mode();
  set_paste_mode(paste_mode_on);
  clearok(curscr, TRUE);
  shown_valid = 0;
  shown_cursor_mode = -1;
  display_refresh();
  keyboard_enter_raw();
}

void display_stop() {
  if (plain_at_end) {
    plain_at_end = 0;
    print_last_screen();
    return;
  }
  if (!active) return;
  if (!suspended) {
    // Leave the terminal blank; the last screen follows as plain text.
    erase();
    curs_set(1);
    refresh();
    endwin();
    set_paste_mode(paste_mode_off);
  }
  active = 0;
  suspended = 0;
  print_last_screen();
}

void display_leave_in_emergency() {
  if (!active || suspended || leave_length == 0) return;
  ssize_t ignored = write(STDOUT_FILENO, leave_bytes, leave_length);
  (void)ignored;
}

void display_paste_mode(int on) {
  if (active) set_paste_mode(on ? paste_mode_on : paste_mode_off);
}

void display_bell() {
  if (active && !suspended && !teletype) {
    beep();
  } else if (isatty(STDOUT_FILENO)) {
    std::fflush(stdout);  // in its place among the teletype lines
    static const char bel = 7;
    ssize_t ignored = write(STDOUT_FILENO, &bel, 1);
    (void)ignored;
  }
}

}  // namespace platform
