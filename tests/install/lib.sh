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

# The hardening of a built program, as readelf shows it: bound at start-up
# (BIND_NOW), position-independent, its relocations read-only after loading
# (RELRO), the stack protector's check, no .comment notes.  WHAT names it.
check_hardened() {
  local program=$1 what=$2 dynamic header segments symbols sections
  dynamic=$(readelf -dW "$program") header=$(readelf -hW "$program") segments=$(readelf -lW "$program")
  symbols=$(readelf --dyn-syms -W "$program") sections=$(readelf -SW "$program")
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "$what is not bound now"
  grep -q 'Type:.*DYN' <<<"$header" && grep -q '(FLAGS_1).*PIE' <<<"$dynamic" ||
    fail "$what is not position-independent"
  grep -q GNU_RELRO <<<"$segments" || fail "$what has no RELRO segment"
  grep -q ' __stack_chk_fail' <<<"$symbols" || fail "$what has no stack protector"
  grep -q ' \.comment ' <<<"$sections" && fail "$what keeps its .comment section"
  return 0
}
