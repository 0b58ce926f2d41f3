// DOS function 07h: one key, no echo.  A terminal is read in raw mode; each
// control sequence it sends becomes one key (the PC's extended key, or
// nothing), and a bracketed paste comes as its text, marked as pasted.  A
// pipe or a file is read byte for byte exactly as it comes.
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
// Decoded keys not yet delivered: a byte, with pasted_flag when it is pasted
// text, or paste_end_entry.
std::deque<uint16_t> ready;
std::deque<uint8_t> pending;  // terminal bytes not yet decoded

termios saved_mode;  // the mode found at start-up, restored at the end
int saved = 0;
int raw_active = 0;

// The batch input's own buffer: nobody else reads standard input.
uint8_t batch_buffer[4096];
size_t batch_next = 0;
size_t batch_end = 0;

constexpr uint16_t pasted_flag = 0x100;
constexpr uint16_t paste_end_entry = 0x200 | pasted_flag;
// How long a paste may pause before its end is taken as lost.
constexpr int paste_wait_ms = 2000;
int in_paste = 0;        // inside a bracketed paste
int paste_after_cr = 0;  // the last pasted byte was a CR (a LF after it is the same line end)
int last_pasted = 0;     // the key delivered last was pasted text

// How often a running repeat loop looks at the keyboard, and when it last did.
constexpr int interrupt_look_ms = 50;
constexpr uint8_t ctrl_c = 3;
uint64_t last_look_ms = 0;
int looked = 0;  // the keyboard was looked at since the state was reset

// Batch input decoded as a terminal's keys: a test seam, so that sessions
// can type key sequences and pastes through a pipe.
int batch_decoded = 0;

