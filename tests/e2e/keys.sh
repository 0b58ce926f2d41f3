# Keys a real terminal sends that are no plain PC keys: modified keys the
# editor has no command for change nothing, a paste in command mode is text,
# ^C stops a repeat loop that runs away and SIGTERM ends one.  Then --help
# and --version.
source "$(dirname "$0")/lib.sh"

printf 'alpha one\r\nbravo two\r\ncharlie\r\n' > "$E2E_DIR/keys.txt"
start_terminal

# Ctrl-PgUp, Shift-F5, Ctrl-Del, Shift-Ins and Ctrl-F1 leave the text and the
# cursor as they were: "X" then goes in where the cursor stood.  The editor
# reads them under both descriptions the suite uses.
for term in screen xterm-256color; do
  printf 'alpha one\r\nbravo two\r\ncharlie\r\n' > "$E2E_DIR/keys.txt"
  type_text "TERM=$term $NEB keys.txt"
  type_keys Enter
  expect_row 3 "charlie"
  type_text "drrrrrr"
  wait_cursor 1 6
  type_keys C-PPage S-F5 C-DC S-IC C-F1
  type_text "iX"
  type_keys Escape
  expect_row 2 "bravo Xtwo"
  expect_row 1 "alpha one"
  expect_row 3 "charlie"
  wait_cursor 1 7
  type_keys C-t
  wait_for 'Abort'
  type_text "y"
  type_text "clear; echo ended \$?"
  type_keys Enter
  wait_for '^ended 0$'
done

# A paste in command mode is inserted at the cursor and the editor stays in
# command mode: the letters of the text are not run as commands.
printf 'alpha one\r\nbravo two\r\ncharlie\r\n' > "$E2E_DIR/keys.txt"
type_text "$NEB keys.txt"
type_keys Enter
expect_row 3 "charlie"
type_text "d"
wait_cursor 1 0
tm set-buffer -- "kkdd
ix"
tm paste-buffer -p -t e2e
expect_row 2 "kkdd"
expect_row 3 "ixbravo two"
type_text "k"
expect_row 3 "ixravo two"
expect_row 4 "charlie"

# ^C stops a loop that restarts itself; the editor takes keys again.
type_text "<8&>"
type_keys Escape Escape
type_keys C-c
expect_row 25 "<> not complete"
type_text "<"
type_keys C-e C-r
type_text ">"
type_keys Escape Escape
type_keys C-c
expect_row 25 "<> not complete"
type_text "iZ"
type_keys Escape
wait_for 'Z'

# SIGTERM is acted on while a loop runs: the edit is abandoned, the file
# stays as it was.
type_text "<8&>"
type_keys Escape Escape
shell_pid=$(tm display-message -p -t e2e '#{pane_pid}')
neb_pid=$(pgrep -P "$shell_pid" -x neb)
kill -TERM "$neb_pid"
wait_for 'terminated by a signal'
type_text 'echo "status $?"'
type_keys Enter
wait_for '^status 1$'
expect_file "$E2E_DIR/keys.txt" 'alpha one\r\nbravo two\r\ncharlie\r\n'

# --help and --version print on standard output, on the terminal and into a
# file alike, with status 0; so does the usage text without arguments.
type_keys C-l
type_text "clear; $NEB --help; echo \"help \$?\""
type_keys Enter
wait_for '^help 0$'
wait_for '^Usage: neb filename'
type_text "$NEB --help > help.out; $NEB --version > version.out; $NEB > usage.out; echo \"done \$?\""
type_keys Enter
wait_file "$E2E_DIR/usage.out" '^  -c=configfile'
wait_for '^done 0$'
grep -q '^Usage: neb filename \[-b -i -l -o=f -r -s -t -w -# {-z -c=f}\]$' "$E2E_DIR/help.out" ||
  fail "help.out holds $(cat "$E2E_DIR/help.out")"
grep -Eq '^neb( [^ ]+)? - NEB \(1/10/86\)$' "$E2E_DIR/version.out" ||
  fail "version.out holds $(cat "$E2E_DIR/version.out")"
cmp -s "$E2E_DIR/help.out" "$E2E_DIR/usage.out" || fail "usage.out differs from help.out"
echo "1 passed, 0 failed"
