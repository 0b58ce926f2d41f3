# The command line other programs use, on a real terminal: less's
# `$EDITOR +N file` opens at line N with the window around it, several names
# are edited one after another on the same terminal (^X, then ^T for the
# next), visudo's `$EDITOR -- file` edits a name after the "--", and the
# shell gets the run's status.
source "$(dirname "$0")/lib.sh"

cd "$E2E_DIR"
for ((i = 1; i <= 100; i++)); do printf 'line %d\n' "$i"; done > long.txt
cp long.txt long.orig
printf 'other\r\n' > other.txt
printf 'dash\n' > ./-dash.txt

start_terminal
type_text "$NEB +60 long.txt other.txt; echo \"ended \$?\""
type_keys Enter
# The current line stands on the window's home line, the cursor at its start.
wait_for '^line 60$'
row=$(screen_text | grep -n '^line 60$' | cut -d: -f1)
wait_cursor "$((row - 1))" 0
type_text "iX"
type_keys Escape
wait_for '^Xline 60$'
type_keys C-x
# The second edit gets its own first screen.
expect_row 1 "other"
type_text "iY"
type_keys Escape
expect_row 1 "Yother"
type_keys C-t
wait_for 'Abort, are you sure'
type_text "y"
wait_for '^ended 0$'
sed '60s/^/X/' long.orig | cmp -s - long.txt || fail "long.txt: $(sed -n 60p long.txt)"
expect_file other.txt 'other\r\n'
[ ! -e other.BAK ] && [ ! -e 'other.$$1' ] || fail "the aborted edit left: $(ls)"

type_text "clear; $NEB -nob -- -dash.txt; echo \"ended \$?\""
type_keys Enter
expect_row 1 "dash"
type_text "iZ"
type_keys Escape
type_keys C-x
wait_for '^ended 0$'
expect_file ./-dash.txt 'Zdash\n'

# A switch declined ends with a failure the calling program sees.
type_text "clear; $NEB -q other.txt; echo \"ended \$?\""
type_keys Enter
wait_for 'Unknown switch -q: Ignore and continue\? \(y/n\)'
type_text "n"
wait_for '^ended 1$'
expect_file other.txt 'other\r\n'
echo "1 passed, 0 failed"
