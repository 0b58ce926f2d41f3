#!/usr/bin/env bash
# Draws the README's picture of the screen from a real run: the editor in an
# 80x25 tmux terminal on a short letter, three lines down, the status line
# asked for with m; the terminal's text is printed as it stands.
#   tools/screenshot.sh [path/to/neb]            prints the screen
#   tools/screenshot.sh --readme [path/to/neb]   puts it into README.md
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
readme=0
if [ "${1:-}" = --readme ]; then readme=1; shift; fi
neb=${1:-$top/build/neb}
[ -x "$neb" ] || { echo "no editor at $neb (build it first)" >&2; exit 2; }
neb=$(cd "$(dirname "$neb")" && pwd)/$(basename "$neb")
command -v tmux >/dev/null || { echo "tmux is needed (apt-get install tmux)" >&2; exit 2; }

work=$(mktemp -d /tmp/neb-screenshot.XXXXXX)
socket=neb-screenshot-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

printf '%s\r\n' \
  "Dear Ada," \
  "" \
  "Thank you for the notes on the engine.  I have read them twice and" \
  "I think the table of Bernoulli numbers is the best part: it shows" \
  "what the machine could do, step by step, better than any letter." \
  "" \
  "Could we meet on Thursday?  I will bring the drawings." \
  "" \
  "Yours," \
  "Charles" > "$work/letter.txt"

tm new-session -d -x 80 -y 25 -s shot -c "$work" \
  "env -i PATH=/usr/bin:/bin HOME=$work TERM=screen LANG=C.UTF-8 '$neb' letter.txt; sleep 60"
screen() { tm capture-pane -p -t shot; }
wait_for() {
  for ((i = 0; i < 200; i++)); do
    screen | grep -q -- "$1" && return 0
    sleep 0.05
  done
  echo "the screen never showed '$1':" >&2
  screen >&2
  exit 1
}
wait_for Charles
tm send-keys -t shot 3d m
wait_for 'Last line:'
picture=$(screen | sed 's/[[:space:]]*$//')

if [ "$readme" = 0 ]; then
  printf '%s\n' "$picture"
  exit 0
fi
# The picture stands between two markers in README.md.
printf '%s\n' "$picture" > "$work/picture"
awk -v picture="$work/picture" '
  /^<!-- end of screen -->$/ { inside = 0 }
  !inside { print }
  /^<!-- screen: tools\/screenshot.sh --readme -->$/ {
    inside = 1
    print "```text"
    while ((getline line < picture) > 0) print line
    print "```"
  }' "$top/README.md" > "$work/README.md"
cat "$work/README.md" > "$top/README.md"
echo "README.md: screen updated"
