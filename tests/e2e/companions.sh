# The companion programs end to end.  A configuration written by neb_cnfg
# from piped answers (insert moved from i to w, autoindent on) is installed
# by neb_ptch into a copy of the built editor, and that copy edits with it
# without -c.  Then neb_cnfg is run in a real terminal, answered key by key,
# with a function key pressed at the escape question.
source "$(dirname "$0")/lib.sh"

CNFG="$NEB_BINARY_DIR/neb_cnfg"
PTCH="$NEB_BINARY_DIR/neb_ptch"
cd "$E2E_DIR"
mkdir bin
cp "$NEB" bin/neb

# ---- Piped: write, install, edit -------------------------------------------

# The standard keys for codes 1 to 51, except insert (code 9) on w.
keys="114 108 100 117 4 21 8 107 119 11 34 39 44 46 102 6 112 98 101 2 118 111 47
      115 103 23 25 24 59 38 109 58 61 7 9 123 97 16 63 104 20 99 106 116 110 14 15
      5 18 35 42"
{
  printf 'moved.cfg\n'
  printf 'n\n'
  for key in $keys; do printf '%s\n' "$key"; done
  printf '\n'              # the commands are ok
  printf '\n\n'            # no synonyms; ok
  printf 'n\n'             # no function keys
  printf 'y\n\n\n\n\n\n\n\n'  # autoindent on, the other parameters as offered
} > answers
"$CNFG" < answers > cnfg.out || fail "neb_cnfg ended with $?"
[ "$(stat -c %s moved.cfg)" = 203 ] || fail "moved.cfg has $(stat -c %s moved.cfg) bytes"

printf 'b\nmoved.cfg\n' | NEB_DRIVE_B="$E2E_DIR/bin" "$PTCH" > ptch.out || fail "neb_ptch ended with $?"
grep -q 'Modification completed.' ptch.out || fail "neb_ptch said $(tail -3 ptch.out)"
[ "$(stat -c %s bin/neb)" = "$(stat -c %s "$NEB")" ] || fail "the patched editor changed its length"
[ -x bin/neb ] || fail "the patched editor is no longer executable"

# w inserts; i is no command any more, so the ^X after it ends the edit
# instead of going into the text; the new line takes the indent of the line
# above (a line split off line 1 would get none).
printf 'first\r\nhello\r\n' > t.txt
printf 'dw    abc\rdef\033i\030' | bin/neb t.txt > /dev/null 2> neb.err || fail "patched editor: $(cat neb.err)"
expect_file t.txt 'first\r\n    abc\r\n    defhello\r\n'

# The editor as built still has the standard keys.
printf 'hello\r\n' > u.txt
printf 'ix\033\030' | "$NEB" u.txt > /dev/null 2>&1 || fail "the built editor failed"
expect_file u.txt 'xhello\r\n'

# ---- Typed in a terminal -----------------------------------------------------

# Waits until `text` stands on at least `count` rows of the screen (the
# terminal keeps no trailing blanks, so neither does the text looked for).
wait_rows() {
  local text="${1%"${1##*[! ]}"}" count=$2
  for ((i = 0; i < 100; i++)); do
    [ "$(screen_text | grep -cF -- "$text")" -ge "$count" ] && return 0
    sleep 0.05
  done
  fail "screen never showed '$text' $count times"
}
answer() { type_text "$1"; type_keys Enter; }

start_terminal
type_text "$CNFG"
type_keys Enter
wait_rows "Enter name of file to save configuration in: " 1
answer typed.cfg
wait_rows "Use standard command definitions? (y/n) " 1
answer y
wait_rows "Enter the new synonym (RETURN when done): " 1
answer q
wait_rows "Enter the new synonym (RETURN when done): q" 1
wait_rows "Enter the equivalent command: " 1
answer r
wait_rows "Enter the new synonym (RETURN when done): " 2
type_keys Enter
wait_rows "Are they ok? (y/n) " 1
type_keys Enter
wait_rows "Do you want to define any function keys? (y/n) " 1
answer y
wait_rows "the 'function key escape' code (followed by a RETURN): " 1
type_keys F1 Enter
wait_rows "the 'function key escape' code (followed by a RETURN): ^@;" 1
wait_rows "Press function key to define (RETURN only to exit): " 1
type_keys F2 Enter
wait_rows "Now enter the character/command it gets translated to: " 1
answer r
wait_rows "Press function key to define (RETURN only to exit): " 2
type_keys Enter
wait_rows "Are they ok? (y/n) " 1
type_keys Enter
wait_rows "Use autoindent (n default) (y/n): " 1
answer y
for question in "Home display line: (1-66, 16 default): " "Scroll window (0 default): " \
                "Find case (e=exact,a=any, any default): " "Auto line wrap width (0 default): " \
                "Use wild cards (y default) (y/n)? " "Use BACKUP.LOG file (n default) (y/n)? " \
                "Should the editor recognize Ctrl-Z as EOF? (y/n) "; do
  wait_rows "$question" 1
  type_keys Enter
done
wait_rows "Configuration file created." 1

[ "$(stat -c %s typed.cfg)" = 203 ] || fail "typed.cfg has $(stat -c %s typed.cfg) bytes"
byte() { od -An -tu1 -j "$1" -N 1 typed.cfg | tr -d ' '; }
[ "$(byte 54)" = 113 ] && [ "$(byte 74)" = 114 ] || fail "synonym q for r not in typed.cfg"
[ "$(byte 94)" = 60 ] && [ "$(byte 144)" = 114 ] && [ "$(byte 194)" = 0 ] ||
  fail "function key F2 (escape 0, code 60) not in typed.cfg"
[ "$(byte 195)" = 1 ] || fail "autoindent not on in typed.cfg"

# The terminal is given back in its normal mode.
type_text "stty -a | tr ' ;' '\n\n' | grep -Ex -- '-?(icanon|echo)' | tr '\n' ' ' > stty.out"
type_keys Enter
wait_file stty.out '^icanon echo $'

# neb_ptch typed in the terminal too: the terminal echoes the replies.
type_text "NEB_DRIVE_B=$E2E_DIR/bin $PTCH"
type_keys Enter
wait_rows "On which drive is NEB.EXE located? (A, B, ...): " 1
answer b
wait_rows "On which drive is NEB.EXE located? (A, B, ...): b" 1
wait_rows "Enter the name of the configuration file to use: " 1
answer typed.cfg
wait_rows "Modification completed.  NEB is ready to use without the -c now." 1
marker_at=$(LC_ALL=C grep -obUa -- '#####:' bin/neb | head -1 | cut -d: -f1)
record_byte() { od -An -tu1 -j $((marker_at + 6 + $1)) -N 1 bin/neb | tr -d ' '; }
[ "$(record_byte 229)" = 113 ] && [ "$(record_byte 230)" = 0 ] && [ "$(record_byte 249)" = 114 ] &&
  [ "$(record_byte 270)" = 60 ] && [ "$(record_byte 202)" = 1 ] ||
  fail "typed.cfg not installed into bin/neb"

# The shell ends before the test's directory is removed (it writes its
# history as it goes).
type_text "exit"
type_keys Enter
sleep 0.3
