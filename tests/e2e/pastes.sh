# Pastes from a real terminal (tmux's bracketed paste): a megabyte in insert
# mode goes in whole; a paste at each kind of question answers nothing, and
# at a prompt or a find pattern what does not fit is dropped, never typed
# into the file.
source "$(dirname "$0")/lib.sh"

# Lines of letters, about a megabyte, the same every run.
awk 'BEGIN { x = 7; for (i = 0; i < 16000; i++) { n = (i * 37) % 120; s = "";
  for (j = 0; j < n; j++) s = s substr("abcdefghij klmnop", (i + j) % 17 + 1, 1);
  print "line " i " " s } }' > "$E2E_DIR/big.paste"
start_terminal

# A megabyte in insert mode, in the middle of a line: the whole text goes
# in, the lines above the cursor leaving for the work file on the way.
printf 'first\r\nsecond\r\nthird\r\n' > "$E2E_DIR/big.txt"
type_text "$NEB big.txt; echo \"status \$?\""
type_keys Enter
expect_row 3 "third"
type_text "d2ri"
wait_for '### Insert Mode ###'
tm load-buffer "$E2E_DIR/big.paste"
tm paste-buffer -p -t e2e
wait_for '^line 15999 ' 600
type_text "XY"
type_keys Escape C-x
wait_for '^status 0$' 200
{ printf 'first\r\nse'; sed 's/$/\r/' "$E2E_DIR/big.paste"; printf 'XYcond\r\nthird\r\n'; } > "$E2E_DIR/big.want"
cmp -s "$E2E_DIR/big.txt" "$E2E_DIR/big.want" ||
  fail "big.txt differs: $(cmp "$E2E_DIR/big.txt" "$E2E_DIR/big.want" 2>&1)"

paste_text() {
  tm set-buffer -- "$1"
  tm paste-buffer -p -t e2e
}

# At "Create file N.TXT? (y/n)" a pasted "yes" and a line of text answer
# nothing: the question waits for a typed key, and no text reaches the file.
type_keys C-l
type_text "$NEB N.TXT; echo \"status \$?\""
type_keys Enter
wait_for 'Create file N.TXT\? \(y/n\)'
paste_text "yes
ab"
sleep 0.3
wait_for 'Create file N.TXT\? \(y/n\) *$'
type_text "y"
wait_for 'Buffer empty'
type_keys C-x
wait_for '^status 0$'
[ -f "$E2E_DIR/N.TXT" ] || fail "N.TXT was not made"
[ ! -s "$E2E_DIR/N.TXT" ] || fail "N.TXT holds $(od -c "$E2E_DIR/N.TXT" | head -3)"

# At ^T's "Abort, are you sure?" a pasted "y" abandons nothing; a typed "n"
# goes back to the edit, which ^X then writes.
printf 'alpha\r\nbravo\r\n' > "$E2E_DIR/q.txt"
type_keys C-l
type_text "$NEB q.txt; echo \"status \$?\""
type_keys Enter
expect_row 2 "bravo"
type_text "ix"
type_keys Escape C-t
wait_for 'Abort, are you sure\?'
paste_text "y"
sleep 0.3
wait_for 'Abort, are you sure\? *$'
type_text "n"
expect_row 1 "xalpha"

# At "Kill that many for sure? (y/n)" the same.
type_text "200k"
wait_for 'Kill that many for sure\? \(y/n\)'
paste_text "y"
sleep 0.3
wait_for 'Kill that many for sure\? \(y/n\) *$'
type_text "n"
expect_row 1 "xalpha"

# At a prompt of 70 characters a longer paste fills it; the rest, line end
# and "ik" included, is dropped and never reaches the text.  Enter ends it.
long=$(printf 'o%.0s' $(seq 70))
type_text ":o"
wait_for 'New output file name:'
paste_text "${long}bbbbb
ik"
wait_for 'New output file name: o+$'
sleep 0.3
screen_text | grep -q 'bbbbb\|ik' && fail "the rest of the paste was taken"
type_keys Enter
expect_row 1 "xalpha"

# ^C at a prompt asks its question; a pasted "y" does not end the program.
type_text ":o"
wait_for 'New output file name:'
type_keys C-c
wait_for 'Exit to operating system - are you sure\? \(y/n\)'
paste_text "y"
sleep 0.3
wait_for 'are you sure\? \(y/n\) *$'
type_text "n"
wait_for 'Re-enter\?'
type_text "$long"
expect_row 1 "xalpha"

# A find pattern that a paste fills waits for a typed key, which ends it;
# the rest of the paste is dropped.  So the "i" typed after it starts no
# insert, and "y" is no text.
type_text "f"
wait_for 'Find\?'
paste_text "$(printf 'z%.0s' $(seq 105))"
sleep 0.3
type_text "iy"
type_keys Escape C-x
wait_for '^status 0$'
expect_file "$E2E_DIR/$long" 'xalpha\r\nbravo\r\n'
expect_file "$E2E_DIR/q.txt" 'alpha\r\nbravo\r\n'
echo "1 passed, 0 failed"
