# Search and replace as users do it: a repeat loop of find and change last
# over the whole buffer, ended by the failing find.
source "$(dirname "$0")/lib.sh"

printf 'the cat sat\r\non the mat\r\na cat, a Cat\r\n' > "$E2E_DIR/pets.txt"
start_terminal
type_text "$NEB pets.txt"
type_keys Enter
expect_row 3 "a cat, a Cat"

type_text "100<fcat"
type_keys Escape
type_text "=dog"
type_keys Escape
type_text ">"
type_keys Escape Escape
expect_row 1 "the dog sat"
expect_row 3 "a dog, a dog"
expect_row 25 "<> not complete"

type_keys C-x
wait_for '^pets.txt$'
expect_file "$E2E_DIR/pets.txt" 'the dog sat\r\non the mat\r\na dog, a dog\r\n'
expect_file "$E2E_DIR/pets.BAK" 'the cat sat\r\non the mat\r\na cat, a Cat\r\n'
echo "1 passed, 0 failed"
