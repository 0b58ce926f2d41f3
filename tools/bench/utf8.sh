#!/usr/bin/env bash
# The cost of UTF-8 text: on a 100 MB file that is all two-byte characters
# ("é"), the time one key takes, for each motion and redisplay key, run
# headless in batch mode with UTF-8 text on.  Each key is typed COUNT times
# after the start; the time of a start and abort alone is taken off and the
# rest divided by COUNT.  Two files: lines of 60 characters, and lines of
# 10000 (20000 bytes, the longest the window's motion crosses in one go).
#   tools/bench/utf8.sh [path/to/neb] [count]
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
neb=${1:-$top/build/neb}
count=${2:-2000}
[ -x "$neb" ] || { echo "no editor at $neb (build it first)" >&2; exit 2; }
neb=$(cd "$(dirname "$neb")" && pwd)/$(basename "$neb")
shm=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && shm=/dev/shm
work=$(mktemp -d "$shm/neb_utf8_XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

make_file() {  # name characters-a-line
  local line
  line=$(printf '\xc3\xa9%.0s' $(seq "$2"))
  (set +o pipefail; yes "$line"$'\r' | head -c $((100 * 1024 * 1024)) > "$1")
}

# Seconds for the keys, then ^T y; the input file is never written.
run() {  # file keys
  local start end
  printf '%b\024y' "$2" > keys
  start=$(date +%s%N)
  LC_ALL=C.UTF-8 "$neb" "$1" < keys > /dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $((end - start))
}

# name:start:key; a forward key starts at the buffer's beginning, a
# backward one at its end, so that each has somewhere to go.
keys=(
  "r:b:r" "l:e:l" "word right:b:\t" "word left:e:{" "down line:b:d" "up:e:u"
  "down column:b:\004" "up column:e:\025" "line end:b:d." "line beginning:e:u,"
  "page:b:p" "half page:b:h" "buffer end:b:e" "buffer beginning:e:b" "verify screen:h:v"
)
for chars in 60 10000; do
  make_file "$chars.txt" "$chars"
  base=$(run "$chars.txt" "e")
  echo "lines of $chars characters: start and abort $((base / 1000000)) ms"
  for k in "${keys[@]}"; do
    name=${k%%:*}
    rest=${k#*:}
    from=${rest%%:*}
    key=${rest#*:}
    keys_text=$(printf '%s' "$from"; for ((i = 0; i < count; i++)); do printf '%s' "$key"; done)
    t=$(run "$chars.txt" "$keys_text")
    awk -v t="$t" -v b="$base" -v n="$count" -v name="$name" \
      'BEGIN { printf "  %-18s %.3f ms a key\n", name, (t - b) / n / 1e6 }'
  done
done
