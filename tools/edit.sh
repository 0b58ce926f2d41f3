#!/usr/bin/env bash
# Starts the editor (variant A) on the given file, building it first when
# needed: only the editor itself, with only its own build dependencies, so
# the first start takes seconds and the next ones none.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
if [ ! -f "$build/CMakeCache.txt" ]; then
  "$top/tools/setup.sh" editor
  echo "Configuring the build in $build"
  (cd "$top" && cmake --preset default >/dev/null)
fi
# The build's progress is shown; on a tree that is up to date nothing is.
set +e
cmake --build "$build" --target neb -j"$(nproc)" 2>&1 | grep --line-buffered -v '\] Built target '
status=${PIPESTATUS[0]}
set -e
[ "$status" = 0 ] || exit "$status"
exec "$build/neb" "$@"
