# The starting file changed by another program while it is being edited in
# a real terminal: this script is that program.  Cut short or rewritten in
# place, the file is kept as the other program left it, the message line
# says so as soon as the editor reads on, the output so far is kept as the
# recovery file named at the end, and the status is 1.  Put in place by a
# rename, the edit reads on in the file it opened, but the other program's
# file is not replaced: the whole output is kept apart in the same way.
source "$(dirname "$0")/lib.sh"

# 3500 lines of 4 digits: the buffer holds the first 3424 of them.
big_file() { seq -f '%04g' 1 3500 | sed 's/$/\r/' > "$E2E_DIR/big.txt"; }
start_terminal

run_changed() {
  local change=$1 left=$2
  big_file
  rm -f "$E2E_DIR/big.\$\$1" "$E2E_DIR/big.BAK" "$E2E_DIR"/big.txt.rec.*
  type_text "$NEB big.txt; echo \"status \$?\""
  type_keys Enter
  expect_row 1 "0001"
  type_text "iEDIT"
  type_keys Escape
  expect_row 1 "EDIT0001"
  (cd "$E2E_DIR" && eval "$change")
  # Writing the buffer reads on in the file.
  type_keys C-w
  wait_for '^big\.txt was changed by another program; no more is read from it'
  type_keys C-x
  wait_for '^status 1$'
  wait_for '^big\.txt was changed by another program during the edit\.$'
  wait_for '^big\.txt is left as it is\.$'
  wait_for '^The output so far is in big\.txt\.rec\.1; the rest of big\.txt was not read$'
  expect_file "$E2E_DIR/big.txt" "$left"
  [ ! -e "$E2E_DIR/big.BAK" ] || fail "a backup was made"
  # ^W wrote the edited first part; nothing was read after the change.
  cmp -s "$E2E_DIR/big.txt.rec.1" <(printf 'EDIT0001\r\n'; seq -f '%04g' 2 3424 | sed 's/$/\r/') ||
    fail "the recovery file holds $(wc -l < "$E2E_DIR/big.txt.rec.1") lines"
  type_text "clear"
  type_keys Enter
  wait_cursor 0 2
}

run_changed ': > big.txt' ''
run_changed "printf 'other text\\r\\n' > big.txt" 'other text\r\n'

# Renamed over: the edit reads on in the file it opened; the new file is
# left under the name, and the whole output is kept.
big_file
rm -f "$E2E_DIR"/big.txt.rec.* "$E2E_DIR/big.BAK"
type_text "$NEB big.txt; echo \"status \$?\""
type_keys Enter
expect_row 1 "0001"
(cd "$E2E_DIR" && printf 'new\r\n' > new.txt && mv new.txt big.txt)
type_keys C-w
wait_for '^3425$'
type_keys C-x
wait_for '^status 1$'
wait_for '^The output of the edit is in big\.txt\.rec\.1$'
cmp -s "$E2E_DIR/big.txt.rec.1" <(seq -f '%04g' 1 3500 | sed 's/$/\r/') || fail "the recovery file is not the whole file"
expect_file "$E2E_DIR/big.txt" 'new\r\n'
[ ! -e "$E2E_DIR/big.BAK" ] || fail "a backup was made"
echo "3 passed, 0 failed"
