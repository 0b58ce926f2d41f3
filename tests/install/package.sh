# cpack -G DEB from the build folder, into a staging folder; then the
# package's metadata and contents as dpkg-deb shows them.
source "$(dirname "$0")/lib.sh"

for tool in cpack dpkg-deb dpkg; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
(cd "$BUILD" && cpack -G DEB -B "$STAGE" >"$STAGE/cpack.log" 2>&1) ||
  { cat "$STAGE/cpack.log"; fail "cpack failed"; finish; }
arch=$(dpkg --print-architecture)
deb=$STAGE/neb_${VERSION}_$arch.deb
[ -f "$deb" ] || { ls "$STAGE"; fail "no neb_${VERSION}_$arch.deb"; finish; }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = neb ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version), not $VERSION"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[[ "$(field Maintainer)" == *@* ]] || fail "Maintainer: '$(field Maintainer)'"
[[ "$(field Description)" == *"text editor"* ]] || fail "Description: $(field Description)"
[ "$(field Section)" = editors ] || fail "Section: $(field Section)"

# The package that holds the ncurses library the editor was linked with.
ncurses=$(ldd "$BUILD/neb" | awk '/libncurses/ { print $3; exit }')
[ -n "$ncurses" ] || fail "the editor links no ncurses library"
owner=$(dpkg -S "$ncurses" 2>/dev/null || dpkg -S "${ncurses#/usr}" 2>/dev/null || true)
owner=${owner%%:*}
[ -n "$owner" ] || fail "no package holds $ncurses"
depends=$(field Depends)
[[ ", $depends" == *", $owner"[\ ,]* || ", $depends" == *", $owner" ]] ||
  fail "Depends: '$depends' does not name $owner"

contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 ($7 ? " " $7 " " $8 : "") }')
for path in ./usr/bin/neb ./usr/bin/neb_cnfg ./usr/bin/neb_ptch ./usr/libexec/neb/variant-b/neb \
  "./usr/bin/neb-b -> ../libexec/neb/variant-b/neb" ./usr/share/man/man1/neb.1.gz \
  "./usr/share/man/man1/neb-b.1.gz -> neb.1.gz" ./usr/share/man/man1/neb_cnfg.1.gz ./usr/share/man/man1/neb_ptch.1.gz \
  ./usr/share/doc/neb/README.md ./usr/share/bash-completion/completions/neb \
  ./usr/share/bash-completion/completions/neb_ptch ./usr/share/doc/neb/copyright \
  ./usr/share/doc/neb/changelog.gz ./usr/share/lintian/overrides/neb; do
  grep -qxF -- "$path" <<<"$contents" || fail "the package lacks $path"
done
grep -q '^./usr/local' <<<"$contents" && fail "the package installs under /usr/local"

# The documents Debian asks of a package: the copyright in the machine-readable
# format, and the history whose newest entry is this release.
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$STAGE" ./usr/share/doc/neb ./usr/share/lintian
doc=$STAGE/usr/share/doc/neb
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright is not in the machine-readable format"
grep -q '^Copyright: .*the NEB authors' "$doc/copyright" || fail "the copyright names no holders"
grep -q 'All rights reserved' "$doc/copyright" || fail "the copyright does not reserve the rights"
[ "$(zcat "$doc/changelog.gz" | head -1)" = "neb ($VERSION) unstable; urgency=medium" ] ||
  fail "the changelog starts '$(zcat "$doc/changelog.gz" | head -1)', not with $VERSION"
# Each override says why, on the line above it.
overrides=$STAGE/usr/share/lintian/overrides/neb
for word in begining rigth; do
  grep -B1 "^neb: spelling-error-in-binary $word " "$overrides" | head -1 | grep -q '^# ' ||
    fail "no override with its reason for '$word'"
done

# lintian, as the distribution checks a package: no error and no warning.
if [ "${NEB_HARDENED:-1}" = 0 ]; then
  echo "not hardened (the sanitizer build): the package is not checked by lintian"
elif command -v lintian >/dev/null; then
  tags=$(lintian --fail-on error,warning "$deb" 2>"$STAGE/lintian.err") ||
    fail "lintian rejects the package: $tags $(grep -v 'root privileges' "$STAGE/lintian.err")"
else
  echo "lintian is not installed: the package is not checked by it (tools/setup.sh installs it)"
fi

# The editor alternative: added on configure, removed on remove.
dpkg-deb --ctrl-tarfile "$deb" | tar -x -C "$STAGE" ./postinst ./prerm ||
  fail "the package has no postinst and prerm"
grep -q 'update-alternatives --install /usr/bin/editor editor /usr/bin/neb' "$STAGE/postinst" ||
  fail "postinst does not register the editor alternative"
grep -q 'update-alternatives --remove editor /usr/bin/neb' "$STAGE/prerm" ||
  fail "prerm does not remove the editor alternative"
for script in postinst prerm; do
  [ -x "$STAGE/$script" ] || fail "$script is not executable"
  sh -n "$STAGE/$script" || fail "$script is not a valid shell script"
done
finish
