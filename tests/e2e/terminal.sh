# The editor at home in the terminal: a larger terminal is a larger screen and
# a resize is followed; a too small one gets a notice and no key runs until it
# is large enough; without a usable terminal description the edit goes on in
# tty mode; a stop and continue gives the raw keyboard and the screen back; a
# crash gives the terminal back and ends with the signal's status; the
# UTF-8 locale reads UTF-8 text as its characters, shown and edited as such.
source "$(dirname "$0")/lib.sh"

long=$(printf 'x%.0s' $(seq 1 150))
for i in $(seq 1 60); do printf 'line %d %s\r\n' "$i" "$long"; done > "$E2E_DIR/long.txt"
printf 'first line\r\nsecond line\r\nthird line\r\n' > "$E2E_DIR/notes.txt"

# ---- 120x40: forty rows of text, the columns beyond 80 shown; 80x25 and back.
start_terminal 120 40
type_text "$NEB long.txt"
type_keys Enter
expect_row 40 "line 40 $(printf 'x%.0s' $(seq 1 112))"
# To line 51: the end of the buffer is in view, so line 60 is on the last row.
type_text "50d"
wait_cursor 30 0
expect_row 40 "line 60 $(printf 'x%.0s' $(seq 1 112))"
resize_terminal 80 25
expect_row 25 "line 60 $(printf 'x%.0s' $(seq 1 72))"
wait_cursor 15 0
resize_terminal 120 40
expect_row 31 "line 51 $(printf 'x%.0s' $(seq 1 112))"
wait_cursor 30 0
# A window of 40 lines is accepted; ^T abandons the edit.
type_keys C-t
wait_for 'Abort'
type_text "y"
wait_for '^\$ ?$'
type_text "clear; $NEB long.txt -40"
type_keys Enter
expect_row 40 "line 40 $(printf 'x%.0s' $(seq 1 112))"
screen_text | grep -q 'Invalid window size' && fail "-40 refused on a 40-row screen"
type_keys C-t
wait_for 'Abort'
type_text "y"
wait_for '^\$ ?$'
stop_terminal

# ---- 60x10: the notice, a key refused, then the edit once the terminal is 80x25.
start_terminal 60 10
type_text "$NEB notes.txt"
type_keys Enter
wait_for 'at least 40x12'
wait_for 'This one is 60x10'
type_text "x"  # would delete a character
resize_terminal 80 25
expect_row 1 "first line"
type_text "iNEW "
type_keys Escape
expect_row 1 "NEW first line"
type_keys C-x
wait_for '^notes.txt$'
expect_file "$E2E_DIR/notes.txt" 'NEW first line\r\nsecond line\r\nthird line\r\n'
stop_terminal

# ---- No usable description: one line says so, the edit is in tty mode.
start_terminal
for term in dumb no-such-terminal; do
  printf 'first line\r\nsecond line\r\nthird line\r\n' > "$E2E_DIR/notes.txt"
  type_text "clear; TERM=$term $NEB notes.txt"
  type_keys Enter
  wait_for "the terminal \"$term\" cannot show the screen: tty mode"
  wait_for '^neb>$'
  type_text "3v"
  type_keys Enter
  wait_for '^third line$'
  wait_for '^/\\first line$'
  type_text "ixyz"
  type_keys Enter Escape Enter
  wait_for '^\+\^\[$'
  type_keys C-x Enter
  wait_for '^notes.txt$'
  expect_file "$E2E_DIR/notes.txt" 'xyz\r\nfirst line\r\nsecond line\r\nthird line\r\n'
done
stop_terminal

# ---- Stopped (SIGSTOP, SIGTSTP) and continued by the shell's fg: keys work at once.
start_terminal
printf 'first line\r\nsecond line\r\nthird line\r\n' > "$E2E_DIR/notes.txt"
# (A sanitizer build would report the crash itself and end with status 1.)
type_text "ASAN_OPTIONS=\$ASAN_OPTIONS:handle_segv=0 $NEB notes.txt"
type_keys Enter
expect_row 1 "first line"
pid=$(program_pid)
for sig in STOP TSTP; do
  kill -"$sig" "$pid"
  wait_for 'Stopped'
  type_text "clear; fg"
  type_keys Enter
  expect_row 1 "first line"
  wait_cursor 0 0
