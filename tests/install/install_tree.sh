# cmake --install into a staging DESTDIR with a prefix as a user would give
# it, then the tree: the programs run from where they landed, variant B
# stays apart and can be patched in place, the manual pages render without
# a warning, the completion script loads in bash.
source "$(dirname "$0")/lib.sh"

prefix=/home/user/.local
DESTDIR="$STAGE" cmake --install "$BUILD" --prefix "$prefix" >"$STAGE/install.log" ||
  { cat "$STAGE/install.log"; fail "cmake --install failed"; finish; }
root=$STAGE$prefix
cp "$BUILD/install_manifest.txt" "$STAGE/manifest"

for file in bin/neb bin/neb_cnfg bin/neb_ptch libexec/neb/variant-b/neb; do
  [ -f "$root/$file" ] && [ -x "$root/$file" ] || fail "$file is not an installed program"
done
[ "$(readlink "$root/bin/neb-b")" = ../libexec/neb/variant-b/neb ] ||
  fail "bin/neb-b does not point at variant B: $(readlink "$root/bin/neb-b" || echo none)"
for page in neb neb_cnfg neb_ptch; do
  [ -f "$root/share/man/man1/$page.1.gz" ] || fail "no manual page $page.1.gz"
done
[ "$(readlink "$root/share/man/man1/neb-b.1.gz")" = neb.1.gz ] || fail "no manual page for neb-b"
[ -f "$root/share/doc/neb/README.md" ] || fail "no README in share/doc/neb"
for program in neb neb-b neb_cnfg neb_ptch; do
  [ -f "$root/share/bash-completion/completions/$program" ] || fail "no completion for $program"
done

# ---- the programs run -------------------------------------------------------

out=$("$root/bin/neb" --version) || fail "neb --version ended with $?"
grep -q "$VERSION" <<<"$out" || fail "neb --version says '$out', not $VERSION"
grep -q '1/10/86' <<<"$out" || fail "neb --version does not give variant A's date: '$out'"
out=$("$root/bin/neb-b" --version) || fail "neb-b --version ended with $?"
grep -q '1/6/86' <<<"$out" || fail "neb-b --version does not give variant B's date: '$out'"

cd "$STAGE"
printf 'one\r\ntwo\r\n' > t.txt
printf 'kix\033\030' | "$root/bin/neb" t.txt >/dev/null 2>&1 || fail "the installed neb could not edit"
[ "$(cat t.txt)" = $'xne\r\ntwo\r' ] || fail "the installed neb edited t.txt into '$(cat -A t.txt)'"

# A configuration with autoindent on, all else standard, written by the
# installed neb_cnfg and patched into both installed editors where they are.
{ printf 'mine.cfg\ny\n\n\nn\n'; printf 'y\n\n\n\n\n\n\n\n'; } |
  "$root/bin/neb_cnfg" >cnfg.out 2>&1 || fail "neb_cnfg ended with $? ($(tail -2 cnfg.out))"
[ "$(stat -c %s mine.cfg 2>/dev/null)" = 203 ] || fail "neb_cnfg wrote no 203-byte file"
printf 'A\nmine.cfg\n' | NEB_DRIVE_A="$root/bin" "$root/bin/neb_ptch" >ptch_a.out 2>&1 ||
  fail "neb_ptch on bin/neb ended with $?: $(tail -2 ptch_a.out)"
printf 'B\nmine.cfg\n' | NEB_DRIVE_B="$root/libexec/neb/variant-b" "$root/bin/neb_ptch" >ptch_b.out 2>&1 ||
  fail "neb_ptch on variant B ended with $?: $(tail -2 ptch_b.out)"
grep -q 'Modification completed' ptch_b.out || fail "variant B was not patched: $(tail -2 ptch_b.out)"
# Autoindent now comes with the editor: the line after a split takes the
# indent of the one above it.
for editor in neb neb-b; do
  printf 'first\r\nhello\r\n' > i.txt
  printf 'di  abc\rdef\033\030' | "$root/bin/$editor" i.txt >/dev/null 2>&1 || fail "patched $editor did not run"
  [ "$(cat i.txt)" = $'first\r\n  abc\r\n  defhello\r' ] ||
    fail "patched $editor has no autoindent: '$(cat -A i.txt)'"
done
ls "$root/bin" "$root/libexec/neb/variant-b" | grep -q 'TEMP1' && fail "a TEMP1.\$\$\$ was left behind"

# ---- the manual pages render without warnings -------------------------------

for page in neb neb_cnfg neb_ptch; do
  file=$root/share/man/man1/$page.1.gz
  if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || fail "man $page failed"
  elif command -v groff >/dev/null; then
    warnings=$(zcat "$file" | groff -t -ww -man -Tutf8 2>&1 >/dev/null) || fail "groff $page failed"
  else
    echo "skipped: neither man nor groff is installed (tools/setup.sh installs them)"
    exit 77
  fi
  [ -z "$warnings" ] || fail "$page.1 renders with warnings: $warnings"
done

# ---- the completion script loads, and bash-completion finds it --------------

completions=$root/share/bash-completion/completions
for program in neb neb-b neb_cnfg neb_ptch; do
  bash --norc --noprofile -c "source '$completions/$program' && complete -p $program" >/dev/null 2>&1 ||
    fail "the completion script for $program does not load"
done
mkdir -p files && touch files/notes.txt files/my.cfg
offered=$(cd files && bash --norc --noprofile -c "source '$completions/neb'
  COMP_LINE='neb -c=my'; COMP_POINT=\${#COMP_LINE}; _neb; echo \"\${COMPREPLY[*]}\"
  COMP_LINE='neb -r'; COMP_POINT=\${#COMP_LINE}; _neb; echo \"\${COMPREPLY[*]}\"
  COMP_LINE='neb no'; COMP_POINT=\${#COMP_LINE}; _neb; echo \"\${COMPREPLY[*]}\"")
[ "$offered" = $'my.cfg\n-r\nnotes.txt' ] || fail "completion offered: $offered"
loader=/usr/share/bash-completion/bash_completion
if [ -f "$loader" ]; then
  XDG_DATA_DIRS=$root/share bash --norc --noprofile -c \
    "source $loader; __load_completion neb_ptch && complete -p neb_ptch" >/dev/null 2>&1 ||
    fail "bash-completion does not find the script under share/bash-completion/completions"
fi

# ---- the README's uninstall step leaves no installed file -------------------

# The list names the files as installed, without the staging folder.
sed "s|^|$STAGE|" "$STAGE/manifest" | xargs -d '\n' rm -f -- || fail "the uninstall step failed"
left=$(find "$root" ! -type d)
[ -z "$left" ] || fail "left after the uninstall: $left"
finish
