# Every terminal size: 80x24 is a whole screen of 24 rows; narrower and
# shorter ones down to 40x12 show the columns around the cursor with the
# message line folded onto the last rows, and the help a screenful at a time;
# below that only the notice, but ^X, ^T and the questions still work; a
# resize between any two sizes is followed; `v` rewrites the whole terminal.
source "$(dirname "$0")/lib.sh"

xs() { printf 'x%.0s' $(seq 1 "$1"); }
make_file() {
  for i in $(seq 1 60); do printf 'line %02d %s\r\n' "$i" "$(xs 60)"; done > "$E2E_DIR/long.txt"
}
# The file with END added to line 21.
expected_file() {
  for i in $(seq 1 60); do
    if [ "$i" = 21 ]; then printf 'line 21 %sEND\r\n' "$(xs 60)"; else printf 'line %02d %s\r\n' "$i" "$(xs 60)"; fi
  done
}

# A key typed at a help page; then the screen once it has changed and
# settled (two captures alike).
next_page() {
  local before now
  before=$(screen_text)
  type_text "$1"
  for ((i = 0; i < 100; i++)); do
    now=$(screen_text)
    if [ "$now" != "$before" ]; then
      sleep 0.05
      [ "$(screen_text)" = "$now" ] && break
    fi
    sleep 0.05
  done
  screen_text
}

# The terminal row (1-based) that shows TEXT at its end, or nothing.
row_ending() { screen_text | sed 's/ *$//' | grep -n -- "$1\$" | head -1 | cut -d: -f1; }

# ---- An edit at each size: to line 21, to its end (column 68, beyond a
# narrow terminal's edge), END inserted there.  The row of the current line
# shows the columns up to the cursor and the cursor stands after END; the
# insert indicator is read on the message line; the file is checked.
# COLUMNS ROWS, the part of line 21 in view with END, the message line's row.
for size in "80 24|line 21 $(xs 60)END|24" "50 15|$(xs 38)END|14" "40 12|$(xs 28)END|11"; do
  IFS='|' read -r dims shown message_row <<<"$size"
  make_file
  start_terminal $dims
  type_text "$NEB long.txt"
  type_keys Enter
  wait_for '^line 01 x'
  type_text "20d."
  type_text "iEND"
  wait_for "^$shown\$"
  expect_row "$message_row" "### Insert Mode ###"
  row=$(row_ending "$shown")
  [ -n "$row" ] || fail "$dims: line 21 not in view"
  [ "$(screen_row "$row")" = "$shown" ] || fail "$dims: row $row is '$(screen_row "$row")'"
  wait_cursor $((row - 1)) ${#shown}
  type_keys Escape
  type_keys C-x
  wait_for '^\$ ?$'
  cmp -s "$E2E_DIR/long.txt" <(expected_file) || fail "$dims: long.txt holds $(grep -c END "$E2E_DIR/long.txt") END"
  stop_terminal
done

# ---- The help at 80x24: both pages whole, as on a 25-row screen but for the
# last row.
make_file
start_terminal 80 24
type_text "$NEB long.txt"
type_keys Enter
wait_for '^line 01 x'
type_text "?"
expect_row 22 "Press space to exit, anything else for command list"
expect_row 1 'Parameter : cur val (1=y, 0=n)    Prev 16 cmds:^@^@^@^@^@^@^@^@^@^@^@^@^@^@^@?'
expect_row 17 "#5: <>"
wait_for '^long.txt - NEB .*Rpt:1/5$'
[ "$(screen_text | tail -1 | sed 's/ *$//' | cut -c1-14)" = "long.txt - NEB" ] || fail "the status is not on row 24"
type_text "x"
expect_row 1 "Commands (n => count allowed):"
expect_row 23 "^X-any character ^U-user set  -- ^W-word of ^..  ^N-not in word of ^.."
expect_row 24 "Press any key to resume"
type_text "x"
expect_row 1 "line 01 $(xs 60)"
type_keys C-t
wait_for 'Abort'
type_text "y"
wait_for '^\$ ?$'
stop_terminal

# ---- The help at 40x12: a screenful at a time, each row folded onto two
# terminal rows so that all 80 columns are read.  Every page is gone through
# and the text of every page seen.
start_terminal 40 12
type_text "$NEB long.txt"
type_keys Enter
wait_for '^line 01 x'
type_text "?"
expect_row 1 "Parameter : cur val (1=y, 0=n)    Prev 1"
expect_row 2 "6 cmds:^@^@^@^@^@^@^@^@^@^@^@^@^@^@^@?"
expect_row 9 "Press any key for more"
seen=$(screen_text)
for ((page = 0; page < 10; page++)); do
  screen_text | grep -q '^Press space to exit' && break
  seen+=$'\n'$(next_page m)
done
wait_for '^ommand list$'
# The status is read on the folded message line of the question's page.
expect_row 11 "long.txt - NEB (1/10/86) - IBM-PC Chrs l"
expect_row 12 "eft:+25799 Last line:60 Rpt:1/5"
for text in '^D disp line:7  S-Scroll window:0  V-Virt$' '^Find: \|\|$' '^#5: <>$'; do
  grep -Eq -- "$text" <<<"$seen" || fail "the parameter pages never showed /$text/"
done
type_text "c"
expect_row 1 "Commands (n => count allowed):"
seen=$(screen_text)
for ((page = 0; page < 10; page++)); do
  screen_text | grep -q '^Press any key to resume' && break
  seen+=$'\n'$(next_page m)
done
wait_for '^Press any key to resume'
for text in '^   n\^W Write buffer       \^X Exit, end e$' '^dit    n\^Y Yank file$' '^\^X-any character \^U-user set  -- \^W-word$'; do
  grep -Eq -- "$text" <<<"$seen" || fail "the command pages never showed /$text/"
done
type_text "x"
expect_row 1 "line 01 $(xs 32)"
type_keys C-t
wait_for 'Abort'
type_text "y"
wait_for '^\$ ?$'
stop_terminal

# ---- 20x5, below the smallest size: the notice, a key refused, but ^T (with
# its question, read on the last row), ^C at that question and ^X end the edit.
make_file
start_terminal 20 5
for ending in abort interrupt exit; do
  type_text "clear; $NEB long.txt"
  type_keys Enter
  wait_for '^This one is 20x5\.$'
  type_text "x"  # would delete a character
  case $ending in
    abort)
      type_keys C-t
      wait_for 'are you sure\?$'
      type_text "y" ;;
    interrupt)
      type_keys C-t
      wait_for 'are you sure\?$'
      type_keys C-c
      wait_for 'sure\? \(y/n\)$'
      type_text "y" ;;
    exit)
      type_keys C-x ;;
  esac
  wait_for '^\$ ?$'
  cmp -s "$E2E_DIR/long.txt" <(for i in $(seq 1 60); do printf 'line %02d %s\r\n' "$i" "$(xs 60)"; done) ||
    fail "$ending at 20x5 changed long.txt"
