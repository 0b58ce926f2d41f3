# The DOS shell command on a real terminal with the real /bin/sh: the
# command runs with the terminal in its normal mode, "!" asks for another,
# any other key returns to an intact window, and a missing interpreter gives
# the "Sorry" line.
source "$(dirname "$0")/lib.sh"

printf 'first line\r\nsecond line\r\n' > "$E2E_DIR/notes.txt"
start_terminal
type_text "$NEB notes.txt"
type_keys Enter
expect_row 1 "first line"

type_keys C-o
wait_for 'DOS command \(any key to resume edit when done\):'
type_text "stty -a | grep -o -- '-\?icanon' > modes.txt; echo one > ran.txt"
type_keys Enter
for ((i = 0; i < 100; i++)); do [ -s "$E2E_DIR/ran.txt" ] && break; sleep 0.05; done
[ "$(cat "$E2E_DIR/modes.txt")" = "icanon" ] || fail "terminal mode while the command ran: $(cat "$E2E_DIR/modes.txt")"

# "!" at the bell asks for the next command.
type_text "!"
wait_for 'DOS command \(any key'
type_text "echo two >> ran.txt"
type_keys Enter
wait_file "$E2E_DIR/ran.txt" '^two$'
type_text "x"
expect_row 1 "first line"
expect_row 2 "second line"
expect_file "$E2E_DIR/ran.txt" 'one\ntwo\n'

# The editor takes keys as commands again.
type_text "iNEW "
type_keys Escape
expect_row 1 "NEW first line"
type_keys C-x
wait_for '^notes.txt$'
expect_file "$E2E_DIR/notes.txt" 'NEW first line\r\nsecond line\r\n'

# Without an interpreter to start.
type_text "COMSPEC=/no/such/command.com $NEB notes.txt"
type_keys Enter
expect_row 1 "NEW first line"
type_keys C-o
wait_for 'DOS command \(any key'
type_text "dir"
type_keys Enter
wait_for "Sorry, but couldn't find COMMAND.COM\."
type_text "x"
expect_row 1 "NEW first line"
type_keys C-x
wait_for '^notes.txt$'
echo "1 passed, 0 failed"
