// The DOS and BIOS services that NEB's three programs use, provided on Linux.
//
// Everything above this layer is written as for the PC: it asks for the DOS
// version, reads keys without echo, writes characters with attributes into the
// 80x25 text screen through the BIOS, prints, opens, reads, writes, deletes and
// renames files, runs a command line and ends with an exit status.  This layer
// is the only place that knows about termios, ncurses, signals and POSIX files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// ---- Start-up and the end of the process -----------------------------------

// Whether a program shows the emulated PC screen (the editor) or writes
// lines only (the configuration builder).
enum class display { none, screen };

// Called once at the start of each program.  Detects whether standard input
// and output are terminals; on a terminal puts the keyboard into raw mode and,
// with display::screen, starts showing the emulated PC screen through
// ncurses.  Installs the SIGHUP/SIGTERM handling.
void start(display shown_display);

// DOS function 4Ch: shows the emulated screen one last time so that it stays
// readable in the user's terminal, restores the terminal and ends the process.
// A run of several edits ends with the highest status of them
// (note_run_status), never a lower one.
[[noreturn]] void exit_program(int status);

// The end of one edit of a run (its output finished, an abort, a failure of
// that edit alone): the handler the editor registers goes on with the run
// and must not return; without one, exit_program(status).
[[noreturn]] void end_edit(int status);
void set_edit_end_handler(void (*handler)(int status));

// The highest status of the edits the run has ended so far.
void note_run_status(int status);

// The editor registers what an early end must do before the process goes
// (SIGHUP, SIGTERM, the end of batch input).  The handler must not return;
// it ends with exit_program.
void set_early_end_handler(void (*handler)(const char* why));

// While the early-end handler runs: the signal that ended the run, or 0 when
// the keys ran out.
int ended_by_signal();

// While held, SIGHUP and SIGTERM wait: used around the renames that replace
// the starting file, so that no signal can end the process half-way.
void hold_signals();
void release_signals();

// DOS function 30h.  Tests can make it report an old version.
void dos_version(uint8_t& major, uint8_t& minor);
void set_dos_version(uint8_t major, uint8_t minor);

// Free data memory measured at start-up: 65535 unless a test asks for less.
uint16_t free_data_memory();
void set_free_data_memory(uint16_t bytes);

// Puts every global of this layer back to its start-up value (screen, pushed
// keys, faults, held files, version, memory, early-end handler), so that
// unit tests can run one after another in one process.
void reset_platform_state();

// ---- Keyboard: DOS function 07h ---------------------------------------------

// One key without echo.  On a terminal the emulated screen is refreshed first;
// extended keys arrive as 0 followed by the PC scan code; a lone ESC after a
// short wait (ESCDELAY, 50 ms by default); Backspace as 8; any other
// complete control sequence as the PC's extended key for it, or not at all.
// From a pipe or a file the bytes come exactly as they are (NEB_DECODE_KEYS=1
// decodes them as a terminal's, for tests); at their end the early-end
// handler runs.
uint8_t read_key();

// A bracketed paste from the terminal comes through read_key as its text:
// each line end (CR LF, LF or CR) as 13, tabs and bytes from 32 on as they
// are, ESC and the other control bytes dropped.  read_key_or_paste_end also
// gives the end of a paste, as paste_end; key_pasted says whether the key
// given last was pasted text.  Paste markers are recognised whether or not
// the terminal's paste mode is on.
constexpr int paste_end = 256;
int read_key_or_paste_end();
int key_pasted();

// The key that answers a question or goes into a reply line: on a terminal
// too small for the screen it is taken all the same (the notice shows the
// question), so that a question asked there can be answered.
uint8_t read_reply_key();
// read_key_or_paste_end for a reply: the rest of a paste dropped at a
// question, taken on a terminal too small for the screen as well.
int read_reply_key_or_paste_end();
// The command keys taken on a terminal too small for the screen (every other
// key is refused with the bell): those that end the edit, so that no
// terminal is a trap.  Up to four bytes; 0 ends the list.
void set_keys_when_too_small(const uint8_t* keys, int count);

// Between the commands of a running repeat loop: SIGHUP and SIGTERM are
// acted on (the early end), and about every 50 ms the terminal is looked at
// without waiting.  1 when ^C was typed; it and the keys typed before it
// are taken away.
int interrupt_typed();

