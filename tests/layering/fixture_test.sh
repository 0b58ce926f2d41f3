#!/usr/bin/env bash
# The layering check on small libraries with known dependencies:
#   fixture_test.sh CHECK DIR
# DIR holds libfix_top.a, libfix_mid.a and one libfix_low_<kind>.a for each
# kind of bottom library.
set -uo pipefail
check=$1 dir=$2
status=0

# kind of bottom library | allowed pair | expected status | line the output must hold
cases=(
  "clean||0|no cycle among fix_top fix_mid fix_low"
  "up||1|cycle: fix_top -> fix_mid -> fix_low -> fix_top"
  "knot|fix_mid:fix_low|0|apart from fix_mid <-> fix_low"
  "knot||1|cycle: fix_mid -> fix_low -> fix_mid"
  "knot_up|fix_mid:fix_low|1|cycle: fix_top -> fix_mid -> fix_low -> fix_top"
)
for c in "${cases[@]}"; do
  IFS='|' read -r kind allow want line <<<"$c"
  args=()
  [ -n "$allow" ] && args=(--allow "$allow")
  out=$("$check" "${args[@]}" fix_top="$dir/libfix_top.a" fix_mid="$dir/libfix_mid.a" \
    fix_low="$dir/libfix_low_$kind.a" 2>&1)
  got=$?
  if [ "$got" != "$want" ] || ! grep -qF -- "$line" <<<"$out"; then
    echo "FAIL: bottom $kind, allowed '${allow}': status $got (want $want), output:"
    echo "$out"
    status=1
  fi
done
[ $status -eq 0 ] && echo "all ${#cases[@]} cases as expected"
exit $status
