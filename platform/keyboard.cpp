// DOS function 07h: one key, no echo.  A terminal is read in raw mode and its
// key sequences become the PC's extended keys; a pipe or a file is read byte
// for byte exactly as it comes.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/internal.h"
#include "platform/keydecode.h"
#include "platform/platform.h"

namespace platform {

namespace {

constexpr uint8_t esc = 27;
constexpr int default_esc_delay_ms = 50;

// No keyboard until start() (or a test) names one: a unit test whose keys
// run out ends early instead of waiting on whatever standard input is.
int keyboard_fd = -1;
int keyboard_terminal = 0;
std::deque<uint8_t> pushed;   // keys given by tests
std::deque<uint8_t> ready;    // decoded keys not yet delivered
std::deque<uint8_t> pending;  // terminal bytes not yet decoded

termios saved_mode;  // the mode found at start-up, restored at the end
int saved = 0;
int raw_active = 0;

// The batch input's own buffer: nobody else reads standard input.
uint8_t batch_buffer[4096];
size_t batch_next = 0;
size_t batch_end = 0;

int esc_delay_ms() {
  static int delay = -1;
  if (delay < 0) {
    delay = default_esc_delay_ms;
    const char* text = std::getenv("ESCDELAY");
    if (text != nullptr && *text != '\0') {
      char* end = nullptr;
      long value = std::strtol(text, &end, 10);
      if (*end == '\0' && value >= 0 && value <= 10000) delay = static_cast<int>(value);
    }
  }
  return delay;
}

// Waits up to `timeout_ms` (-1: for ever) for bytes and reads what is there
// into `pending`.  0 on a timeout; the early end when the terminal is gone.
int read_terminal_bytes(int timeout_ms) {
  for (;;) {
    pollfd wait = {keyboard_fd, POLLIN, 0};
    int got = poll(&wait, 1, timeout_ms);
    if (got < 0 && errno == EINTR) {
      act_on_pending_signal();
      display_refresh();
      continue;
    }
    if (got == 0) return 0;
    uint8_t bytes[64];
    ssize_t n = read(keyboard_fd, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) end_by_hang_up();
    for (ssize_t i = 0; i < n; ++i) pending.push_back(bytes[i]);
    return 1;
  }
}

// Waits in poll, which a signal always interrupts, so that SIGTERM or SIGHUP
// is acted upon even while the pipe stays silent.
uint8_t read_batch_byte() {
  while (batch_next == batch_end) {
    pollfd wait = {keyboard_fd, POLLIN, 0};
    if (poll(&wait, 1, -1) < 0) {
      if (errno == EINTR) act_on_pending_signal();
      if (errno == EINTR || errno == EAGAIN) continue;
    }
    ssize_t n = read(keyboard_fd, batch_buffer, sizeof batch_buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) early_end("the input ended before the edit did");
    batch_next = 0;
    batch_end = static_cast<size_t>(n);
  }
  return batch_buffer[batch_next++];
}

// Moves bytes from `pending` to `ready`: an ESC sequence the terminal sends
// for a key becomes 0 and its scan code; any other ESC goes through with the
// bytes after it as they are, up to the next ESC.
void decode_pending() {
  // No key sequence is anywhere near this long; a long paste is not copied.
  constexpr size_t longest_looked_at = 32;
  size_t look = pending.size() < longest_looked_at ? pending.size() : longest_looked_at;
  std::vector<uint8_t> bytes(pending.begin(), pending.begin() + look);
  uint8_t scan = 0;
  int used = decode_key(key_sequences(), bytes.data(), bytes.size(), scan);
  if (used > 0) {
    pending.erase(pending.begin(), pending.begin() + used);
    ready.push_back(0);
    ready.push_back(scan);
    return;
  }
  if (used == key_partial && read_terminal_bytes(esc_delay_ms())) return;
  // No known key (or it stopped half-way): deliver the bytes unchanged.
  do {
    ready.push_back(pending.front());
    pending.pop_front();
  } while (!pending.empty() && pending.front() != esc);
}

uint8_t read_terminal_key() {
  while (ready.empty()) {
    if (pending.empty()) read_terminal_bytes(-1);
    if (pending.front() != esc) {
      uint8_t key = pending.front();
      pending.pop_front();
      // The Backspace key sends DEL on most terminals; the PC's sent 8.
      return key == 127 ? 8 : key;
    }
    decode_pending();
  }
  uint8_t key = ready.front();
  ready.pop_front();
  return key;
}

}  // namespace

uint8_t read_key() {
  if (!pushed.empty()) {
    uint8_t key = pushed.front();
    pushed.pop_front();
    return key;
  }
  if (!ready.empty()) {
    uint8_t key = ready.front();
    ready.pop_front();
    return key;
  }
  std::fflush(stdout);
  flush_printer();
  display_refresh();
  write_screen_dump();
  act_on_pending_signal();
  if (keyboard_fd < 0) early_end("no keys are left");
  uint8_t key = keyboard_terminal ? read_terminal_key() : read_batch_byte();
  display_key_arrived();
  return key;
}

int keyboard_is_terminal() { return keyboard_terminal; }

void push_keys(const std::string& keys) {
  for (char ch : keys) pushed.push_back(static_cast<uint8_t>(ch));
}

void clear_pushed_keys() { pushed.clear(); }

void set_keyboard_fd(int fd, int is_terminal) {
  keyboard_fd = fd;
  keyboard_terminal = is_terminal;
  ready.clear();
  pending.clear();
  batch_next = batch_end = 0;
}

void reset_keyboard_state() {
  pushed.clear();
  ready.clear();
  pending.clear();
  batch_next = batch_end = 0;
}

void keyboard_remember_mode() {
  if (!keyboard_terminal || saved) return;
  if (tcgetattr(keyboard_fd, &saved_mode) == 0) saved = 1;
}

// Raw input (every key as its byte: no echo, no line editing, no signal or
// flow-control keys, no CR/LF translation).  Without ncurses the output stays
// cooked, so that a line feed written to the console still starts a new line
// at column 1; with it, the output is as ncurses set it.
void keyboard_enter_raw() {
  if (!keyboard_terminal) return;
  keyboard_remember_mode();
  termios mode;
  if (!saved || tcgetattr(keyboard_fd, &mode) != 0) return;
  mode.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | PARMRK | INPCK);
  mode.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  if (!display_active()) mode.c_oflag |= OPOST | ONLCR;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  if (tcsetattr(keyboard_fd, TCSANOW, &mode) == 0) raw_active = 1;
}

// Only tcsetattr, so that it may run from a signal handler too.
void keyboard_leave_raw() {
  if (!raw_active) return;
  tcsetattr(keyboard_fd, TCSANOW, &saved_mode);
  raw_active = 0;
}

}  // namespace platform