int decoding() { return keyboard_terminal || batch_decoded; }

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
    int got = wait_for_key_bytes(keyboard_fd, timeout_ms);
    if (got < 0 && errno == EINTR) {
      act_on_pending_signal();
      display_refresh();
      continue;
    }
    if (got == 0) return 0;
    uint8_t bytes[64];
    ssize_t n = read(keyboard_fd, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // A closed terminal is a hang-up; the end of piped keys that are decoded
    // like a terminal's is still the end of piped keys.
    if (n <= 0) {
      if (keyboard_terminal) end_by_hang_up();
      early_end("the input ended before the edit did");
    }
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

constexpr char paste_begin_marker[] = "\x1b[200~";
constexpr char paste_end_marker[] = "\x1b[201~";

// 1 when pending holds `marker` from `at` on.
int pending_holds(size_t at, const char* marker) {
  for (size_t i = 0; marker[i] != 0; ++i)
    if (at + i >= pending.size() || pending[at + i] != uint8_t(marker[i])) return 0;
  return 1;
}

// The bytes of a bracketed paste, up to its end, become the pasted text in
// `ready`: a line end (CR LF, LF or CR) as one CR, tabs and bytes from 32 on
// as they are, ESC and the other control bytes dropped.
void take_paste() {
  const char* end_marker = paste_end_marker;
  constexpr size_t marker_length = sizeof paste_end_marker - 1;
  while (!pending.empty()) {
    uint8_t b = pending.front();
    if (b == esc) {
      size_t have = pending.size() < marker_length ? pending.size() : marker_length;
      size_t same = 0;
      while (same < have && pending[same] == uint8_t(end_marker[same])) ++same;
      if (same == marker_length) {
        pending.erase(pending.begin(), pending.begin() + marker_length);
        in_paste = 0;
        ready.push_back(paste_end_entry);
        return;
      }
      // The end marker may be split between two reads.
      if (same == have && read_terminal_bytes(paste_wait_ms)) continue;
    }
    pending.pop_front();
    if (b == '\n' && paste_after_cr) {
      paste_after_cr = 0;
      continue;
    }
    paste_after_cr = b == '\r';
    if (b == '\n') b = '\r';
    if (b < 32 && b != '\r' && b != '\t') continue;
    if (b == 127) continue;
    ready.push_back(uint16_t(b | pasted_flag));
  }
  if (!ready.empty()) return;
  // A paste whose end never comes (a terminal that lost it) ends when the
  // terminal has gone quiet, so that typing is never taken for pasted text.
  if (!read_terminal_bytes(paste_wait_ms)) {
    in_paste = 0;
    ready.push_back(paste_end_entry);
  }
}

// Moves bytes from `pending` to `ready`: a control sequence becomes the key
// it stands for (or nothing); an ESC that begins no sequence goes through
// with the bytes after it as they are, up to the next ESC.
void decode_pending() {
  // A sequence is short; a long paste behind it is not copied.
  constexpr size_t longest_looked_at = 80;
  size_t look = pending.size() < longest_looked_at ? pending.size() : longest_looked_at;
  uint8_t bytes[longest_looked_at];
  for (size_t i = 0; i < look; ++i) bytes[i] = pending[i];
  decoded_key key = decode_key(key_sequences(), bytes, look);
  if (key.used > 0) {
    pending.erase(pending.begin(), pending.begin() + key.used);
    if (key.kind == key_extended) {
      ready.push_back(0);
      ready.push_back(key.code);
    } else if (key.kind == key_byte) {
      ready.push_back(key.code);
    } else if (key.kind == key_paste_begin) {
      in_paste = 1;
      paste_after_cr = 0;
    }
    // A paste's end without its beginning, and keys the PC did not have,
    // are nothing.
    return;
  }
  if (key.used == key_partial && read_terminal_bytes(esc_delay_ms())) return;
  // No sequence (or it stopped half-way): deliver the bytes unchanged.
  do {
    ready.push_back(pending.front());
    pending.pop_front();
  } while (!pending.empty() && pending.front() != esc);
}

void read_terminal_key() {
  while (ready.empty()) {
    if (in_paste) {
      take_paste();
      continue;
    }
    if (pending.empty()) read_terminal_bytes(-1);
    if (pending.front() != esc) {
      uint8_t key = pending.front();
      pending.pop_front();
      // The Backspace key sends DEL on most terminals; the PC's sent 8.
      ready.push_back(key == 127 ? 8 : key);
      continue;
    }
    decode_pending();
  }
}

// The next entry of `ready`, noting whether it was pasted.
int take_ready() {
  uint16_t entry = ready.front();
  ready.pop_front();
  last_pasted = (entry & pasted_flag) != 0;
  if (entry == paste_end_entry) return paste_end;
  return entry & 0xff;
}

// The next key from the terminal or the batch input.
int next_key() {
  if (decoding()) {
    read_terminal_key();
    return take_ready();
  }
  last_pasted = 0;
  return read_batch_byte();
}

}  // namespace

namespace {

// Set while a question's answer or a reply is read: taken on a terminal too
// small for the screen.
int reply_wanted = 0;
// The command keys taken there; 0 ends the list.
uint8_t keys_when_too_small[5] = {};

// A key (a ready entry or a key just read) that may run on a terminal too
// small for the screen.  Pasted text never does.
int taken_when_too_small(int key, int pasted) {
  if (reply_wanted) return 1;
  if (pasted || key == 0) return 0;
  for (int i = 0; keys_when_too_small[i] != 0; ++i)
    if (keys_when_too_small[i] == key) return 1;
  return 0;
}

}  // namespace

int keyboard_reply_wanted() { return reply_wanted; }

void set_keys_when_too_small(const uint8_t* keys, int count) {
  int n = 0;
  for (int i = 0; i < count && n < 4; ++i)
    if (keys[i] != 0) keys_when_too_small[n++] = keys[i];
  keys_when_too_small[n] = 0;
}

int read_key_or_paste_end() {
  if (!pushed.empty()) {
    uint8_t key = pushed.front();
    pushed.pop_front();
    last_pasted = 0;
    return key;
  }
  if (!ready.empty()) {
    if (!display_too_small() ||
        taken_when_too_small(ready.front() & 0xff, (ready.front() & pasted_flag) != 0))
      return take_ready();
    // The rest of a run of keys that came while the screen is too small
    // goes with the first one's bell, never run blind.
    ready.clear();
  }
  std::fflush(stdout);
  flush_printer();
  display_refresh();
  write_screen_dump();
  act_on_pending_signal();
  if (keyboard_fd < 0) early_end("no keys are left");
  int key = next_key();
  // Nothing is run blind on a terminal too small for the screen: each key
  // goes with the bell, an extended one with its scan code and a paste whole.
  while (display_too_small() && !taken_when_too_small(key, last_pasted)) {
    if (key == 0 && !ready.empty() && !(ready.front() & pasted_flag)) ready.pop_front();
    if (last_pasted)
      while (!ready.empty() && (ready.front() & pasted_flag)) ready.pop_front();
    display_bell();
    display_refresh();
    key = next_key();
  }
  display_key_arrived();
  return key;
}

