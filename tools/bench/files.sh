#!/usr/bin/env bash
# Benchmarks of the file layer, run headless in batch mode (keys piped in),
# on a file system in memory (/dev/shm when there is one), so that the flush
# to the disk does not hide the editor's own cost:
#   copy-through   start on a 100 MB file and exit at once (^X), against
#                  `cat FILE > OUT` on the same file: for CR LF and LF text,
#                  each as the benchmark's own lines and as prose (lines of
#                  20 to 120 characters); each once with a fresh output (no
#                  backup for NEB, no old output for cat) and once as a user
#                  repeats it (the backup of the run before present, which
#                  NEB replaces; cat writing over its last output);
#   find across    ^F for a plain word on the very last line, then ^X,
#                  against the copy-through of the same file;
#   on the disk    when the directory of the editor is on a disk (not in
#                  memory): the copy-through there against
#                  `cat FILE > OUT; sync OUT`, as the editor's output is on
#                  the disk before it takes its name;
#   first screen   start and abort at once (^T y) on 1 MB and on 100 MB;
#   a walk by -^W  page down and -^W (write the lines above the cursor),
#                  the time of one pass (from 40000 passes less 4000, on an
#                  80x10 screen, so that drawing counts less): with the
#                  store full of text against a store whose save buffer
#                  holds half of it (a yank of 28 KB first), as a pass is
#                  to cost what it writes, not what the buffer holds;
#   memory         the peak resident size of each run.
# Each figure is the median of RUNS runs (at least 9 for the figures the
# targets speak of), the two commands compared taking turns.  --readme
# also puts the table into README.md.  Usage:
#   tools/bench/files.sh [--readme] [path/to/neb] [runs]
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
readme=0
if [ "${1:-}" = --readme ]; then readme=1; shift; fi
neb=${1:-$top/build/neb}
runs=${2:-9}
[ -x "$neb" ] || { echo "no editor at $neb (build it first)" >&2; exit 2; }
neb=$(cd "$(dirname "$neb")" && pwd)/$(basename "$neb")
shm=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && shm=/dev/shm
work=$(mktemp -d "$shm/neb_bench_XXXXXX")
disk=""
trap 'rm -rf "$work" ${disk:+"$disk"}' EXIT
cd "$work"

mb=$((100 * 1024 * 1024))
# Files of the benchmark's own lines; the last line is the one the find
# looks for.
needle() { printf 'NEB benchmark text line%s\nthe needle at the end%s\n' "$1" "$1"; }
make_file() {  # name megabytes line-end
  (set +o pipefail; yes "NEB benchmark text line, some words to fill it out$3" | head -c $(($2 * 1024 * 1024)) > "$1")
  needle "$3" >> "$1"
}
# Prose: words of 1 to 12 letters in lines of 20 to 120 characters, the
# same every time: a megabyte of it, a hundred times over.
make_prose() {  # name line-end
  awk -v size=$((1024 * 1024)) -v cr="$2" 'BEGIN {
    srand(1)
    for (k = 0; k < 1000; k++) {
      n = 1 + int(rand() * 12); w = ""
      for (i = 0; i < n; i++) w = w sprintf("%c", 97 + int(rand() * 26))
      words[k] = w
    }
    total = 0
    while (total < size) {
      want = 20 + int(rand() * 101); line = words[int(rand() * 1000)]
      while (length(line) < want) line = line " " words[int(rand() * 1000)]
      line = substr(line, 1, want); printf "%s%s\n", line, cr; total += length(line) + 1 + length(cr)
    }
  }' > one.txt
  for ((k = 0; k < 100; k++)); do cat one.txt; done > "$1"
  rm one.txt
  needle "$2" >> "$1"
}
make_file small.txt 1 $'\r'
make_file crlf.txt 100 $'\r'
make_file lf.txt 100 ""
make_prose prose_crlf.txt $'\r'
make_prose prose_lf.txt ""