done
type_text "iA"
type_keys Escape
expect_row 1 "Afirst line"
# A crash from outside: the shell gets its terminal back, and the status.
kill -SEGV "$pid"
wait_for '^\$ ?$'
type_text "echo status=\$?; stty -a | tr ' ;' '\n\n' | grep -Ex -- '-?(icanon|echo)' | tr '\n' ' ' > stty.out"
type_keys Enter
wait_for '^status=139$'
wait_file "$E2E_DIR/stty.out" '^icanon echo $'
expect_file "$E2E_DIR/notes.txt" 'first line\r\nsecond line\r\nthird line\r\n'
stop_terminal

# ---- UTF-8 text: in a UTF-8 locale each valid sequence is one character of
# the text, shown, moved over, deleted and typed as one; a broken sequence
# keeps its PC glyphs, a byte each.
start_terminal
printf 'Gr\xc3\xbc\xc3\x9fe aus K\xc3\xb6ln\r\n\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e text\r\nbroken \xc3( end\r\n' > "$E2E_DIR/utf.txt"
type_text "LC_ALL=C.UTF-8 $NEB utf.txt"
type_keys Enter
expect_row 1 "Grüße aus Köln"
expect_row 2 "日本語 text"
expect_row 3 "broken ├( end"
type_text "2r"
wait_cursor 0 2
type_text "k"
expect_row 1 "Grße aus Köln"
# A wide character is one step of two columns.
type_text "dr"
wait_cursor 1 2
type_text "k"
expect_row 2 "日語 text"
type_text "r"
wait_cursor 1 4
# The broken sequence's lead byte is a character of its own.
type_text "d8r"
wait_cursor 2 8
type_text "i"
type_text "é"
type_keys Escape
expect_row 3 "broken ├é( end"
wait_cursor 2 9
type_keys C-x
wait_for '^\$ ?$'
expect_file "$E2E_DIR/utf.txt" 'Gr\xc3\x9fe aus K\xc3\xb6ln\r\n\xe6\x97\xa5\xe8\xaa\x9e text\r\nbroken \xc3\xc3\xa9( end\r\n'
stop_terminal

# On a terminal narrower than the screen the part in view shows the
# characters too, and follows the cursor over them.
start_terminal 50 15
printf 'Gr\xc3\xbc\xc3\x9fe aus K\xc3\xb6ln\r\n%s\xc3\xa9nde\r\n' "$(printf 'x%.0s' $(seq 1 60))" > "$E2E_DIR/narrow.txt"
type_text "LC_ALL=C.UTF-8 $NEB narrow.txt"
type_keys Enter
expect_row 1 "Grüße aus Köln"
type_text "d62r"
wait_for 'énde'
type_keys C-t
wait_for 'Abort'
type_text "y"
wait_for '^\$ ?$'
stop_terminal

# Turned off, and in a locale that is not UTF-8, each byte is a character
# shown as its PC glyph (or as "?" where the terminal takes no UTF-8).
start_terminal
printf 'Gr\xc3\xbc\xc3\x9fe aus K\xc3\xb6ln\r\n' > "$E2E_DIR/pc.txt"
type_text "LC_ALL=C.UTF-8 NEB_UTF8=0 $NEB pc.txt"
type_keys Enter
expect_row 1 "Gr├╝├ƒe aus K├╢ln"
type_text "3r"
wait_cursor 0 3
type_keys C-t
wait_for 'Abort'
type_text "y"
wait_for '^\$ ?$'
type_keys C-l
type_text "LC_ALL=C $NEB pc.txt"
type_keys Enter
expect_row 1 "Gr????e aus K??ln"
type_text "3r"
wait_cursor 0 3
type_keys C-t
wait_for 'Abort'
type_text "y"
wait_for '^\$ ?$'
expect_file "$E2E_DIR/pc.txt" 'Gr\xc3\xbc\xc3\x9fe aus K\xc3\xb6ln\r\n'
echo "1 passed, 0 failed"
