#!/usr/bin/env bash
# Builds NEB (both editor variants and the two companions) into build/,
# or into the folder given as the first argument with further CMake options.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
dir=${1:-$top/build}
shift || true
cmake -S "$top" -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
