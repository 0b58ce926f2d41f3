# On a terminal, a name that cannot be edited gets the system's reason and
# the question for another name, never the offer to create it (a link into
# a missing directory, a FIFO too); the edit then
# goes on with the name typed.
source "$(dirname "$0")/lib.sh"

mkdir "$E2E_DIR/adir"
printf 'text\r\n' > "$E2E_DIR/notes.txt"
ln -s MISSING/X.TXT "$E2E_DIR/DANG"
mkfifo "$E2E_DIR/pipe"
start_terminal
type_text "$NEB adir"
type_keys Enter
wait_for '^Cannot open adir: Is a directory$'
wait_for '^Edit file\?'
screen_text | grep -q 'Create file' && fail "offered to create a directory"
type_text "nodir/x.txt"
type_keys Enter
wait_for '^Cannot create nodir/x.txt: nodir: No such file or directory$'
# A link into the missing directory is refused as the directory is.
type_text "DANG"
type_keys Enter
wait_for '^Cannot create DANG: MISSING: No such file or directory$'
# A FIFO is refused at once, never opened to wait for a writer.
type_text "pipe"
type_keys Enter
wait_for '^Cannot open pipe: not a regular file$'
type_text "notes.txt"
type_keys Enter
expect_row 1 "text"
type_text "iNEW "
type_keys Escape
expect_row 1 "NEW text"
type_keys C-x
wait_for '^notes.txt$'
expect_file "$E2E_DIR/notes.txt" 'NEW text\r\n'
[ ! -e "$E2E_DIR/nodir" ] || fail "a directory was made"
[ ! -e "$E2E_DIR/MISSING" ] || fail "the link's directory was made"
[ -p "$E2E_DIR/pipe" ] || fail "the FIFO was replaced"
echo "1 passed, 0 failed"
