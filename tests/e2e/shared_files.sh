# Files shared with other programs and users, with real processes: two
# editors on one name (the second is told and goes on read-only, neither
# edit is lost), a work file left by an editor that was killed, a symbolic
# link, a second hard link, the owner of another user's file, and a file in
# a folder its users may not write.
source "$(dirname "$0")/lib.sh"

# Edits FILE in batch mode: insert TEXT before the first line, exit.
batch_edit() { printf 'i%s\033\030' "$2" | "$NEB" "$1" > /dev/null; }
no_file() { [ ! -e "$1" ] || fail "$1 is still there"; }

cd "$E2E_DIR"

# ---- Two editors on one file ----
printf 'one\r\n' > two.txt
start_terminal
start_second
type_text "$NEB two.txt"
type_keys Enter
expect_row 1 "one"
text_two "$NEB two.txt"
type_two Enter
wait_two '^Unable to create output work file: two\.\$\$1$'
wait_two '^two\.\$\$1 is held by another running edit\.$'
wait_two 'Continue in read only mode\? \(y/n\)'
text_two "y"
wait_two '^one'
text_two "iB"
type_two Escape C-x
wait_two '^R/O, no changes: two\.txt$'
type_text "iA"
type_keys Escape C-x
wait_for '^two\.txt$'
expect_file two.txt 'Aone\r\n'
expect_file two.BAK 'one\r\n'
no_file 'two.$$1'

# ---- a.txt and a.md share the work name a.$$1 ----
printf 'text\r\n' > a.txt
printf 'mark\r\n' > a.md
type_text "clear; $NEB a.txt"
type_keys Enter
expect_row 1 "text"
text_two "clear; $NEB a.md"
type_two Enter
wait_two '^a\.\$\$1 is held by another running edit\.$'
text_two "y"
wait_two '^mark'
type_two C-x
wait_two '^R/O, no changes: a\.md$'
type_text "iT"
type_keys Escape C-x
wait_for '^a\.txt$'
expect_file a.txt 'Ttext\r\n'
expect_file a.md 'mark\r\n'
no_file 'a.$$1'

# ---- A work file left by an editor that was killed is replaced ----
type_text "clear; $NEB a.md"
type_keys Enter
expect_row 1 "mark"
[ -e 'a.$$1' ] || fail "no work file while editing"
shell_pid=$(tm display-message -p -t e2e '#{pane_pid}')
editor_pid=$(pgrep -P "$shell_pid" -x neb) || fail "no editor process under the shell"
kill -KILL "$editor_pid"
wait_for '\$ *$'
[ -e 'a.$$1' ] || fail "the killed editor left no work file"
batch_edit a.md M
expect_file a.md 'Mmark\r\n'
no_file 'a.$$1'

# ---- A symbolic link: the target is edited, the link stays ----
mkdir sub
printf 'target\r\n' > sub/real.txt
ln -s sub/real.txt link.txt
batch_edit link.txt L
[ "$(readlink link.txt)" = sub/real.txt ] || fail "link.txt is no longer the link"
expect_file sub/real.txt 'Ltarget\r\n'
expect_file sub/real.BAK 'target\r\n'
no_file link.BAK
no_file 'sub/real.$$1'

# ---- A second hard link sees the edit ----
printf 'both\r\n' > hard.txt
ln hard.txt other.txt
batch_edit hard.txt H
expect_file other.txt 'Hboth\r\n'
[ hard.txt -ef other.txt ] || fail "hard.txt and other.txt are no longer one file"
expect_file hard.BAK 'both\r\n'
no_file 'hard.$$1'

# ---- The owner of another user's file ----
if [ "$(id -u)" = 0 ]; then
  # Root edits a user's file: the new file is the user's, with its mode.
  printf 'mine\r\n' > own.txt
  chown 1234:1234 own.txt
  chmod 640 own.txt
  batch_edit own.txt O
  expect_file own.txt 'Omine\r\n'
  [ "$(stat -c '%u:%g %a' own.txt)" = "1234:1234 640" ] || fail "own.txt is $(stat -c '%u:%g %a' own.txt)"

  # A user edits a file of another user's that the user may write: a new
  # file could not be the other user's, so the file is rewritten in place.
  command -v setpriv > /dev/null || { echo "no setpriv: the user case is skipped"; echo "1 passed, 0 failed"; exit 0; }
  mkdir shared
  chmod 777 shared
  chmod 755 "$E2E_DIR"
  printf 'theirs\r\n' > shared/g.txt
  chown 1235:1235 shared/g.txt
  chmod 666 shared/g.txt
  inode=$(stat -c %i shared/g.txt)
  printf 'iU\033\030' | setpriv --reuid=1234 --regid=1234 --clear-groups "$NEB" shared/g.txt > /dev/null
  expect_file shared/g.txt 'Utheirs\r\n'
  expect_file shared/g.BAK 'theirs\r\n'
  [ "$(stat -c '%u:%g %a %i' shared/g.txt)" = "1235:1235 666 $inode" ] ||
    fail "shared/g.txt is $(stat -c '%u:%g %a %i' shared/g.txt)"
  no_file 'shared/g.$$1'

  # A file two users may write, in a folder neither may: each edit's work
  # file is in its own user's private folder, and the file itself is locked,
  # so the second edit is still held off; the first saves in place.
  mkdir locked st1 st2
  printf 'both\r\n' > locked/f.txt
  chmod 666 locked/f.txt
  chown 1234:1234 st1
  chown 1235:1235 st2
  inode=$(stat -c %i locked/f.txt)
  type_text "clear; XDG_STATE_HOME=$E2E_DIR/st1 setpriv --reuid=1234 --regid=1234 --clear-groups $NEB locked/f.txt"
  type_keys Enter
  expect_row 1 "both"
  text_two "clear; XDG_STATE_HOME=$E2E_DIR/st2 setpriv --reuid=1235 --regid=1235 --clear-groups $NEB locked/f.txt"
  type_two Enter
  wait_two '^locked/f\.txt is held by another running edit\.$'
  wait_two 'Continue in read only mode\? \(y/n\)'
  text_two "n"
  wait_two '\$ *$'
  type_text "iA"
  type_keys Escape C-x
  wait_for '^locked/f\.txt$'
  expect_file locked/f.txt 'Aboth\r\n'
  [ "$(stat -c '%u %a %i' locked/f.txt)" = "0 666 $inode" ] || fail "locked/f.txt is $(stat -c '%u %a %i' locked/f.txt)"
  [ "$(ls -A locked)" = f.txt ] || fail "locked holds $(ls -A locked)"
  [ "$(stat -c '%u %a' st1/neb)" = "1234 700" ] || fail "st1/neb is $(stat -c '%u %a' st1/neb)"
  expect_file st1/neb/f.txt-*.BAK 'both\r\n'
  [ -z "$(ls -A st2/neb 2>/dev/null)" ] || fail "the second edit left $(ls -A st2/neb)"
else
  echo "not root: the owner cases are skipped"
fi
echo "1 passed, 0 failed"
