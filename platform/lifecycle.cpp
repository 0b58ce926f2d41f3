// The start and the end of the process: the terminal taken and given back on
// every way out, the signals that end a run early, and the start-up services
// (DOS version, free memory).
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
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
volatile sig_atomic_t ending_signal = 0;
volatile sig_atomic_t hold_depth = 0;
int started = 0;

// The signal is acted upon where the program next waits for a key, where
// ending is safe.  A second one before then, unless the
// renames are under way, ends the process at once with the terminal
// restored; the starting file is still untouched at that point.  A hang-up
// often comes twice (from the terminal and from the shell that goes with
// it): a SIGHUP after a SIGHUP is the same event.  Once the early end runs
// (keeping a recovery file), signals only wait.
void on_end_signal(int sig) {
  const int same_hang_up = sig == SIGHUP && pending_signal == SIGHUP;
  if (pending_signal != 0 && hold_depth == 0 && !same_hang_up && ending_signal == 0) {
    display_leave_in_emergency();
    keyboard_leave_raw();
    static const char line[] = "\r\nneb: ended by a signal\r\n";
    ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
    (void)ignored;
    _exit(128 + sig);
  }
  pending_signal = sig;
}

// A crash gives the terminal back, then the signal's usual handling (a core
// dump, or a sanitizer's report) ends the process: the previous action is put
// back and the signal raised again.  It is blocked while this handler runs,
// so it is delivered the moment the handler returns and the program never
// goes on; a fault the processor raised happens again into that action
// anyway.
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
struct sigaction before_crash[sizeof crash_signals / sizeof crash_signals[0]];

void on_crash_signal(int sig) {
  display_leave_in_emergency();
  keyboard_leave_raw();
  for (size_t i = 0; i < sizeof crash_signals / sizeof crash_signals[0]; ++i) {
    if (crash_signals[i] != sig) continue;
    struct sigaction previous = before_crash[i];
    // An ignored crash would come back for ever.
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) {
      previous.sa_handler = SIG_DFL;
    }
    sigaction(sig, &previous, nullptr);
  }
  raise(sig);
}

void install_crash_handling() {
  struct sigaction action = {};
  action.sa_handler = on_crash_signal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < sizeof crash_signals / sizeof crash_signals[0]; ++i)
    sigaction(crash_signals[i], &action, &before_crash[i]);
}

// A stop (^Z of a shell's job control, SIGTSTP) hands the terminal back in
// its normal mode first; SIGSTOP cannot be caught and leaves it raw, which
// the shell then changes as it likes.  Either way the continue takes the raw
// mode again at once, so no key is echoed or held back, and the screen is
// repainted at the next refresh (the key wait is woken for it).
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t stopped_raw = 0;

// A continue while a command has the terminal (or the keyboard is not raw
// for another reason) leaves the terminal alone.
void on_continue(int) {
  int saved_errno = errno;
  if (stopped_raw || keyboard_is_raw()) keyboard_enter_raw();
  stopped_raw = 0;
  continued = 1;
  errno = saved_errno;
}

void install_stop_handling();

void on_stop(int) {
  int saved_errno = errno;
  stopped_raw = keyboard_is_raw();
  display_leave_in_emergency();
  keyboard_leave_raw();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stopped here until continued
  install_stop_handling();
  errno = saved_errno;
}

void install_stop_handling() {
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_stop;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = on_continue;
  sigaction(SIGCONT, &action, nullptr);
}

// Every signal whose usual action ends the process, other than a crash:
// each ends the run as SIGTERM does (the terminal given back, the edit kept
// in its recovery file).  The real-time signals are added at start-up.
constexpr int end_signals[] = {SIGHUP,  SIGTERM,   SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                               SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT};

// The set of them, for the waits that must wake for any of them.
void add_end_signals(sigset_t& set) {
  for (int sig : end_signals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
}

void install_signal_handling() {
  struct sigaction action = {};
  action.sa_handler = on_end_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigset_t all;
  sigemptyset(&all);
  add_end_signals(all);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&all, sig) != 1) continue;
    // One that was ignored when the program started (nohup, a shell's
    // background job) stays ignored, as the user asked.
    struct sigaction before;
    if (sig != SIGHUP && sig != SIGTERM && sig != SIGINT && sigaction(sig, nullptr, &before) == 0 &&
        !(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN)
      continue;
    sigaction(sig, &action, nullptr);
  }
  // A printer command that goes away, and a file that reaches the size
  // limit (ulimit -f), show up as a failed write instead, which is
  // reported like a full disk.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

const char* signal_reason(int sig) {
  if (sig == SIGHUP) return "the terminal hung up";
  if (sig == SIGINT) return "interrupted by a signal";
  return "terminated by a signal";
}

}  // namespace

void start(display shown_display) {
  const int with_screen = shown_display == display::screen;
  if (started) return;
  started = 1;
  if (test_hooks) set_faults_from_text(std::getenv("NEB_FAULT"));
  install_signal_handling();
  std::atexit(restore_terminal);
  screen_in_use = with_screen;
  int input_is_terminal = isatty(STDIN_FILENO);
  set_keyboard_fd(STDIN_FILENO, input_is_terminal);
  keyboard_remember_mode();  // before ncurses changes anything
  int shown = with_screen && isatty(STDOUT_FILENO) && display_start();
  if (with_screen) display_choose_size();
  if (input_is_terminal || shown) install_crash_handling();
  if (input_is_terminal) {
    // After ncurses, whose own stop handling this replaces.
    install_stop_handling();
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

namespace {
void (*edit_end_handler)(int status) = nullptr;
int run_status = 0;
}  // namespace

void note_run_status(int status) {
  if (status > run_status) run_status = status;
}

void set_edit_end_handler(void (*handler)(int status)) { edit_end_handler = handler; }

[[noreturn]] void end_edit(int status) {
  if (edit_end_handler != nullptr) edit_end_handler(status);
  exit_program(status);
}

[[noreturn]] void exit_program(int status) {
  if (run_status > status) status = run_status;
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

// The signals that change what the wait must do are held until the wait
// itself begins, so that one arriving just before it still wakes it.
int wait_for_key_bytes(int fd, int timeout_ms) {
  sigset_t block, before;
  sigemptyset(&block);
  sigaddset(&block, SIGCONT);
  sigaddset(&block, SIGWINCH);
  add_end_signals(block);
  sigprocmask(SIG_BLOCK, &block, &before);
  if (pending_signal != 0 && hold_depth == 0) {
    // The early end runs as it would anywhere else, a second signal ending
    // the process at once.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    act_on_pending_signal();
  }
  display_refresh();
  pollfd wait = {fd, POLLIN, 0};
  timespec limit = {timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  int got = ppoll(&wait, 1, timeout_ms < 0 ? nullptr : &limit, &before);
  int saved_errno = errno;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = saved_errno;
  return got;
}

int take_continued() {
  if (!continued) return 0;
  continued = 0;
  return 1;
}

namespace {
uint64_t (*test_clock)() = nullptr;
}  // namespace

uint64_t clock_ms() {
  if (test_clock != nullptr) return test_clock();
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

void replace_clock(uint64_t (*replacement)()) { test_clock = replacement; }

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
  release_held_files();
  dos_set_new_file_model(nullptr);
  dos_major = default_dos_major;
  dos_minor = default_dos_minor;
  free_memory = default_free_memory;
  early_end_handler = nullptr;
  edit_end_handler = nullptr;
  run_status = 0;
  test_clock = nullptr;
  hold_depth = 0;
  pending_signal = 0;
  ending_signal = 0;
}

}  // namespace platform
