# A signal that ends an edit keeps the edited text: the terminal closed
# (SIGHUP) over a file larger than the buffer, part of it already written,
# gives NAME.rec.1 with the whole edited file; the next edit says so on its
# first screen; SIGTERM gives the next free name; an edit that changed
# nothing keeps nothing; a signal at a question of the end keeps the whole
# output.  The starting file is never touched.
source "$(dirname "$0")/lib.sh"

cd "$E2E_DIR"
for ((i = 1; i <= 8000; i++)); do printf 'line %d\r\n' "$i"; done > notes.txt
cp notes.txt original.txt


# 1. An edit at the top, ^W (written to the work file, the buffer refilled
# from further on), another edit, then the terminal goes away.
start_terminal
type_text "$NEB notes.txt 2> hup.err"
type_keys Enter
expect_row 1 "line 1"
type_text "iTOP "
type_keys Escape
expect_row 1 "TOP line 1"
type_keys C-w
wait_for '^line [0-9]+$'
type_text "iMID "
type_keys Escape
wait_for '^MID line [0-9]+'
pid=$(editor_of)
tm kill-server
wait_gone "$pid"
[ -f notes.txt.rec.1 ] || fail "no recovery file: $(ls) $(cat hup.err)"
grep -q 'the edited text is kept in notes.txt.rec.1' hup.err || fail "stderr: $(cat hup.err)"
cmp -s notes.txt original.txt || fail "the starting file was changed"
[ "$(grep -c '^TOP line 1'$'\r''$' notes.txt.rec.1)" = 1 ] || fail "no TOP line"
[ "$(grep -c '^MID line ' notes.txt.rec.1)" = 1 ] || fail "no MID line"
sed 's/^TOP //; s/^MID //' notes.txt.rec.1 | cmp -s - original.txt || fail "the recovery file is not the edited file"
[ -z "$(ls | grep -v -x -e notes.txt -e original.txt -e notes.txt.rec.1 -e hup.err)" ] || fail "left: $(ls)"

# 2. The next edit tells of it; SIGTERM keeps this one under the next name.
start_terminal
type_text "$NEB notes.txt 2> term.err"
type_keys Enter
expect_row 25 "Recovery file: notes.txt.rec.1"
type_text "iSECOND "
type_keys Escape
expect_row 1 "SECOND line 1"
pid=$(editor_of)
kill -TERM "$pid"
wait_gone "$pid"
grep -q 'kept in notes.txt.rec.2' term.err || fail "stderr: $(cat term.err)"
[ "$(head -1 notes.txt.rec.2)" = $'SECOND line 1\r' ] || fail "notes.txt.rec.2: $(head -1 notes.txt.rec.2)"
sed 's/^TOP //; s/^MID //' notes.txt.rec.1 | cmp -s - original.txt || fail "the first recovery file changed"
cmp -s notes.txt original.txt || fail "the starting file was changed"

# 3. A hang-up that comes twice before the editor acts on it is one.
type_text "$NEB notes.txt 2> twice.err"
type_keys Enter
expect_row 25 "Recovery file: notes.txt.rec.2"
type_text "iTHIRD "
type_keys Escape
expect_row 1 "THIRD line 1"
pid=$(editor_of)
# (The editor may have gone by the second, or not acted yet on the first.)
kill -HUP "$pid"; kill -HUP "$pid" 2>/dev/null || true
wait_gone "$pid"
grep -q 'kept in notes.txt.rec.3' twice.err || fail "stderr: $(cat twice.err)"

# 4. Nothing changed: nothing is kept.
type_text "$NEB notes.txt 2> same.err"
type_keys Enter
expect_row 25 "Recovery file: notes.txt.rec.3"
pid=$(editor_of)
kill -HUP "$pid"
wait_gone "$pid"
[ ! -e notes.txt.rec.4 ] || fail "an unchanged edit was kept"
cmp -s notes.txt original.txt || fail "the starting file was changed"
[ -z "$(ls | grep -v -x -e notes.txt -e original.txt -e 'notes.txt.rec.[123]' -e '.*\.err')" ] || fail "left: $(ls)"

# 5. A signal at a question of the end, the work file already complete and
# closed: the whole output is kept, the starting file and the file the
# output was to replace are untouched.  SIGTERM at the overwrite question,
# SIGHUP at the question for another name.
printf 'other\r\n' > other.txt
n=4
for step in "TERM Overwrite" "HUP Enter"; do
  read -r sig question <<< "$step"
  type_text "$NEB -o=other.txt notes.txt 2> end.err"
  type_keys Enter
  expect_row 25 "Recovery file: notes.txt.rec.$((n - 1))"
  type_text "iEND "
  type_keys Escape
  expect_row 1 "END line 1"
  type_keys C-x
  wait_for "Output file other.txt already exists.  Overwrite it\? \(y/n\)"
  if [ "$question" = Enter ]; then
    type_text "n"
    wait_for "Enter new name for output file:"
  fi
  pid=$(editor_of)
  kill "-$sig" "$pid"
  wait_gone "$pid"
  grep -q "kept in notes.txt.rec.$n, notes.txt left unchanged" end.err || fail "SIG$sig stderr: $(cat end.err)"
  sed 's/^END //' "notes.txt.rec.$n" | cmp -s - original.txt || fail "notes.txt.rec.$n is not the edited file"
  [ "$(head -1 "notes.txt.rec.$n")" = $'END line 1\r' ] || fail "notes.txt.rec.$n: $(head -1 "notes.txt.rec.$n")"
  cmp -s notes.txt original.txt || fail "the starting file was changed"
  expect_file other.txt 'other\r\n'
  [ ! -e 'notes.$$1' ] && [ ! -e notes.bak ] || fail "left: $(ls)"
  n=$((n + 1))
done
echo "1 passed, 0 failed"
