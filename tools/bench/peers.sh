#!/usr/bin/env bash
# NEB against the tools people use, on the same 100 MB CR LF file, in one
# run, with whichever of cat, sed, vim and nano are installed:
#   copy-through   NEB started on the file and ended at once (^X), piped
#                  keys, against cat FILE > OUT;
#   replace        every "colour" made "color": NEB with a repeat loop of
#                  find across (^F) and change last (=), against sed and
#                  vim -es; all results must be the same bytes;
#   memory         the peak resident size with the file open in an 80x25
#                  terminal (tmux): NEB, vim, nano.
# Times are medians of RUNS runs.  Prints a Markdown table with the machine
# it ran on; --readme also puts it into README.md.
#   tools/bench/peers.sh [--readme] [path/to/neb] [runs]
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
readme=0
if [ "${1:-}" = --readme ]; then readme=1; shift; fi
neb=${1:-$top/build/neb}
runs=${2:-3}
[ -x "$neb" ] || { echo "no editor at $neb (build it first)" >&2; exit 2; }
neb=$(cd "$(dirname "$neb")" && pwd)/$(basename "$neb")
have() { command -v "$1" >/dev/null; }
work=$(mktemp -d /tmp/neb_peers_XXXXXX)
socket=neb-peers-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'if have tmux; then tm kill-server 2>/dev/null || true; fi; rm -rf "$work"' EXIT
cd "$work"

# 100 MB of CR LF lines; one line in 80 holds the word to replace (about
# 21000 of them, within one loop's count).
awk 'BEGIN {
  line = "NEB benchmark text line, some words to fill it out to length"
  for (i = 0; size < 100 * 1024 * 1024; i++) {
    text = (i % 80 == 7) ? "the colour of line " i ", a word to replace" : line
    printf "%s\r\n", text
    size += length(text) + 2
  }
}' > big.txt
occurrences=$(grep -c colour big.txt)

# Runs a command RUNS times on a fresh copy of big.txt; prints the median
# seconds.  The copy is made and synced first, so no run pays for another.
median_time() {
  local times=() start end
  for ((i = 0; i < runs; i++)); do
    rm -f run.* out.txt
    cp big.txt run.txt
    sync
    start=$(date +%s%N)
    bash -c "$1" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=("$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.2f", a / b }'; }

rows=()
row() { rows+=("| $1 | $2 | $3 |"); }

# ---- copy-through -----------------------------------------------------------
cat_t=$(median_time "cat run.txt > out.txt")
neb_copy_t=$(median_time "printf '\\030' | '$neb' run.txt")
cmp -s run.txt big.txt || { echo "NEB did not copy the file through unchanged" >&2; exit 1; }
row "copy-through, cat FILE > OUT" "$cat_t s" "1.00"
row "copy-through, NEB (^X at once)" "$neb_copy_t s" "$(ratio "$neb_copy_t" "$cat_t")"

# ---- replace every occurrence -----------------------------------------------
sed 's/colour/color/g' big.txt > expected.txt
[ "$(grep -c colour expected.txt)" = 0 ] || { echo "sed left a colour" >&2; exit 1; }
loop=$'32000<\006colour\033=color\033>\033\033\030'
printf '%s' "$loop" > loop.keys
sed_t=$(median_time "sed 's/colour/color/g' run.txt > out.txt")
row "replace all, sed" "$sed_t s" "1.00"
neb_t=$(median_time "'$neb' run.txt < loop.keys")
cmp -s run.txt expected.txt || { echo "NEB's replace differs from sed's" >&2; exit 1; }
row "replace all, NEB (loop of ^F and =)" "$neb_t s" "$(ratio "$neb_t" "$sed_t")"
if have vim; then
  vim_t=$(median_time "vim -u NONE -i NONE -N -es -c '%s/colour/color/g' -c 'wq' run.txt")
  cmp -s run.txt expected.txt || { echo "vim's replace differs from sed's" >&2; exit 1; }
  row "replace all, vim -es" "$vim_t s" "$(ratio "$vim_t" "$sed_t")"
fi

# ---- peak memory with the file open in a terminal ---------------------------
# The program is the pane's own process; once its screen shows the file's
# first line, its peak resident size is read, then the terminal is closed.
peak_kb() {  # command...
  tm kill-server 2>/dev/null || true
  tm new-session -d -x 80 -y 25 -s peers -c "$work" \
    "exec env TERM=screen HOME=$work $*"
  local pid
  pid=$(tm display-message -p -t peers '#{pane_pid}')
  for ((i = 0; i < 600; i++)); do
    tm capture-pane -p -t peers | grep -q 'NEB benchmark text line' && break
    sleep 0.1
  done
  sleep 0.5  # whatever the program does once its first screen is out
  awk '/^VmHWM/ { print $2 }' "/proc/$pid/status"
  tm kill-server 2>/dev/null || true
}
if have tmux; then
  cp big.txt run.txt
  neb_m=$(peak_kb "'$neb'" run.txt)
  row "peak memory, NEB" "$neb_m KB" "1.00"
  if have vim; then
    vim_m=$(peak_kb vim -u NONE -i NONE -N run.txt)
    row "peak memory, vim" "$vim_m KB" "$(ratio "$vim_m" "$neb_m")"
  fi
  if have nano; then
    nano_m=$(peak_kb nano --ignorercfiles run.txt)
    row "peak memory, nano" "$nano_m KB" "$(ratio "$nano_m" "$neb_m")"
  fi
fi

cpu=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo)
table=$(
  echo "Measured $(date -u +%Y-%m-%d) on $cpu, $(nproc) cores, Linux $(uname -r); 100 MB file,"
  echo "$occurrences occurrences replaced; times are medians of $runs runs."
  echo
  echo "| job | result | ratio |"
  echo "|---|---|---|"
  printf '%s\n' "${rows[@]}"
  echo
  echo "The ratio is against the first line of its group: cat, sed, NEB."
)
printf '%s\n' "$table"
[ "$readme" = 1 ] || exit 0

# The table stands between two markers in README.md.
printf '%s\n' "$table" > table.md
awk -v table="$work/table.md" '
  /^<!-- end of peers -->$/ { inside = 0 }
  !inside { print }
  /^<!-- peers: tools\/bench\/peers.sh --readme -->$/ {
    inside = 1
    while ((getline line < table) > 0) print line
  }' "$top/README.md" > README.md
cat README.md > "$top/README.md"
echo "README.md: table updated"
