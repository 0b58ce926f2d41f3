#!/usr/bin/env bash
# Random runs of the fuzz targets (tests/fuzz), each as one libFuzzer process,
# side by side, for as long as asked; then each target's CPU time, runs and
# what it found.  Builds the fuzz preset (clang) first.
#   tools/fuzz.sh [-t SECONDS] [TARGET ...]     (default: 60 seconds, every target)
# What a run adds to the corpus stays in build-fuzz/fuzz/TARGET/corpus; an
# input that shows a fault is written to build-fuzz/fuzz/TARGET/crashes/.
# Keep each one as tests/fuzz/TARGET/crashes/NAME, so that the fuzz tests
# replay it from then on, and mend the fault it shows.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
if [ "${1:-}" = -t ]; then
  seconds=$2
  shift 2
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$top"/tests/fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    [ -d "$top/tests/fuzz/$name" ] && targets+=("$name")
  done
fi
cd "$top"
command -v clang++ >/dev/null || { echo "clang++ is not installed (tools/setup.sh installs it)"; exit 1; }
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" >/dev/null
work=$top/build-fuzz/fuzz
pids=()
for name in "${targets[@]}"; do
  program=$top/build-fuzz/tests/fuzz/fuzz_$name
  [ -x "$program" ] || { echo "no fuzz target $name (or clang cannot link -fsanitize=fuzzer)"; exit 1; }
  mkdir -p "$work/$name/corpus" "$work/$name/crashes"
  # Absolute paths: a target works in a directory of its own.  libFuzzer
  # stops at the first fault; the run goes on with the time left.
  : >"$work/$name/log"
  (
    TIMEFORMAT='%U %S'
    end=$((SECONDS + seconds))
    time while [ $SECONDS -lt $end ]; do
      "$program" -max_total_time=$((end - SECONDS)) -print_final_stats=1 \
        -artifact_prefix="$work/$name/crashes/" "$work/$name/corpus" \
        "$top/tests/fuzz/$name/corpus" "$top/tests/fuzz/$name/crashes" \
        >>"$work/$name/log" 2>&1 || true
    done 2>/dev/null
  ) 2>"$work/$name/cpu" &
  pids+=($!)
done
echo "running ${targets[*]} for $seconds s each (logs in $work/TARGET/log)"
for pid in "${pids[@]}"; do wait "$pid" || true; done

printf '%-18s %10s %12s %8s %s\n' target cpu-seconds runs corpus found
for name in "${targets[@]}"; do
  read -r user sys <"$work/$name/cpu" || true
  cpu=$(awk -v u="${user:-0}" -v s="${sys:-0}" 'BEGIN { printf "%.0f", u + s }')
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log" | awk '{ n += $1 } END { print n + 0 }')
  corpus=$(find "$work/$name/corpus" -type f | wc -l)
  found=$(find "$work/$name/crashes" -type f | wc -l)
  summary=$(grep -E '^SUMMARY|ERROR: libFuzzer' "$work/$name/log" | sort | uniq -c | tr '\n' ';' || true)
  printf '%-18s %10s %12s %8s %s %s\n' "$name" "$cpu" "${runs:-?}" "$corpus" "$found" "$summary"
done