uint8_t read_key() {
  for (;;) {
    int key = read_key_or_paste_end();
    if (key != paste_end) return uint8_t(key);
  }
}

int key_pasted() { return last_pasted; }

uint8_t read_reply_key() {
  reply_wanted = 1;
  uint8_t key = read_key();
  reply_wanted = 0;
  return key;
}

int read_reply_key_or_paste_end() {
  reply_wanted = 1;
  int key = read_key_or_paste_end();
  reply_wanted = 0;
  return key;
}

int interrupt_typed() {
  act_on_pending_signal();
  if (keyboard_fd < 0 || !decoding()) return 0;
  const uint64_t now = clock_ms();
  if (looked && now - last_look_ms < uint64_t(interrupt_look_ms)) return 0;
  looked = 1;
  last_look_ms = now;
  pollfd wait = {keyboard_fd, POLLIN, 0};
  if (poll(&wait, 1, 0) > 0 && (wait.revents & POLLIN)) {
    uint8_t bytes[256];
    ssize_t n = read(keyboard_fd, bytes, sizeof bytes);
    // A closed terminal is noticed at the next key wait.
    for (ssize_t i = 0; i < n; ++i) pending.push_back(bytes[i]);
  }
  // The last ^C typed outside a paste, among the bytes not yet decoded
  // first, then among the decoded keys before them.  What was typed before
  // it goes with it, as a terminal's interrupt key throws away the keys
  // typed ahead.
  int pasting = in_paste;
  size_t last_ctrl_c = 0, found = 0;
  for (size_t i = 0; i < pending.size(); ++i) {
    if (pending_holds(i, pasting ? paste_end_marker : paste_begin_marker)) pasting = !pasting;
    if (!pasting && pending[i] == ctrl_c) {
      last_ctrl_c = i;
      found = 1;
    }
  }
  if (found) {
    pending.erase(pending.begin(), pending.begin() + long(last_ctrl_c) + 1);
    ready.clear();
    in_paste = 0;
    return 1;
  }
  for (size_t i = ready.size(); i-- > 0;) {
    if (ready[i] != ctrl_c) continue;
    ready.erase(ready.begin(), ready.begin() + long(i) + 1);
    return 1;
  }
  return 0;
}

int keyboard_is_terminal() { return keyboard_terminal; }

void push_keys(const std::string& keys) {
  for (char ch : keys) pushed.push_back(static_cast<uint8_t>(ch));
}

void clear_pushed_keys() { pushed.clear(); }

void set_keyboard_fd(int fd, int is_terminal) {
  keyboard_fd = fd;
  keyboard_terminal = is_terminal;
  const char* decoded = test_hooks ? std::getenv("NEB_DECODE_KEYS") : nullptr;
  batch_decoded = decoded != nullptr && decoded[0] == '1';
  ready.clear();
  pending.clear();
  in_paste = paste_after_cr = last_pasted = 0;
  looked = 0;
  batch_next = batch_end = 0;
}

void reset_keyboard_state() {
  reply_wanted = 0;
  keys_when_too_small[0] = 0;
  pushed.clear();
  ready.clear();
  pending.clear();
  in_paste = paste_after_cr = last_pasted = 0;
  looked = 0;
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

int keyboard_is_raw() { return raw_active; }

// Only tcsetattr, so that it may run from a signal handler too.
void keyboard_leave_raw() {
  if (!raw_active) return;
  tcsetattr(keyboard_fd, TCSANOW, &saved_mode);
  raw_active = 0;
}

}  // namespace platform
