#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan and runs every test there. The game tests spawn build-asan's own
# stuntline binary, so the game itself runs sanitized too.
# Unoptimised with line tables only: the sanitizers find the same faults, and the
# build costs less than an optimised one without them. The compiler of the normal
# build (SANITIZE_CXX=clang++-16 to try clang).
# Usage: scripts/sanitize.sh [ctest arguments...]
#   JOBS=N limits parallelism; SANITIZE_SKIP=REGEX leaves more tests out (CI: the soaks).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}
cxx=${SANITIZE_CXX:-c++}

cmake -S . -B build-asan -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DSTUNTLINE_SANITIZE=ON -DSTUNTLINE_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"

# A finding ends the process that ran into it, and so fails its test.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

# WindowTest runs without leak checks: Mesa's driver is unloaded before the report,
# so its leaks show no module a suppression could name.
# The ReadOnly store cases are left to the normal build: the game runs there with
# another effective user than its real one, where the sanitizer runtime can neither
# read its options (/proc/self/environ is closed to the process) nor stop the process
# to look for leaks.
window='^WindowTest\.'
other_user='^Cases/TamperedStore\..*/ReadOnly'
# Tests labelled tools run Python or glslang on files, none of our code: nothing to sanitize.
cd build-asan
status=0
ctest --output-on-failure -j"$jobs" -LE '^tools$' -E "$window|$other_user${SANITIZE_SKIP:+|$SANITIZE_SKIP}" "$@" || status=1
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure -j"$jobs" -LE '^tools$' -R "$window" "$@" || status=1
exit "$status"