# Runs a command once; prints "seconds peak-KB".  fresh: the outputs of the
# run before removed first; repeat: left as they are.
run_once() {  # command fresh|repeat
  local start end
  if [ "$2" = fresh ]; then rm -f ./*.BAK ./*.\$\$1 out.txt; fi
  # The previous run's output is on its way to the disk: let it get there
  # first, so that no run pays for the one before it.
  sync
  start=$(date +%s%N)
  /usr/bin/time -o "$work/rss" -f '%M' bash -c "$1" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  printf '%s %s\n' "$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')" "$(tail -1 "$work/rss")"
}

median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

# Runs a command RUNS times; prints "median-seconds median-peak-KB".
measure() {
  local times=() sizes=() t m
  for ((i = 0; i < runs; i++)); do
    read -r t m < <(run_once "$1" fresh)
    times+=("$t")
    sizes+=("$m")
  done
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${sizes[@]}" | median)"
}

# Two commands RUNS times each, taking turns, so that a busy machine slows
# both alike; prints the medians of the first, then of the second.
measure_pair() {  # first second fresh|repeat
  local a_times=() a_sizes=() b_times=() b_sizes=() t m
  for ((i = 0; i < runs; i++)); do
    read -r t m < <(run_once "$1" "$3")
    a_times+=("$t")
    a_sizes+=("$m")
    read -r t m < <(run_once "$2" "$3")
    b_times+=("$t")
    b_sizes+=("$m")
  done
  printf '%s %s %s %s\n' "$(printf '%s\n' "${a_times[@]}" | median)" "$(printf '%s\n' "${a_sizes[@]}" | median)" \
    "$(printf '%s\n' "${b_times[@]}" | median)" "$(printf '%s\n' "${b_sizes[@]}" | median)"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.005; printf "%.2f", a / b }'; }

# Each run must have written the file through unchanged.
check() {  # what file
  cmp -s "$2.txt" "$2.BAK" || { echo "the $1 run did not write $2.txt through unchanged" >&2; exit 1; }
}

rows=()
row() { rows+=("$(printf '| %s | %s s | %s | %s |' "$1" "$2" "$3" "$4")"); }
copy_m=0
for file in crlf lf prose_crlf prose_lf; do
  for how in fresh repeat; do
    read -r cat_t _ copy_t m < <(measure_pair "cat $file.txt > out.txt" "printf '\\030' | '$neb' $file.txt" $how)
    check "copy-through" $file
    [ "$file" = crlf ] && [ $how = fresh ] && copy_m=$m
    target=1.05
    [ $how = repeat ] && target=1.15
    row "copy-through, $file, $how: NEB against cat" "$copy_t" "$(ratio "$copy_t" "$cat_t")" "<= $target"
  done
done
# The find takes turns with a copy-through of its own, for its ratio.
for file in crlf lf; do
  read -r find_copy_t _ find_t find_m < <(measure_pair "printf '\\030' | '$neb' $file.txt" \
    "printf '\\006the needle at the end\\033\\030' | '$neb' $file.txt" fresh)
  check find $file
  row "find across to the last line, $file: against the copy-through" "$find_t" "$(ratio "$find_t" "$find_copy_t")" \
    "<= 1.2"
  # And the find did find it: one more run marks the match with "#".
  rm -f $file.BAK
  printf '\006the needle at the end\033i#\033\030' | "$neb" $file.txt >/dev/null 2>&1 || true
  if ! tail -c 40 $file.txt | grep -q '#'; then
    echo "the find did not reach the last line of $file.txt" >&2
    exit 1
  fi
  mv $file.BAK $file.txt
done
rm -f lf.txt lf.BAK prose_*.txt prose_*.BAK

# On the disk the editor's directory is on, when that is not in memory.
where=$(dirname "$neb")
if [ "$(stat -f -c %T "$where" 2>/dev/null)" != tmpfs ] && disk=$(mktemp -d "$where/neb_bench_disk_XXXXXX" 2>/dev/null)
then
  cp crlf.txt "$disk/crlf.txt"
  cd "$disk"
  read -r cat_t _ copy_t _ < <(measure_pair "cat crlf.txt > out.txt; sync out.txt" "printf '\\030' | '$neb' crlf.txt" fresh)
  check "copy-through on the disk" crlf
  fs=$(findmnt -n -o FSTYPE -T . 2>/dev/null || stat -f -c %T .)
  row "copy-through on the disk ($fs), crlf: NEB against cat and sync" "$copy_t" \
    "$(ratio "$copy_t" "$cat_t")" "<= 1.15"
  cd "$work"
fi

read -r small_t small_m < <(measure "printf '\\030' | '$neb' small.txt")
read -r first_small_t first_small_m < <(measure "printf '\\024y' | '$neb' small.txt")
read -r first_big_t first_big_m < <(measure "printf '\\024y' | '$neb' crlf.txt")
row "first screen, 100 MB: against 1 MB" "$first_big_t" "$(ratio "$first_big_t" "$first_small_t")" "close to 1"

# The walk by -^W: keys for a number of passes, with the store full or half
# taken by the save buffer (all but line 1 killed, the yank, then ^W to
# read the store full again beside it).
(set +o pipefail; yes "saved line of the yank file, to fill the save buffer up" | head -c 28000 > yank.txt)
for passes in 4000 40000; do
  passes_keys=$(printf 'p-\027%.0s' $(seq "$passes"))
  printf '%s\024y' "$passes_keys" > walk_full_$passes
  printf 'd3500\013\031yank.txt\r\027%s\024y' "$passes_keys" > walk_half_$passes
done
walk() {  # full|half passes
  echo "NEB_SCREEN=80x10 '$neb' crlf.txt < walk_$1_$2"
}
walk_full=() walk_half=()
for ((i = 0; i < runs; i++)); do
  read -r short_full _ < <(run_once "$(walk full 4000)" repeat)
  read -r long_full _ < <(run_once "$(walk full 40000)" repeat)
  read -r short_half _ < <(run_once "$(walk half 4000)" repeat)
  read -r long_half _ < <(run_once "$(walk half 40000)" repeat)
  walk_full+=("$(awk -v a="$long_full" -v b="$short_full" 'BEGIN { printf "%.9f", (a - b) / 36000 }')")
  walk_half+=("$(awk -v a="$long_half" -v b="$short_half" 'BEGIN { printf "%.9f", (a - b) / 36000 }')")
done
pass_full=$(printf '%s\n' "${walk_full[@]}" | median)
pass_half=$(printf '%s\n' "${walk_half[@]}" | median)
rows+=("$(printf '| page down and -^W, one pass: a full store against a half-full one | %s us | %s | close to 1 |' \
  "$(awk -v t="$pass_full" 'BEGIN { printf "%.1f", t * 1e6 }')" "$(ratio "$pass_full" "$pass_half")")")

cpu=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo)
table=$(
  echo "Measured $(date -u +%Y-%m-%d) on $cpu, $(nproc) cores, Linux $(uname -r), in $shm; 100 MB files;"
  echo "times are medians of $runs runs, each pair of commands taking turns."
  echo
  echo "| job | NEB | ratio | target |"
  echo "|---|---|---|---|"
  printf '%s\n' "${rows[@]}"
  echo
  echo "Peak memory of the copy-through: $small_m KB for 1 MB, $copy_m KB for 100 MB (target: equal, under 4096)."
)
printf '%s\n' "$table"
[ "$readme" = 1 ] || exit 0

# The table stands between two markers in README.md.
printf '%s\n' "$table" > table.md
awk -v table="$work/table.md" '
  /^<!-- end of files -->$/ { inside = 0 }
  !inside { print }
  /^<!-- files: tools\/bench\/files.sh --readme -->$/ {
    inside = 1
    while ((getline line < table) > 0) print line
  }' "$top/README.md" > README.md
cat README.md > "$top/README.md"
echo "README.md: table updated"
