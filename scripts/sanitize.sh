#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan and runs every test there. The game tests spawn build-asan's own
# stuntline binary, so the game itself runs sanitized too.
# Unoptimised with line tables only: the sanitizers find the same faults, and the
# build costs little more than an unoptimised one while the tests run twice as fast
# (-O1, assertions kept). Clang 16 when it is there, else the normal build's compiler
# (SANITIZE_CXX=c++ to choose). With clang the same build carries libFuzzer's coverage
# and the fuzz harnesses, so that scripts/fuzz.sh can run them from it
# (FUZZ_BUILD_DIR=build-asan) instead of compiling everything a third time.
# Usage: scripts/sanitize.sh [ctest arguments...]
#   JOBS=N limits parallelism (TEST_JOBS=N the tests' alone); SANITIZE_SKIP=REGEX leaves
#   more tests out (CI: the fleet's drives).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}
test_jobs=${TEST_JOBS:-$jobs}
cxx=${SANITIZE_CXX:-$(command -v clang++-16 || echo c++)}
fuzz=OFF
"$cxx" --version | grep -q clang && fuzz=ON

scripts/locked.sh cmake -S . -B build-asan -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DSTUNTLINE_SANITIZE=ON -DSTUNTLINE_FUZZ=$fuzz -DSTUNTLINE_BENCH=OFF \
  -DSTUNTLINE_WERROR=ON >/dev/null
scripts/locked.sh cmake --build build-asan -j"$jobs"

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
window='^(WindowTest|ProgramBinaryCacheTest|GlDriverPreloadWindowTest)\.'
other_user='^Cases/TamperedStore\..*/ReadOnly'
# Tests labelled tools run Python or glslang on files, none of our code: nothing to sanitize.
cd build-asan
status=0
ctest --output-on-failure -j"$test_jobs" -LE '^tools$' -E "$window|$other_user${SANITIZE_SKIP:+|$SANITIZE_SKIP}" "$@" || status=1
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure -j"$test_jobs" -LE '^tools$' -R "$window" "$@" || status=1
exit "$status"
