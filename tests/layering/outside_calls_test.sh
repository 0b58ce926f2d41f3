#!/usr/bin/env bash
# The outside-calls check on one-line sources whose verdict is known:
#   outside_calls_test.sh CHECK
set -uo pipefail
check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/outside_calls.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

# expected status | the one line of the source
cases=(
  '1|  const char* home = getenv("HOME");'
  '1|  const char* home = std::getenv("HOME");'
  '1|  if (errno == EBUSY) return 0;'
  '1|  DIR* dir = opendir(name);'
  '1|  if (stat(path, &info) == 0) chmod(path, 0644);'
  '1|  ::write(1, "x", 1);'
  '1|#include <sys/stat.h>'
  '1|#include <cerrno>'
  '0|  const char* home = platform::environment_value("HOME");'
  '0|  // getenv("HOME") is the platform'"'"'s to read'
  '0|  screen::write_string("read (a file), close (it)");'
  '0|  log.close(); out->write(bytes, 2);'
  '0|  if (platform::dos_write(file, bytes, 2)) return platform::dos_rename(a, b);'
  '0|  int stat_count = read_count(errno_like);'
)
for c in "${cases[@]}"; do
  want=${c%%|*}
  line=${c#*|}
  rm -rf "$work/src" && mkdir -p "$work/src"
  printf '%s\n' "$line" >"$work/src/one.cpp"
  out=$("$check" "$work/src" 2>&1)
  got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: status $got (want $want) for: $line"
    echo "$out"
    status=1
  fi
done
exit $status
