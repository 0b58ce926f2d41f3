// The start and the end of the process: the terminal taken and given back on
// every way out, the signals that end a run early, and the start-up services
// (DOS version, free memory).
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/internal.h"
#include "platform/keydecode.h"
#include "platform/platform.h"

// After the platform headers: term.h defines names like `columns` as macros.
#include <term.h>

namespace platform {

void (*early_end_handler)(const char* why) = nullptr;

namespace {

constexpr uint8_t default_dos_major = 5;
constexpr uint8_t default_dos_minor = 0;
constexpr uint16_t default_free_memory = 65535;

uint8_t dos_major = default_dos_major;
uint8_t dos_minor = default_dos_minor;
uint16_t free_memory = default_free_memory;

volatile sig_atomic_t pending_signal = 0;
// The signal whose early end is running; 0 for any other early end.
int ending_signal = 0;
volatile sig_atomic_t hold_depth = 0;
int started = 0;

// The signal is acted upon where the program next waits for a key, where
// ending is safe.  A second one before then, unless the
// renames are under way, ends the process at once with the terminal
// restored; the starting file is still untouched at that point.
void on_end_signal(int sig) {
  if (pending_signal != 0 && hold_depth == 0) {
    display_leave_in_emergency();
    keyboard_leave_raw();
    static const char line[] = "\r\nneb: ended by a signal\r\n";
    ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
    (void)ignored;
    _exit(128 + sig);
  }
  pending_signal = sig;
}

// A crash gives the terminal back before the usual handling of the signal
// (a core dump, or a sanitizer's report) goes on: the handler puts the
// previous action back and returns, so the fault happens again into it, and
// abort() raises its signal again by itself.
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction before_crash[sizeof crash_signals / sizeof crash_signals[0]];

void on_crash_signal(int sig) {
  display_leave_in_emergency();
  keyboard_leave_raw();
  for (size_t i = 0; i < sizeof crash_signals / sizeof crash_signals[0]; ++i)
    if (crash_signals[i] == sig) sigaction(sig, &before_crash[i], nullptr);
}

void install_crash_handling() {
  struct sigaction action = {};
  action.sa_handler = on_crash_signal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < sizeof crash_signals / sizeof crash_signals[0]; ++i)
    sigaction(crash_signals[i], &action, &before_crash[i]);
}

void install_signal_handling() {
  struct sigaction action = {};
  action.sa_handler = on_end_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // A printer command that goes away shows up as a failed write instead.
  signal(SIGPIPE, SIG_IGN);
}

const char* signal_reason(int sig) {
  if (sig == SIGHUP) return "the terminal hung up";
  if (sig == SIGINT) return "interrupted by a signal";
  return "terminated by a signal";
}

}  // namespace

void start(int with_screen) {
  if (started) return;
  started = 1;
  set_faults_from_text(std::getenv("NEB_FAULT"));
  install_signal_handling();
  std::atexit(restore_terminal);
  screen_in_use = with_screen;
  int input_is_terminal = isatty(STDIN_FILENO);
  set_keyboard_fd(STDIN_FILENO, input_is_terminal);
  keyboard_remember_mode();  // before ncurses changes anything
  int shown = with_screen && isatty(STDOUT_FILENO) && display_start();
  if (input_is_terminal || shown) install_crash_handling();
  if (input_is_terminal) {
    // The key descriptions come from terminfo even when nothing is drawn.
    if (!shown && cur_term == nullptr) {
      int error = 0;
      setupterm(nullptr, STDIN_FILENO, &error);
    }
    load_key_sequences();
    keyboard_enter_raw();
    display_adopt_tty_mode();
  }
}

void restore_terminal() {
  display_stop();
  keyboard_leave_raw();
}

[[noreturn]] void exit_program(int status) {
  write_screen_dump();
  restore_terminal();
  close_printer();
  std::fflush(stdout);
  std::exit(status);
}

void set_early_end_handler(void (*handler)(const char* why)) { early_end_handler = handler; }

// The terminal is given back first, with the last screen left readable, so
// that the line the handler writes on standard error comes below it.
[[noreturn]] void early_end(const char* why) {
  write_screen_dump();
  restore_terminal();
  if (early_end_handler != nullptr) {
    void (*handler)(const char*) = early_end_handler;
    early_end_handler = nullptr;  // an end inside the end does not loop
    handler(why);
  }
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why);
  exit_program(1);
}

void act_on_pending_signal() {
  if (pending_signal == 0 || hold_depth != 0) return;
  int sig = pending_signal;
  pending_signal = 0;
  ending_signal = sig;
  early_end(signal_reason(sig));
}

int ended_by_signal() { return ending_signal; }

[[noreturn]] void end_by_hang_up() {
  act_on_pending_signal();
  ending_signal = SIGHUP;
  early_end("the terminal was closed");
}

void hold_signals() { hold_depth = hold_depth + 1; }

void release_signals() {
  if (hold_depth > 0) hold_depth = hold_depth - 1;
}

void dos_version(uint8_t& major, uint8_t& minor) {
  major = dos_major;
  minor = dos_minor;
}

void set_dos_version(uint8_t major, uint8_t minor) {
  dos_major = major;
  dos_minor = minor;
}

uint16_t free_data_memory() { return free_memory; }
void set_free_data_memory(uint16_t bytes) { free_memory = bytes; }

void reset_platform_state() {
  reset_screen();
  reset_keyboard_state();
  clear_faults();
  dos_major = default_dos_major;
  dos_minor = default_dos_minor;
  free_memory = default_free_memory;
  early_end_handler = nullptr;
  hold_depth = 0;
  pending_signal = 0;
  ending_signal = 0;
}

}  // namespace platform
