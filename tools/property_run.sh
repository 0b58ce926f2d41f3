#!/bin/sh
# Runs the random editing sessions of the buffer tests for a long time, in a
# build with the address and undefined-behaviour sanitizers.
#
#   tools/property_run.sh [commands] [seed] [session]
#
# commands: how many editing commands to run (default 1000000);
# seed: which random sequence (default 1986); session: replay only this
# session of the seed, as a failure names it.  Prints how many ran clean.
# The optimised build runs the same sessions many times faster:
#   NEB_PROPERTY_COMMANDS=N NEB_PROPERTY_SEED=S build/tests/unit_buffer --gtest_filter='Property.*'
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build=${NEB_PROPERTY_BUILD:-$top/build-property}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DNEB_SANITIZE=ON >/dev/null
cmake --build "$build" -j4 --target unit_buffer
if [ -n "${3:-}" ]; then
  NEB_PROPERTY_SESSION=$3
  export NEB_PROPERTY_SESSION
fi
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} NEB_PROPERTY_COMMANDS=${1:-1000000} NEB_PROPERTY_SEED=${2:-1986} \
  "$build/tests/unit_buffer" --gtest_filter='Property.*'
