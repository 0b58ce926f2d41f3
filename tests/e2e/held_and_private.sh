# The edges of shared and private files, with real processes: a second
# editor ended by a signal at the read-only question leaves the first
# edit's work file alone; a file only its owner may read gives work,
# recovery and log files no one else may read, and its group and access
# control list are kept; a FIFO named as the file is refused at once; the
# final line shows after a ^X from a command file and from a repeat loop.
source "$(dirname "$0")/lib.sh"

cd "$E2E_DIR"

mode_of() { stat -c '%a' "$1"; }
wait_exists() {
  for ((i = 0; i < 100; i++)); do
    [ -e "$1" ] && return 0
    sleep 0.05
  done
  fail "$1 was never made"
}
# The second terminal cleared, so that nothing of the last run is seen.
clear_two() {
  text_two "clear"
  type_two Enter
  for ((i = 0; i < 100; i++)); do
    [ "$(tm capture-pane -p -t two | grep -c .)" = 1 ] && return 0
    sleep 0.05
  done
  fail "the second terminal was not cleared"
}

# ---- A second editor ended at the read-only question ----
printf 'one\r\n' > two.txt
start_terminal
start_second
type_text "$NEB two.txt"
type_keys Enter
expect_row 1 "one"
type_text "iA"
type_keys Escape
for sig in TERM HUP QUIT USR1; do
  clear_two
  text_two "$NEB two.txt 2> second.err; echo status-$sig \$?"
  type_two Enter
  wait_two 'Continue in read only mode\? \(y/n\)'
  kill -"$sig" "$(editor_of two)"
  wait_two "^status-$sig 1\$"
  [ -f 'two.$$1' ] || fail "SIG$sig at the question removed the first edit's work file"
  grep -q 'edit abandoned' second.err || fail "SIG$sig: $(cat second.err)"
done
type_keys C-x
wait_for '^two\.txt$'
expect_file two.txt 'Aone\r\n'
expect_file two.BAK 'one\r\n'
[ ! -e 'two.$$1' ] || fail "two.\$\$1 is left"
stop_terminal

# ---- The final line after ^X from a command file ----
printf 'abc\r\n' > cmd.txt
printf 'ix@[@X' > CMD
start_terminal
type_text "$NEB cmd.txt"
type_keys Enter
expect_row 1 "abc"
type_text "@"
wait_for 'Name of command file:'
type_text "CMD"
type_keys Enter
wait_for '^cmd\.txt$'
screen_text | grep -q 'Writing buffer' && fail "the end's screen was not cleared"
expect_file cmd.txt 'xabc\r\n'
# ... and after a ^X that ends a repeat loop.
type_text "clear; $NEB cmd.txt"
type_keys Enter
expect_row 1 "xabc"
type_text "2<iy"
type_keys Escape C-x
type_text ">"
type_keys Escape Escape
wait_for '^cmd\.txt$'
expect_file cmd.txt 'yxabc\r\n'

# ---- A FIFO as the file to edit: refused at once, another name asked ----
mkfifo pipe
type_text "clear; $NEB pipe"
type_keys Enter
wait_for '^Cannot open pipe: not a regular file$'
wait_for '^Edit file\?'
type_text "cmd.txt"
type_keys Enter
expect_row 1 "yxabc"
type_keys C-x
wait_for '^cmd\.txt$'
[ -p pipe ] || fail "the FIFO was replaced"
stop_terminal

# ---- Private files stay private ----
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null; then
  chmod 755 "$E2E_DIR"
  printf 'secret\r\n' > own.txt
  chmod 600 own.txt
  printf 'team\r\n' > team.txt
  chown 0:1236 team.txt
  chmod 640 team.txt
  start_terminal
  type_text "$NEB own.txt -l 2> own.err"
  type_keys Enter
  expect_row 1 "secret"
  type_text "iX"
  type_keys Escape
  [ "$(mode_of 'own.$$1')" = 600 ] || fail "the work file is $(mode_of 'own.$$1')"
  [ "$(mode_of BACKUP.LOG)" = 600 ] || fail "the log is $(mode_of BACKUP.LOG)"
  setpriv --reuid=1234 --regid=1234 --clear-groups cat 'own.$$1' > /dev/null 2>&1 &&
    fail "another user reads the work file"
  # ^B: the next work file of the cycle is private too.
  type_keys C-b
  wait_exists 'own.$$2'
  [ "$(mode_of 'own.$$2')" = 600 ] || fail "the cycle's file is $(mode_of 'own.$$2')"
  pid=$(editor_of e2e)
  kill -TERM "$pid"
  wait_gone "$pid"
  [ -f own.txt.rec.1 ] || fail "no recovery file: $(ls) $(cat own.err)"
  [ "$(mode_of own.txt.rec.1)" = 600 ] || fail "the recovery file is $(mode_of own.txt.rec.1)"
  expect_file own.txt 'secret\r\n'
  # A file of a group: the work file has that group and its bits.
  type_text "clear; $NEB team.txt"
  type_keys Enter
  expect_row 1 "team"
  [ "$(stat -c '%a %g' 'team.$$1')" = "640 1236" ] || fail "the work file is $(stat -c '%a %g' 'team.$$1')"
  type_text "iG"
  type_keys Escape C-x
  wait_for '^team\.txt$'
  [ "$(stat -c '%a %g' team.txt)" = "640 1236" ] || fail "team.txt is $(stat -c '%a %g' team.txt)"
  [ "$(stat -c '%a %g' team.BAK)" = "640 1236" ] || fail "team.BAK is $(stat -c '%a %g' team.BAK)"
  # An access control list is kept by the replace.
  if command -v setfacl > /dev/null && setfacl -m u:1234:r team.txt 2> /dev/null; then
    type_text "clear; $NEB team.txt"
    type_keys Enter
    expect_row 1 "Gteam"
    type_text "iH"
    type_keys Escape C-x
    wait_for '^team\.txt$'
    expect_file team.txt 'HGteam\r\n'
    getfacl -p team.txt 2> /dev/null | grep -q '^user:1234:r--' || fail "the ACL is gone: $(getfacl -p team.txt)"
    setpriv --reuid=1234 --regid=1234 --clear-groups cat team.txt > /dev/null ||
      fail "the user of the ACL cannot read team.txt"
    setpriv --reuid=1235 --regid=1235 --clear-groups cat team.txt > /dev/null 2>&1 &&
      fail "another user reads team.txt"
  else
    echo "no setfacl here: the ACL case is skipped"
  fi
else
  echo "not root or no setpriv: the private file cases are skipped"
fi
echo "1 passed, 0 failed"