// 1 when keys come from a terminal (raw mode), 0 in batch mode.
int keyboard_is_terminal();

// Tests: keys to deliver before any real input (in order), and removal of them.
void push_keys(const std::string& keys);
void clear_pushed_keys();

// Where the keys come from: a terminal decodes key sequences; a pipe or a file
// ("batch") gives its bytes as they are.  start() chooses standard input;
// tests may set another.  Before either, there is no keyboard: once pushed
// keys run out, read_key runs the early end.
void set_keyboard_fd(int fd, int is_terminal);

// ---- Console output: DOS function 02h ---------------------------------------

// Plain bytes to standard output, for the companion programs and the lines
// written before the screen exists.  On a raw terminal a line feed also
// returns to column 1.
void console_putc(uint8_t ch);
void console_write(const char* text);

// 1 when standard output is a terminal.  When it is not, nothing is drawn,
// and what the programs write on the emulated screen is seen nowhere.
int output_is_terminal();

// The bell (DOS function 02h with byte 7 from the screen driver).
void bell();

// A line that explains a failure or names a file written.  When the program
// draws nothing (its output is no terminal, as in a batch edit) the line
// would be lost with the screen, so it goes to standard error as
// "neb: TEXT"; otherwise nothing is written.
void report_line(const char* text);

// Text for the terminal or standard error with every control byte shown
// as a visible escape: 0x00-0x1F as ^@ to ^_, 0x7F as ^?, and each C1
// control (a byte 0x80-0x9F, or in a UTF-8 locale the character U+0080 to
// U+009F and any byte that is part of no UTF-8 character) as \xHH; so a
// file name can never send commands to the terminal.  Other UTF-8 text in
// a UTF-8 locale stays as it is.
std::string shown_safely(const char* text);

// ---- Printer: DOS function 05h ----------------------------------------------

// Appends to the file named by NEB_PRINTER, or pipes into the command after a
// leading "|", or appends to neb.prn in the current directory.
void printer_putc(uint8_t ch);
// 1 once when bytes sent to the printer since the last call were lost: no
// printer could be opened, or a write failed (a full disk, a printer
// command that ended).  The bytes are handed on first.
int printer_take_failure();

// ---- BIOS video services (interrupt 10h) and equipment word (11h) -----------
// They act on an emulated 80x25 colour text screen with the BIOS's semantics.

struct video_mode_info {
  uint8_t mode;     // 3: colour text
  uint8_t columns;  // 80, or the larger text mode's columns
  uint8_t page;     // 0
};

video_mode_info bios_read_video_mode();                                     // 0Fh
// The rows of the text mode, as the BIOS data area holds them (25, or more in
// a larger text mode).
uint8_t bios_screen_rows();
void bios_read_cursor(uint8_t page, uint8_t& row, uint8_t& col);            // 03h
void bios_set_cursor(uint8_t page, uint8_t row, uint8_t col);               // 02h
void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line);           // 01h
// 06h and 07h: lines = 0 blanks the whole window.  Rows and columns 0-based.
void bios_scroll_up(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left,
                    uint8_t bottom, uint8_t right);
void bios_scroll_down(uint8_t lines, uint8_t attr, uint8_t top, uint8_t left,
                      uint8_t bottom, uint8_t right);
void bios_write_char_attr(uint8_t page, uint8_t ch, uint8_t attr, uint16_t count);  // 09h
uint16_t bios_equipment_word();
// Not the BIOS's: one character of UTF-8 text (its `length` bytes, a valid
// sequence) written into the cell at the cursor, and for a wide one
// (`columns` 2) the cell after it taken as its right half; the cursor stays.
void screen_write_utf8(const uint8_t* bytes, int length, uint8_t attr, int columns);

// ---- The emulated screen, read directly by tests ----------------------------

// The PC's own screen, and the largest text mode this screen takes on: as
// many rows as a terminal is likely to have, and columns up to the width of
// the editor's line image.
constexpr int classic_rows = 25;
constexpr int classic_columns = 80;
constexpr int max_screen_rows = 200;
constexpr int max_screen_columns = 240;
// The smallest terminal the editor is used on: below 80 columns the screen
// stays 80 columns wide and the terminal shows the part around the cursor
// (see display_page_rows); its rows give the screen's rows.  The screen
// itself has at least min_screen_rows rows.
constexpr int smallest_terminal_rows = 12;
constexpr int smallest_terminal_columns = 40;
constexpr int min_screen_rows = 10;

