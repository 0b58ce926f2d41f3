#!/usr/bin/env bash
# Builds NEB and runs the whole test suite: unit, session, end-to-end and
# install tests, first in the normal build (preset default), then in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer (preset sanitize).
# NEB_TEST_SANITIZE=0 skips the second pass.  One kind alone:
#   ctest --preset default -L unit      (or session, e2e, install)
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
