// What the files of this layer share among themselves.  Nothing outside
// platform/ includes this header.
#pragma once

#include <cerrno>
#include <cstdint>

namespace platform {

// ---- lifecycle.cpp ----
// The handler the editor registered for an early end, or nullptr.
extern void (*early_end_handler)(const char* why);
// Runs the early end for `why`: the registered handler, or, when there is none,
// a line on standard error and exit_program(1).
[[noreturn]] void early_end(const char* why);
// The terminal went away: the early end runs as for SIGHUP, which may not
// have arrived yet.
[[noreturn]] void end_by_hang_up();
// Acts on a SIGHUP/SIGTERM/SIGINT that arrived meanwhile, unless signals are
// held: the early end runs.  Called where the program waits for a key.
void act_on_pending_signal();
// Puts the user's terminal back as it was found: ncurses ended, termios of the
// keyboard restored.  Safe to call more than once.
void restore_terminal();
// 1 once after the process was stopped and continued: the terminal must be
// repainted (the raw mode is already back).
int take_continued();
// poll of `fd` for input, with a signal that arrives before the wait begins
// still waking it; what such a signal asks (an end, a repaint, a new size)
// is done first.  poll's result.
int wait_for_key_bytes(int fd, int timeout_ms);

// ---- keyboard.cpp ----
void keyboard_remember_mode();  // the mode found at start-up noted, once
void keyboard_enter_raw();    // the keyboard's raw mode (terminal only)
void keyboard_leave_raw();    // the mode the keyboard had at start-up
int keyboard_is_raw();        // 1 while the raw mode is in force
void reset_keyboard_state();  // pushed keys and pending bytes dropped
int keyboard_reply_wanted();  // 1 while a question's answer is awaited

// ---- display.cpp ----
// 1 while the emulated screen is being shown through ncurses.
int display_active();
// Starts ncurses on standard output; 0 when the terminal cannot be used.
int display_start();
// The screen's size at start-up (NEB_SCREEN, else the terminal's), after
// display_start.
void display_choose_size();
// 1 while the terminal is too small for the screen: keys are refused but
// those that end the edit and the answers to questions.
int display_too_small();
// ncurses takes the tty's present mode (the keyboard's raw mode) as its own,
// so that whatever ncurses restores later (after ^Z, a command) is that mode.
void display_adopt_tty_mode();
// Brings the terminal up to date with the emulated screen (cells, cursor,
// cursor shape); cheap when nothing changed.
void display_refresh();
// Hands the terminal back in its normal mode (for a command run, the end).
void display_suspend();
// Takes it again after display_suspend and repaints the whole screen.
void display_resume();
// Ends ncurses for good and writes the last screen as plain text below the
// shell's earlier output.
void display_stop();
// A key has arrived: the screen is taken back after a command, and the notice
// about a small terminal goes.
void display_key_arrived();
// From a signal handler: the terminal out of ncurses' screen modes, with
// nothing but write().
void display_leave_in_emergency();
// The terminal's bracketed-paste mode on (1) or off (0), while the screen is
// shown; display_start, display_resume and the ends set it themselves.
void display_paste_mode(int on);
// The bell, on the terminal that shows the screen.
void display_bell();

// ---- console.cpp ----
// 1 when the program started with the emulated screen: console output then
// lands on it, as DOS wrote it on the PC's screen.
extern int screen_in_use;

// ---- screen.cpp ----
// Changes whenever a cell, the cursor or the cursor shape changes.
uint32_t screen_generation();
// The Unicode character that code page 437 shows for each byte.
extern const char32_t cp437_unicode[256];

// ---- Test hooks ----
// 1 in a build with the tests (NEB_TEST_HOOKS): the settings that exist only
// for them, NEB_FAULT, NEB_DECODE_KEYS and NEB_SCREEN_DUMP, are obeyed.  In a
// build for installing they are ignored and the code that obeys them
// compiles away, so a user's environment cannot make a save fail on purpose.
#ifndef NEB_TEST_HOOKS
#define NEB_TEST_HOOKS 0
#endif
constexpr int test_hooks = NEB_TEST_HOOKS;

// ---- faults.cpp ----
// Without the test hooks every fault_on_ answers 0, whatever was set.
int fault_on_write();                  // 1 when this write must fail
int fault_on_close();                  // 1 when this close must fail
int fault_on_rename();                 // 1 when this rename must fail
int fault_on_link();                   // 1 when this link must fail
int fault_on_sync();                   // 1 when this flush to the disk must fail
int fault_on_lock();                   // 1 when this lock must find the file held
int fault_on_chown();                  // 1 when this change of owner must fail
int fault_on_copy();                   // 1 when this copy must fail part of the way
int kill_in_copy();                    // 1 when this copy must end the process half-way
int fault_on_open(const char* name);   // 1 when opening this name must fail
void set_faults_from_text(const char* text);  // the NEB_FAULT form

// ---- files.cpp ----
// errno after a FIFO, a device or a socket was refused as a file; the
// reasons say "not a regular file" for it.
constexpr int not_regular_error = EMEDIUMTYPE;
// The file `name` opened for appending (a descriptor, or -1): a new one is
// made with the bits and group of the model (dos_set_new_file_model).
int open_for_appending(const char* name);
// Lets go of every file this process holds (tests start afresh).
void release_held_files();

// ---- printer.cpp ----
void flush_printer();  // what was printed so far handed on (a key is awaited)
void close_printer();  // the printer file or pipe closed (at the end)

}  // namespace platform