// The size in force: 80x25 unless the terminal (or NEB_SCREEN) gives a larger
// one.  Read them; set_screen_size changes them.
extern int screen_rows;
extern int screen_columns;
// The screen takes another size (min_screen_rows x 80 .. max): the cells that stay
// inside it keep their contents, the last row's contents go to the new last
// row (it is the message line), new cells are blank, the cursor is kept
// inside.
void set_screen_size(int rows, int columns);

// The editor follows a change of the screen's size (a resized terminal) with
// this, called where it waits for a key, after the screen took the new size.
void set_screen_size_handler(void (*handler)());

// How many rows from the top of the screen a full page of text (help) may
// fill and still be seen whole above the message line: the screen's rows
// less one, or, on a terminal narrower than the screen, the rows that fit
// when each row is folded onto as many terminal rows as its width takes.
int display_page_rows();
// Page mode (1) folds every row that way, for the pages of text that need
// all of their columns in view; 0 goes back to the window's view, where
// only the message line is folded and the text rows show the columns around
// the cursor.
void display_page_mode(int on);
// The next refresh rewrites the whole terminal from the screen, so that
// nothing another program wrote over it stays.
void display_repaint();

// 1 when standard output is a terminal that has no usable description (TERM
// unset, "dumb", no terminfo entry, no cursor addressing): nothing can be
// drawn, and the editor shows its text as teletype lines instead.
int terminal_is_teletype();
// One byte of those teletype lines, to the terminal at once (printable bytes,
// CR, LF and backspace; the rest is left out).
void teletype_putc(uint8_t ch);
// One character of UTF-8 text (a valid sequence) on those lines: its bytes
// where the terminal takes UTF-8, else "?".
void teletype_put_utf8(const uint8_t* bytes, int length);

uint8_t screen_char(int row, int col);  // 0-based
uint8_t screen_attr(int row, int col);
// The character bytes of a row (screen_columns): each cell's byte, or the
// bytes of the UTF-8 character it holds (nothing for a wide one's right half;
// a blank for a half whose other half was written over).
std::string screen_row_text(int row);
// What a cell shows: 0 for the PC glyph of its byte (screen_char), else the
// character of UTF-8 text it holds, or right_half for the second column of
// a wide one (a half without its other half shows a blank).
constexpr char32_t right_half = 0x110000;
char32_t screen_glyph(int row, int col);
// A cell whole, as code that puts a row back keeps it: its byte, its
// attribute and any character of UTF-8 text it holds.
struct screen_cell {
  uint8_t ch;
  uint8_t attr;
  uint8_t kind;     // 0 a byte, 1 a character of UTF-8 text, 2 a wide one, 3 its right half
  uint8_t tail[3];  // the character's bytes after ch
};
screen_cell screen_cell_at(int row, int col);
void screen_put_cell(int row, int col, const screen_cell& cell);
void screen_cursor(uint8_t& row, uint8_t& col);
void screen_cursor_shape(uint8_t& start_line, uint8_t& end_line);
void reset_screen();  // blank cells with attribute 07h, cursor at 0,0

// Counts of what the screen has received since the last reset, so tests can
// show that a redisplay sent little: cells written and rows scrolled.
uint32_t screen_cells_written();
uint32_t screen_rows_scrolled();

// The screen dump.  When the environment variable NEB_SCREEN_DUMP names a file,
// that file is rewritten each time a key is awaited and once more when the
// process ends.  It holds screen_rows + 1 lines, each ended by "\n": the rows,
// each as its character bytes untranslated with the trailing spaces removed, then
// "cursor ROW COL" with the cursor's 1-based row and column in decimal.
std::string screen_dump_text();
void write_screen_dump();

// ---- Files (DOS open, create, read, write, close, delete 41h, rename 56h) ----
// Binary, buffered, nothing translated; a backslash in a name is a directory
// separator as it was for DOS.

