# A short edit on a real terminal: move, insert, kill a line, save a line and
# get it back elsewhere, exit; the screen on the way and the bytes written.
source "$(dirname "$0")/lib.sh"

printf 'alpha\r\nbravo\r\ncharlie\r\ndelta\r\necho\r\n' > "$E2E_DIR/list.txt"
start_terminal
type_text "$NEB list.txt"
type_keys Enter
expect_row 5 "echo"

type_text "d"
type_text "iNEW "
type_keys Escape
expect_row 2 "NEW bravo"

type_text "d"
type_keys C-k          # kill "charlie"
expect_row 3 "delta"
expect_row 4 "echo"

type_text "s"          # save "delta"
type_text "b"
type_text "g"          # and get it above line 1
expect_row 1 "delta"
expect_row 2 "alpha"
expect_row 3 "NEW bravo"
expect_row 4 "delta"
expect_row 5 "echo"

type_keys C-x
wait_for '^list.txt$'
expect_file "$E2E_DIR/list.txt" 'delta\r\nalpha\r\nNEW bravo\r\ndelta\r\necho\r\n'
expect_file "$E2E_DIR/list.BAK" 'alpha\r\nbravo\r\ncharlie\r\ndelta\r\necho\r\n'
echo "1 passed, 0 failed"
