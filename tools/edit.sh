#!/usr/bin/env bash
# Builds NEB if needed and starts the editor (variant A) on the given file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh" >/dev/null
exec "$top/build/neb" "$@"