// An open file, with its own large buffer.  Its fields belong to this layer;
// they are shown only so that reading a byte costs no call.
struct dos_file {
  int fd;
  int writing;       // created for writing (reads give -1)
  int write_failed;  // a write failed: the file is incomplete
  int read_failed;   // a read failed: the rest of the file was not read
  uint8_t* buffer;
  size_t next;  // reading: the next byte to deliver; writing: bytes held
  size_t end;   // reading: the end of the bytes held
  int64_t written;  // writing: bytes handed to the system
  int64_t started;  // writing: bytes of them started towards the disk
  int64_t read_to = 0;  // reading: bytes the system has handed over, where the file stands
};

// Only regular files are opened: a FIFO, a device or a socket is refused
// (the reason texts say "not a regular file"), and no open ever waits.
dos_file* dos_open(const char* name);    // for reading; nullptr on failure
dos_file* dos_create(const char* name);  // for writing, truncating; nullptr on failure
// The files this process creates from now on (dos_create, dos_create_new,
// dos_create_beside) are made with permission bits no wider than those of
// the file `name`, and get its group where this user may give it; a name
// that is not there puts the usual bits (0666 less the umask) back.
void dos_set_new_file_model(const char* name);
// A file of this process's own, for writing: an older file or link of the
// name is removed (a link itself, never what it points to), and the new
// file is created exclusively, not through a link, readable and writable
// by this user only.  nullptr on failure.
dos_file* dos_create_private(const char* name);
// A new file for writing, held by this process: created exclusively and
// locked until this process deletes or renames it, or ends.  An older file
// of that name that no running program holds (left by an edit that ended
// without removing it) is replaced; so is one this process holds.  nullptr
// on failure, with errno EBUSY when another running program holds the name.
dos_file* dos_create_new(const char* name);
[[nodiscard]] int dos_refill(dos_file* file);          // the rest of dos_read_byte: the next buffer's first byte
// The byte, or -1 at the end or on an error.
inline int dos_read_byte(dos_file* file) {
  if (file != nullptr && file->next < file->end) return file->buffer[file->next++];
  return dos_refill(file);
}
// Up to `max` bytes into `out`, as many as the file still holds; 0 at the end
// or on an error.  The same bytes dos_read_byte would deliver, a block at a time.
size_t dos_read_block(dos_file* file, uint8_t* out, size_t max);
// Up to `max` bytes of the file from `offset` on, without moving where it is
// read; 0 at the end, on an error, or for a file that cannot be read so (a
// pipe).
size_t dos_read_at(dos_file* file, int64_t offset, uint8_t* out, size_t max);
int dos_read_failed(dos_file* file);     // 1 when a read ended with an error, not at the end
// What the system says of an open file now, from the file itself (not its
// name): its size, the time its contents last changed, and how far it has
// been read (the bytes taken from it, its own buffer included).  Enough to
// tell that another program changed it.  1 on success; 0 also for a file
// that is no regular file (a pipe, a device, a file of /proc).
struct dos_file_state {
  int64_t size;
  int64_t changed_ns;
  int64_t read_to;
};
int dos_state(dos_file* file, dos_file_state& state);
[[nodiscard]] int dos_write(dos_file* file, const uint8_t* bytes, size_t count);  // 1 when all were written
// Where the next byte written to the file will stand (what is held
// included).
int64_t dos_write_offset(const dos_file* file);
// 1 when the file lies in a file system kept in memory (tmpfs, ramfs),
// where the size and place of writes makes no difference.
int dos_file_in_memory(const dos_file* file);
// Writing in place: room for `room` bytes in the file's own buffer, which the
// caller fills and then hands over with dos_commit (counted as one write);
// nullptr when the file cannot be written.  It saves copying bytes that are
// made on the way out.
uint8_t* dos_write_room(dos_file* file, size_t& room);
[[nodiscard]] int dos_commit(dos_file* file, size_t count);  // 1 when the bytes were taken
[[nodiscard]] int dos_close(dos_file* file);           // 1 when the file was closed with all its data
// Closes a file whose close can lose nothing the caller needs: one that was
// only read, or a written one that is given up.  Takes nullptr.
void dos_release(dos_file* file);
// 1 when `name` is still the file this process created under it with
// dos_create_new and holds.  When another program removed it, the held
// bytes are written under the name again (a new held file) and it is 1 as
// well; 0 when another file has taken the name or the copy failed.  1 for
// a name this process does not hold (there is nothing to go by).
[[nodiscard]] int dos_keep_held(const char* name);
// The whole of the file this process created under `name` and holds, even
// when another file has taken that name since, copied to STEM1, STEM2, ...
// (the first name not in use, created new) and flushed to the disk; the new
// name goes to `made`.  0 when `name` is not held or the copy failed (no
// part of it is left).
[[nodiscard]] int dos_keep_held_numbered(const char* name, const char* stem, std::string& made);
// Everything written so far handed to the system and on the disk (fsync);
// 1 on success.  A failure marks the file incomplete.
[[nodiscard]] int dos_sync(dos_file* file);
// The directory that holds `name` on the disk, so that a name just given
// survives a power loss; 1 on success.
[[nodiscard]] int dos_sync_directory(const char* name);
int dos_delete(const char* name);        // 1 on success; a held file is let go
// As dos_delete, the name gone at once, but the system frees the file's space
// (which for a large file takes a while) in a process of its own, so that
// the caller goes on meanwhile; where no process can be started, here.
int dos_delete_in_background(const char* name);
// 1 on success.  As on DOS, a rename never replaces an existing file: it fails
// when `to` exists.  A held file is let go once renamed.
[[nodiscard]] int dos_rename(const char* from, const char* to);
// A second name for the file `from`; 1 on success.  Fails when `to` exists or
// the file system has no such links.
[[nodiscard]] int dos_link(const char* from, const char* to);
// Puts `from` in the place of the existing file `to` in one step, so that `to`
// names the old file or the new one at every moment; `from` first takes the
// permission bits of `to`.  1 on success.
[[nodiscard]] int dos_replace(const char* from, const char* to);
std::string dos_path(const char* name);  // the Linux path a DOS name stands for
// The file that `name` finally refers to through its symbolic links, as the
// links spell it (a relative target taken from the link's own directory);
// the name itself when it is no link; empty for a loop of links.
std::string dos_link_target(const char* name);
int dos_is_link(const char* name);     // 1 when the name is a symbolic link
int dos_name_count(const char* name);  // the file's names (hard links); 0 when it is not there
// Gives `file` the owner and group of `like`; 1 when it has them afterwards.
[[nodiscard]] int dos_take_owner(const char* file, const char* like);
// Gives `file` every extended attribute of `like` (its access control list
// among them); 1 when it has them all, also when the file system keeps none.
[[nodiscard]] int dos_take_attributes(const char* file, const char* like);
// Copies every byte of `from` into `to` and onto the disk; 1 on success.
// new_file: `to` is a new file (it must not exist) with the mode, and where
// it may, the owner of `from`; in_place: the existing file `to` is
// rewritten from its start, keeping its names, owner and permissions.
enum class copy_into { new_file, in_place };
[[nodiscard]] int dos_copy_file(const char* from, const char* to, copy_into target);