done
stop_terminal

# ---- A resize from 120x40 to 40x12 and back: the current line and the
# cursor stay in view at each size, and an edit made at 40x12 is kept.
make_file
start_terminal 120 40
type_text "$NEB long.txt"
type_keys Enter
expect_row 40 "line 40 $(xs 60)"
type_text "20d"
wait_cursor 20 0
resize_terminal 40 12
wait_for "^line 21 $(xs 32)\$"
row=$(row_ending "line 21 $(xs 32)")
wait_cursor $((row - 1)) 0
type_text ".iEND"
type_keys Escape
wait_for "^$(xs 28)END\$"
row=$(row_ending "$(xs 28)END")
wait_cursor $((row - 1)) 31
resize_terminal 120 40
wait_for "^line 21 $(xs 60)END\$"
row=$(row_ending "line 21 $(xs 60)END")
wait_cursor $((row - 1)) 71
expect_row 1 "line 01 $(xs 60)"
type_keys C-x
wait_for '^long.txt$'
cmp -s "$E2E_DIR/long.txt" <(expected_file) || fail "the edit across resizes was not kept"
stop_terminal

# ---- `v` rewrites the whole terminal: what another program wrote over the
# screen goes.
make_file
start_terminal
type_text "$NEB long.txt"
type_keys Enter
expect_row 25 "line 25 $(xs 60)"
tty=$(tm display-message -p -t e2e '#{pane_tty}')
printf '\033[3;5HSTRAY TEXT FROM ELSEWHERE\033[20;1H\033[2K' > "$tty"
wait_for 'STRAY TEXT FROM ELSEWHERE'
type_text "v"
expect_row 3 "line 03 $(xs 60)"
expect_row 20 "line 20 $(xs 60)"
screen_text | grep -q STRAY && fail "v left the stray text"
wait_cursor 0 0
# So does the redraw after a resize.
printf '\033[5;5HSTRAY AGAIN' > "$tty"
wait_for 'STRAY AGAIN'
resize_terminal 80 24
expect_row 5 "line 05 $(xs 60)"
screen_text | grep -q STRAY && fail "the resize left the stray text"
type_keys C-t
wait_for 'Abort'
type_text "y"
wait_for '^\$ ?$'
stop_terminal
echo "1 passed, 0 failed"
