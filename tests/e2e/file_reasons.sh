# On a terminal, a name that cannot be edited gets the system's reason and
# the question for another name, never the offer to create it; the edit then
# goes on with the name typed.
source "$(dirname "$0")/lib.sh"

mkdir "$E2E_DIR/adir"
printf 'text\r\n' > "$E2E_DIR/notes.txt"
start_terminal
type_text "$NEB adir"
type_keys Enter
wait_for '^Cannot open adir: Is a directory$'
wait_for '^Edit file\?'
screen_text | grep -q 'Create file' && fail "offered to create a directory"
type_text "nodir/x.txt"
type_keys Enter
wait_for '^Cannot create nodir/x.txt: nodir: No such file or directory$'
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
echo "1 passed, 0 failed"