// A new file beside `name` (NAME.PID-N.tmp), created for writing only if no
// file has that name yet; its name goes to `made`.  nullptr on failure.
dos_file* dos_create_beside(const char* name, std::string& made);

// ---- Where an edit's files go, and what a name reaches (file_places.cpp) ----

// The user's private folder for the files of an edit that cannot be made
// beside the file: $XDG_STATE_HOME/neb, or ~/.local/state/neb when that is
// unset; with `make`, made (mode 0700) when missing, and "" when there is
// none to be had (no home, or the folder is a link, another user's, or open
// to others); without, only its name, for looking into it.
std::string dos_private_dir(int make);
// `name` as a path from the root.
std::string dos_absolute(const char* name);
// Which file a name reaches, and its size and time of change.
struct dos_file_id {
  uint64_t device;
  uint64_t inode;
  int64_t size;
  int64_t changed_ns;
};
int dos_file_id_of(dos_file* file, dos_file_id& id);  // of an open file; 1 on success
int dos_name_id(const char* name, dos_file_id& id);    // of the name itself, not following a link
// Locks the file `name` itself for the rest of the edit, so that a second
// edit of it is held off wherever its work file is; 0 (errno EBUSY) when
// another running program holds it, 1 otherwise (also where there are no
// locks).  An earlier lock is let go.
int dos_hold_file(const char* name);
void dos_let_go_file();
// The file readable and writable by this user only.
void dos_make_private(dos_file* file);
// `from` put under the name `to` on another file system: copied beside `to`,
// flushed, then renamed into place (replacing `to` only when `replace`), and
// `from` removed.  1 on success; on failure `to` is as it was.
[[nodiscard]] int dos_move_across(const char* from, const char* to, int replace);

