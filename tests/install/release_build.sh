# The build for installing, as the release preset makes it: the programs
# alone (BUILD_TESTING=OFF, no GoogleTest looked for), hardened, and deaf to
# the settings that exist only for the tests, which this test build obeys.
source "$(dirname "$0")/lib.sh"

command -v readelf >/dev/null || { echo "skipped: readelf is not installed"; exit 77; }
release=$STAGE/build
cmake -S "$NEB_SOURCE_DIR" -B "$release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  >"$STAGE/configure.log" 2>&1 || { cat "$STAGE/configure.log"; fail "configure failed"; finish; }
cmake --build "$release" -j4 --target neb neb_variant_b neb_cnfg neb_ptch >"$STAGE/build.log" 2>&1 ||
  { tail -30 "$STAGE/build.log"; fail "the release build failed"; finish; }
grep -qi gtest "$release/CMakeCache.txt" && fail "the release build looked for GoogleTest"
grep -q '^NEB_TEST_HOOKS:BOOL=OFF' "$release/CMakeCache.txt" || fail "the release build has the test hooks"
[ -e "$release/tests" ] && fail "the release build has the tests"
grep -q 'warning' "$STAGE/build.log" && fail "the release build warns: $(grep -m3 warning "$STAGE/build.log")"
for program in neb neb_cnfg neb_ptch variant-b/neb; do
  check_hardened "$release/$program" "the release $program"
done

# A save that NEB_FAULT makes fail in the test build, and the screen dump
# that NEB_SCREEN_DUMP asks for; the release editor saves and writes no dump.
cd "$STAGE"
for build in "$BUILD" "$release"; do
  printf 'one\r\n' > t.txt
  rm -f dump
  status=0
  printf 'kix\033\030' | NEB_FAULT=rename:1 NEB_SCREEN_DUMP="$STAGE/dump" "$build/neb" t.txt \
    >/dev/null 2>&1 || status=$?
  if [ "$build" = "$BUILD" ]; then
    [ "$status" != 0 ] && [ "$(cat t.txt)" = $'one\r' ] ||
      fail "the test build did not obey NEB_FAULT (status $status, t.txt '$(cat -A t.txt)')"
    [ -f dump ] || fail "the test build did not obey NEB_SCREEN_DUMP"
  else
    [ "$status" = 0 ] && [ "$(cat t.txt)" = $'xne\r' ] ||
      fail "the release build obeyed NEB_FAULT (status $status, t.txt '$(cat -A t.txt)')"
    [ -f dump ] && fail "the release build obeyed NEB_SCREEN_DUMP"
  fi
done
# An arrow key piped as a terminal sends it: decoded with NEB_DECODE_KEYS=1
# in the test build (the cursor moves before the insert), bytes as they
# are in the release build.
for build in "$BUILD" "$release"; do
  printf 'one\r\n' > t.txt
  printf '\033[Cix\033\030' | NEB_DECODE_KEYS=1 "$build/neb" t.txt >/dev/null 2>&1 || true
  if [ "$build" = "$BUILD" ]; then
    [ "$(cat t.txt)" = $'oxne\r' ] || fail "the test build did not obey NEB_DECODE_KEYS: '$(cat -A t.txt)'"
  else
    [ "$(cat t.txt)" != $'oxne\r' ] || fail "the release build obeyed NEB_DECODE_KEYS"
  fi
done
finish
