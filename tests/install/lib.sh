# Shared by the install checks: a staging folder removed at the end, and a
# failure that says what was wrong.
set -euo pipefail
BUILD=$1
VERSION=$2
STAGE=$(mktemp -d /tmp/neb-install.XXXXXX)
trap 'rm -rf "$STAGE"' EXIT
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }
finish() { [ "$FAILED" = 0 ] || exit 1; echo "ok"; }
