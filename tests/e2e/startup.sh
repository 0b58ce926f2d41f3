# The editor on a real terminal: sign-on and first window, an arrow key and F1
# arriving as their commands, ESC alone ending insert mode, and the terminal
# given back in its normal mode when the editor ends.
source "$(dirname "$0")/lib.sh"

printf 'first line\r\nsecond line\r\nthird line\r\n' > "$E2E_DIR/notes.txt"
start_terminal
type_text "$NEB notes.txt"
type_keys Enter
expect_row 1 "first line"
expect_row 3 "third line"

# Down arrow is ^D (down in column): the cursor goes to row 2.
type_keys Down
wait_cursor 1 0

# Insert mode until a lone ESC; the text goes in at the cursor.
type_text "iNEW "
type_keys Escape
sleep 0.3
expect_row 2 "NEW second line"

# A repeat loop stored with the count 0 does not run; F1 (repeat again)
# runs it once.
type_text "0<iF"
type_keys Escape
type_text ">"
type_keys Escape Escape
sleep 0.3
expect_row 2 "NEW second line"
type_keys F1
expect_row 2 "NEW Fsecond line"

type_keys C-x
wait_for '^notes.txt$'
type_text "stty -a | tr ' ;' '\n\n' | grep -Ex -- '-?(icanon|echo)' | tr '\n' ' ' > stty.out"
type_keys Enter
wait_file "$E2E_DIR/stty.out" '^icanon echo $'
expect_file "$E2E_DIR/notes.txt" 'first line\r\nNEW Fsecond line\r\nthird line\r\n'
expect_file "$E2E_DIR/notes.BAK" 'first line\r\nsecond line\r\nthird line\r\n'
echo "1 passed, 0 failed"
