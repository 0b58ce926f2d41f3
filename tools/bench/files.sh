#!/usr/bin/env bash
# Benchmarks of the file layer, run headless in batch mode (keys piped in),
# on a file system in memory (/dev/shm when there is one), so that the flush
# to the disk does not hide the editor's own cost:
#   copy-through   start on a 100 MB CR LF file and exit at once (^X),
#                  against `cat FILE > OUT` on the same file; the same for a
#                  100 MB LF file;
#   find across    ^F for a line at the very end, then ^X, against the
#                  copy-through;
#   first screen   start and abort at once (^T y) on 1 MB and on 100 MB;
#   memory         the peak resident size of each run.
# Each figure is the median of RUNS runs.  Usage:
#   tools/bench/files.sh [path/to/neb] [runs]
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
neb=${1:-$top/build/neb}
runs=${2:-5}
[ -x "$neb" ] || { echo "no editor at $neb (build it first)" >&2; exit 2; }
neb=$(cd "$(dirname "$neb")" && pwd)/$(basename "$neb")
shm=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && shm=/dev/shm
work=$(mktemp -d "$shm/neb_bench_XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Files of CR LF lines; the last line is the one the find looks for.
make_file() {  # name megabytes
  (set +o pipefail; yes $'NEB benchmark text line, some words to fill it out\r' | head -c $(($2 * 1024 * 1024)) > "$1")
  printf 'NEB benchmark text line\r\nthe needle at the end\r\n' >> "$1"
}
make_file small.txt 1
make_file big.txt 100
(set +o pipefail; yes 'NEB benchmark text line, some words to fill it out' | head -c $((100 * 1024 * 1024)) > lf.txt)

# Runs a command once; prints "seconds peak-KB".
run_once() {
  local start end
  rm -f ./*.BAK ./*.\$\$1 out.txt
  # The previous run's output is on its way to the disk: let it get there
  # first, so that no run pays for the one before it.
  sync
  start=$(date +%s%N)
  /usr/bin/time -o "$work/rss" -f '%M' bash -c "$1" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  printf '%s %s\n' "$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')" "$(tail -1 "$work/rss")"
}

median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

# Runs a command RUNS times; prints "median-seconds median-peak-KB".
measure() {
  local times=() sizes=() t m
  for ((i = 0; i < runs; i++)); do
    read -r t m < <(run_once "$1")
    times+=("$t")
    sizes+=("$m")
  done
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${sizes[@]}" | median)"
}

# Two commands RUNS times each, taking turns, so that a busy machine slows
# both alike; prints the medians of the first, then of the second.
measure_pair() {
  local a_times=() a_sizes=() b_times=() b_sizes=() t m
  for ((i = 0; i < runs; i++)); do
    read -r t m < <(run_once "$1")
    a_times+=("$t")
    a_sizes+=("$m")
    read -r t m < <(run_once "$2")
    b_times+=("$t")
    b_sizes+=("$m")
  done
  printf '%s %s %s %s\n' "$(printf '%s\n' "${a_times[@]}" | median)" "$(printf '%s\n' "${a_sizes[@]}" | median)" \
    "$(printf '%s\n' "${b_times[@]}" | median)" "$(printf '%s\n' "${b_sizes[@]}" | median)"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.005; printf "%.2f", a / b }'; }

read -r cat_t cat_m copy_t copy_m < <(measure_pair "cat big.txt > out.txt" "printf '\\030' | '$neb' big.txt")
# Each run must have written the file through unchanged.
check() { cmp -s "${2:-big}.txt" "${2:-big}.BAK" || { echo "the $1 run did not write the file through unchanged" >&2; exit 1; }; }
check copy-through
read -r lf_cat_t lf_cat_m lf_copy_t lf_copy_m < <(measure_pair "cat lf.txt > out.txt" "printf '\\030' | '$neb' lf.txt")
check "LF copy-through" lf
rm -f lf.txt lf.BAK
# The find takes turns with a copy-through of its own, for its ratio.
read -r find_copy_t _ find_t find_m < <(measure_pair "printf '\\030' | '$neb' big.txt" \
  "printf '\\006the needle at the end\\033\\030' | '$neb' big.txt")
check find
# And the find did find it: one more run marks the match with "#".
rm -f big.BAK
printf '\006the needle at the end\033i#\033\030' | "$neb" big.txt >/dev/null 2>&1 || true
if ! tail -c 40 big.txt | grep -q '#'; then
  echo "the find did not reach the last line" >&2
  exit 1
fi
mv big.BAK big.txt
read -r small_t small_m < <(measure "printf '\\030' | '$neb' small.txt")
read -r first_small_t first_small_m < <(measure "printf '\\024y' | '$neb' small.txt")
read -r first_big_t first_big_m < <(measure "printf '\\024y' | '$neb' big.txt")

echo "medians of $runs runs in $shm, 100 MB file unless named"
printf '%-34s %8s s %8s KB\n' "cat FILE > OUT" "$cat_t" "$cat_m"
printf '%-34s %8s s %8s KB   ratio to cat %s (target <= 1.5)\n' "copy-through (^X)" "$copy_t" "$copy_m" \
  "$(ratio "$copy_t" "$cat_t")"
printf '%-34s %8s s %8s KB\n' "cat LF-FILE > OUT" "$lf_cat_t" "$lf_cat_m"
printf '%-34s %8s s %8s KB   ratio to cat %s (target <= 1.5)\n' "copy-through of the LF file (^X)" "$lf_copy_t" \
  "$lf_copy_m" "$(ratio "$lf_copy_t" "$lf_cat_t")"
printf '%-34s %8s s %8s KB   ratio to copy-through %s (target <= 1.5)\n' "find across for the last line" \
  "$find_t" "$find_m" "$(ratio "$find_t" "$find_copy_t")"
printf '%-34s %8s s %8s KB\n' "copy-through of 1 MB" "$small_t" "$small_m"
printf '%-34s %8s s %8s KB\n' "first screen, 1 MB" "$first_small_t" "$first_small_m"
printf '%-34s %8s s %8s KB   ratio to 1 MB %s (target close to 1)\n' "first screen, 100 MB" \
  "$first_big_t" "$first_big_m" "$(ratio "$first_big_t" "$first_small_t")"
printf '%-34s %s KB (1 MB) / %s KB (100 MB)   (target: equal, under 4096)\n' "peak memory of the copy-through" \
  "$small_m" "$copy_m"
