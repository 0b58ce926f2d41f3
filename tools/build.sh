#!/usr/bin/env bash
# Builds everything (both editor variants, the two companions, the tests)
# with a CMake preset of CMakePresets.json: default (build/), release
# (build-release/) or sanitize (build-sanitize/).  Further arguments go to
# the configure step.
#   tools/build.sh [preset] [-DNAME=VALUE ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
preset=${1:-default}
shift || true
cd "$top"
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
