#!/usr/bin/env bash
# Fails when the static libraries depend on each other in a cycle, other
# than the one pair allowed to call each other.
#
#   check_layers.sh [--allow NAME:NAME] NAME=LIBRARY.a ...
#
# A library depends on another when it leaves a symbol undefined that the
# other defines.  Only strong definitions count: inline functions and
# template instances are emitted weakly by every library that uses them and
# say nothing about who calls whom.  Every cycle found is printed with one
# symbol for each of its steps.
set -euo pipefail

allow_a="" allow_b=""
names=()
declare -A lib_path
while [ $# -gt 0 ]; do
  case $1 in
    --allow)
      allow_a=${2%%:*}
      allow_b=${2#*:}
      shift 2
      ;;
    *=*)
      names+=("${1%%=*}")
      lib_path[${1%%=*}]=${1#*=}
      shift
      ;;
    *)
      echo "check_layers: unknown argument $1" >&2
      exit 2
      ;;
  esac
done
[ ${#names[@]} -ge 2 ] || { echo "check_layers: give at least two libraries" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/check_layers.XXXXXX")
trap 'rm -rf "$work"' EXIT

for n in "${names[@]}"; do
  f=${lib_path[$n]}
  [ -f "$f" ] || { echo "check_layers: no library $f for $n" >&2; exit 2; }
  nm --defined-only -g "$f" | awk 'NF >= 3 && $2 ~ /^[TDBRGSC]$/ { print $3 }' | sort -u >"$work/$n.def"
  nm -u "$f" | awk '$1 == "U" { print $2 }' | sort -u >"$work/$n.und"
  # What one object of the library leaves open and another defines is no
  # outside dependency.
  comm -23 "$work/$n.und" "$work/$n.def" >"$work/$n.need"
done

# edge[a,b]: one symbol a takes from b, demangled for the report.
declare -A edge
for a in "${names[@]}"; do
  for b in "${names[@]}"; do
    [ "$a" = "$b" ] && continue
    sym=$(comm -12 "$work/$a.need" "$work/$b.def" | head -n 1)
    [ -n "$sym" ] && edge[$a,$b]=$(echo "$sym" | c++filt)
  done
done

# path FROM TO: the libraries on a shortest chain of dependencies from FROM
# to TO (breadth first), or nothing when TO cannot be reached.
path() {
  local from=$1 to=$2 queue=("$1") head=0 n m
  declare -A parent=([$1]=-)
  while [ $head -lt ${#queue[@]} ]; do
    n=${queue[$head]}
    head=$((head + 1))
    for m in "${names[@]}"; do
      [ -n "${edge[$n,$m]+x}" ] || continue
      [ -n "${parent[$m]+x}" ] && continue
      parent[$m]=$n
      if [ "$m" = "$to" ]; then
        local chain=("$m")
        while [ "${parent[$m]}" != - ]; do
          m=${parent[$m]}
          chain=("$m" "${chain[@]}")
        done
        echo "${chain[@]}"
        return
      fi
      queue+=("$m")
    done
  done
}

allowed() {
  { [ "$1" = "$allow_a" ] && [ "$2" = "$allow_b" ]; } || { [ "$1" = "$allow_b" ] && [ "$2" = "$allow_a" ]; }
}

failed=0
declare -A reported
for a in "${names[@]}"; do
  for b in "${names[@]}"; do
    [ "$a" = "$b" ] && continue
    allowed "$a" "$b" && continue
    [ -n "${reported[$a]+x}" ] && [ -n "${reported[$b]+x}" ] && continue
    there=$(path "$a" "$b")
    [ -n "$there" ] || continue
    back=$(path "$b" "$a")
    [ -n "$back" ] || continue
    read -r -a cycle <<<"$there"
    read -r -a rest <<<"$back"
    cycle+=("${rest[@]:1}")
    joined="${cycle[*]}"
    echo "cycle: ${joined// / -> }"
    for ((i = 0; i + 1 < ${#cycle[@]}; i++)); do
      echo "  ${cycle[$i]} takes ${edge[${cycle[$i]},${cycle[$((i + 1))]}]} from ${cycle[$((i + 1))]}"
    done
    for n in "${cycle[@]}"; do reported[$n]=1; done
    failed=1
  done
done

if [ $failed -eq 0 ]; then
  echo "no cycle among ${names[*]}${allow_a:+ (apart from $allow_a <-> $allow_b)}"
fi
exit $failed
