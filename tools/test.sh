#!/usr/bin/env bash
# Builds NEB and runs the whole test suite: unit, session, end-to-end and
# install tests, first in the normal build (preset default), then in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer (preset sanitize).
# NEB_TEST_SANITIZE=0 skips the second pass.  Last, the fuzz targets built
# with libFuzzer (preset fuzz) replay their corpora.  One kind alone:
#   ctest --preset default -L unit      (or session, e2e, install, fuzz)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cd "$top"
"$top/tools/build.sh" default
ctest --preset default -j"$jobs"
if [ "${NEB_TEST_SANITIZE:-1}" != 0 ]; then
  "$top/tools/build.sh" sanitize
  ctest --preset sanitize -j"$jobs"
fi
# The fuzz targets as libFuzzer builds them (clang), replaying their corpora;
# each says it was skipped where clang cannot link a fuzzer.
if command -v clang++ >/dev/null; then
  "$top/tools/build.sh" fuzz
  ctest --preset fuzz -j"$jobs"
else
  echo "clang++ is not installed: the libFuzzer pass is skipped"
fi
