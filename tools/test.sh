#!/usr/bin/env bash
# Builds NEB and runs the whole test suite: unit, session and end-to-end
# tests, first in the normal build, then in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer.  NEB_TEST_SANITIZE=0 skips the second pass.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$top/tools/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure -j"$jobs")
if [ "${NEB_TEST_SANITIZE:-1}" != 0 ]; then
  "$top/tools/build.sh" "$top/build-sanitize" -DNEB_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  (cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs")
fi
