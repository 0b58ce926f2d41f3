# Shared helpers of the end-to-end tests: a private tmux server with one
# window (80x25 unless asked) running a plain shell, keys typed into it, its
# screen read back.  E2E_TERM names the terminal the shell and the programs
# see (screen by default; the suite runs every script with xterm-256color
# too).
set -euo pipefail

# Without tmux there is no terminal to run in: the test is skipped (CTest
# reads status 77 as "skipped"), not failed.
if ! command -v tmux >/dev/null; then
  echo "skipped: tmux is not installed (apt-get install tmux)"
  exit 77
fi

: "${NEB_BINARY_DIR:?}"
NEB="$NEB_BINARY_DIR/neb"
E2E_DIR=$(mktemp -d /tmp/neb-e2e.XXXXXX)
E2E_SOCKET="neb-e2e-$$"
# The editor run straight from a script keeps its private folder in the
# test's directory too, as the shell in the window does (its HOME is there).
export XDG_STATE_HOME="$E2E_DIR/.local/state"
E2E_FAILED=0

tm() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  tm kill-server 2>/dev/null || true
  # A failed run's files are listed, not left behind in the temporary folder.
  if [ "$E2E_FAILED" != 0 ]; then ls -l "$E2E_DIR" >&2 || true; fi
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

E2E_TERM=${E2E_TERM:-screen}

# Starts the window (COLUMNS ROWS, 80 25 unless given) with a plain shell in
# the test's directory.  The sanitizers' settings of the suite reach the
# programs run there, so that a sanitizer build reports no leaks over the
# screen at the end.
start_terminal() {
  local width=${1:-80} height=${2:-25}
  tm new-session -d -x "$width" -y "$height" -s e2e -c "$E2E_DIR" \
    "env -i PATH=/usr/bin:/bin HOME=$E2E_DIR HISTFILE=/dev/null TERM=$E2E_TERM PS1='$ ' ESCDELAY=${ESCDELAY:-50} ASAN_OPTIONS=${ASAN_OPTIONS:-} bash --norc --noprofile"
  # The window keeps the size it is given, whatever client looks at it.
  tm set-option -t e2e window-size manual 2>/dev/null || true
  wait_for '\$'
}

# Ends the window and its server, and waits until the server is gone, so that
# the next start_terminal gets a new one.
stop_terminal() {
  tm kill-server 2>/dev/null || true
  for ((i = 0; i < 100; i++)); do
    tm list-sessions >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "the terminal's server did not end"
}

# The window takes another size; the programs in it get SIGWINCH.
resize_terminal() { tm resize-window -t e2e -x "$1" -y "$2"; }

# The process id of the program the shell runs in the foreground.
program_pid() {
  local shell_pid
  shell_pid=$(tm display-message -p -t e2e '#{pane_pid}')
  pgrep -P "$shell_pid" | head -1
}

# The editor that a window's shell runs (window e2e unless named), by its
# parent; waits for it to start.
editor_of() {
  local shell_pid
  shell_pid=$(tm display-message -p -t "${1:-e2e}" '#{pane_pid}')
  for ((i = 0; i < 100; i++)); do
    pgrep -P "$shell_pid" -x neb && return 0
    sleep 0.05
  done
  fail "no editor running in ${1:-e2e}"
}

# Waits until process PID has ended.
wait_gone() {
  for ((i = 0; i < 100; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  fail "the editor did not end"
}

# A second terminal (window two) of the same server, for a second editor.
start_second() {
  tm new-session -d -x 80 -y 25 -s two -c "$E2E_DIR" \
    "env -i PATH=/usr/bin:/bin HOME=$E2E_DIR HISTFILE=/dev/null TERM=$E2E_TERM PS1='$ ' bash --norc --noprofile"
  wait_two '\$'
}
type_two() { tm send-keys -t two "$@"; }
text_two() { tm send-keys -t two -l "$1"; }
wait_two() {
  for ((i = 0; i < 100; i++)); do
    tm capture-pane -p -t two | grep -Eq -- "$1" && return 0
    sleep 0.05
  done
  E2E_FAILED=1
  echo "FAIL: second terminal never showed /$1/" >&2
  tm capture-pane -p -t two >&2
  exit 1
}

# Types into the window: arguments as tmux send-keys takes them.
type_keys() { tm send-keys -t e2e "$@"; }
type_text() { tm send-keys -t e2e -l "$1"; }

screen_text() { tm capture-pane -p -t e2e; }

# Waits until the screen shows the extended regular expression.
wait_for() {
  local pattern=$1 tries=${2:-100}
  for ((i = 0; i < tries; i++)); do
    if screen_text | grep -Eq -- "$pattern"; then return 0; fi
    sleep 0.05
  done
  fail "screen never showed /$pattern/"
}

# The text of a screen row, 1-based, trailing blanks removed.
screen_row() { screen_text | sed -n "${1}p" | sed 's/ *$//'; }

cursor_position() { tm display-message -p -t e2e '#{cursor_y} #{cursor_x}'; }

fail() {
  E2E_FAILED=1
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  screen_text >&2 || true
  exit 1
}

expect_row() {
  local row=$1 want=$2 got
  for ((i = 0; i < 60; i++)); do
    got=$(screen_row "$row")
    [ "$got" = "$want" ] && return 0
    sleep 0.05
  done
  fail "row $row is '$got', expected '$want'"
}

expect_file() {
  local file=$1 want=$2
  cmp -s "$file" <(printf '%b' "$want") || fail "$file holds $(od -c "$file" | head -5)"
}

# Waits until the cursor stands at ROW COL (0-based, as tmux counts).
wait_cursor() {
  local want="$1 $2"
  for ((i = 0; i < 100; i++)); do
    [ "$(cursor_position)" = "$want" ] && return 0
    sleep 0.05
  done
  fail "cursor at $(cursor_position), expected $want"
}

# Waits until FILE exists and holds a line matching the extended regular
# expression: a command typed into the shell has then run.
wait_file() {
  local file=$1 pattern=$2
  for ((i = 0; i < 100; i++)); do
    [ -f "$file" ] && grep -Eq -- "$pattern" "$file" && return 0
    sleep 0.05
  done
  fail "$file never held /$pattern/: $(cat "$file" 2>/dev/null)"
}