// ---- Why a file cannot be used, and numbered names (file_checks.cpp) -------

// Called right after dos_open(name) failed.  0 when there is simply no file
// of that name in a directory that exists, so a new one may be made there;
// 1 when the file is there but cannot be opened, with the system's reason in
// `why`; 2 when its directory is not there, with "DIR: reason" in `why`.
int dos_open_refused(const char* name, std::string& why);
// 1 when `name` is there and is neither a regular file nor a directory (a
// FIFO, a device, a socket): it is never read, and nothing is written in its
// place.
int dos_is_special(const char* name);
// 1 when this user may write the existing file `name`; else 0 and the
// reason (also for a file that is not a regular file).
int dos_may_write(const char* name, std::string& why);
// The system's reason for the file operation that failed last.
std::string dos_error_text();
// Why the file operation that failed last failed, as DOS's extended error
// (21h/59h) classes it: only the reasons the editor acts on have names.
enum class dos_error {
  other,            // any reason the editor only reports
  sharing,          // another running program holds the name
  file_exists,      // the new name is taken
  not_same_device,  // the rename would cross to another file system or a mount point
  disk_full,        // no room left (or the user's quota used up)
  write_fault,      // the device failed the write
};
dos_error dos_extended_error();
// Renames `from` to STEM1, STEM2, ... (the first name not in use, never
// replacing a file); the new name goes to `made`.  1 on success.
int dos_rename_numbered(const char* from, const char* stem, std::string& made);
// STEM<N> for the highest N of such a file in STEM's directory; "" if none.
std::string dos_last_numbered(const char* stem);
// The highest N of the files STEM<N> there, 0 when there is none; new
// numbered files are numbered on from it.
long dos_last_number(const char* stem);
// 1 when both files can be read and hold the same bytes.
int dos_same_contents(const char* a, const char* b);

// ---- Calls DOS never had (outside.cpp) -------------------------------------

// The value of the environment variable `name`, or nullptr when it is not set.
const char* environment_value(const char* name);
// The path of the regular file in the Linux directory `directory` whose name
// is `name` in any case of its letters; "" when there is none.
std::string file_in_any_case(const std::string& directory, const char* name);
// Gives the Linux file `path` the permission bits of the file `like`; nothing
// when `like` cannot be read.
void take_permissions(const char* path, const char* like);

// Fault injection for tests: the n-th write, the n-th close, the n-th rename or
// an open/create of a file whose name ends with `suffix` fails (n counts from 1
// from the moment the fault is set).  NEB_FAULT="write:3,close:1,rename:1,
// open:.$$1" in the environment sets the same at start-up, and "link:",
// "sync:", "lock:", "chown:" and "copy:" the faults below.
void fail_nth_write(int n);
void fail_nth_close(int n);
void fail_nth_rename(int n);
void fail_nth_link(int n);   // as on a file system without second names
void fail_nth_sync(int n);   // a flush to the disk (a file or a directory) fails
void fail_nth_lock(int n);   // dos_create_new finds the name held by another program
void fail_nth_chown(int n);  // as for a user who may not give a file away
void fail_nth_copy(int n);   // dos_copy_file stops half-way, as on a full disk
// The n-th rename (or replace) fails with `error`: EBUSY as for a file that
// is a mount point, EXDEV as for another file system.
void fail_nth_rename_with(int n, int error);
// The n-th dos_copy_file ends the process with SIGKILL half-way, its bytes
// so far on the disk, as a kill -9 or a power cut would.
void kill_in_nth_copy(int n);
void fail_open_of(const char* suffix);
void clear_faults();

// ---- Time and showing the screen during long work ----------------------------

// Milliseconds of a steady clock (the start is arbitrary).  A test may put
// its own clock in place (nullptr puts the real one back).
uint64_t clock_ms();
void replace_clock(uint64_t (*clock)());

// The terminal brought up to date with the screen now, not only when a key
// is awaited: for a progress line during long work.
void show_screen_now();

// ---- Running a command line (COMSPEC) ----------------------------------------

// Runs `line` through COMSPEC, else SHELL, else /bin/sh, as INTERPRETER -c LINE,
// with the terminal in its normal mode meanwhile.  Returns 0 when the
// interpreter ran, non-zero when it could not be started.
int run_command(const char* line);

}  // namespace platform
