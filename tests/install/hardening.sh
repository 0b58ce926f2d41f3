# The installed programs as readelf shows them: hardened as a distribution
# builds them, and the editor's string and memory calls fortified.
source "$(dirname "$0")/lib.sh"

command -v readelf >/dev/null || { echo "skipped: readelf is not installed"; exit 77; }
[ "${NEB_HARDENED:-1}" = 1 ] || { echo "skipped: the sanitizer build is not hardened"; exit 77; }
DESTDIR="$STAGE" cmake --install "$BUILD" --prefix /usr >"$STAGE/install.log" ||
  { cat "$STAGE/install.log"; fail "cmake --install failed"; finish; }
for program in bin/neb bin/neb_cnfg bin/neb_ptch libexec/neb/variant-b/neb; do
  check_hardened "$STAGE/usr/$program" "$program"
done
fortified=$(readelf --dyn-syms -W "$STAGE/usr/bin/neb" | grep -oE '__[a-z0-9_]+_chk\b' | sort -u)
for call in __memcpy_chk __snprintf_chk; do
  grep -qx "$call" <<<"$fortified" || fail "bin/neb does not call $call (it calls: $(echo $fortified))"
done
finish
