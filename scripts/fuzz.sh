#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/) with clang in build-fuzz and runs each one
# for SECONDS from its committed seed corpus, then prints the executions per harness.
# FUZZ_BUILD_DIR=DIR runs them from a build folder configured with STUNTLINE_FUZZ=ON
# already (CI: build-asan, which scripts/sanitize.sh makes so with clang) instead.
# New inputs gather in BUILD/corpus/<harness>; a finding is written to
# BUILD/artifacts/<harness>/ and fails the script. Inputs may grow to 1 MB, so
# that the readers' caps (nesting, objects, includes, quoted excerpts) are in reach.
# Usage: scripts/fuzz.sh [SECONDS=30] [WORKERS=1] [HARNESS...]
#   WORKERS parallel runs per harness; HARNESS: scene_loader, settings, console_line, store_file, model_file
#   (default all, side by side on the cores there are).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-30}
workers=${2:-1}
cxx=${FUZZ_CXX:-clang++-16}
shift $(($# < 2 ? $# : 2))
harnesses=("$@")
((${#harnesses[@]})) || harnesses=(scene_loader settings console_line store_file model_file)

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz.sh: $cxx not found (Debian packages clang-16 and libclang-rt-16-dev)" >&2
  exit 1
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}
if [ -n "${FUZZ_BUILD_DIR:-}" ]; then
  grep -q '^STUNTLINE_FUZZ:BOOL=ON' "$build/CMakeCache.txt" ||
    { echo "fuzz.sh: $build is not configured with STUNTLINE_FUZZ=ON" >&2; exit 1; }
else
  scripts/locked.sh cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DSTUNTLINE_FUZZ=ON -DSTUNTLINE_TESTS=OFF -DSTUNTLINE_BENCH=OFF \
    -DSTUNTLINE_WERROR=ON >/dev/null
fi
scripts/locked.sh cmake --build "$build" -j"$(nproc)" --target "${harnesses[@]/%/_fuzzer}"
build=$(realpath "$build")

# The harnesses write their input to a file: keep that off the disk where possible.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
# Stack use after return is left to scripts/sanitize.sh: here it would halve the speed.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

# The harnesses run side by side, as many at once as there are cores to the workers:
# each still gets its SECONDS of a core.
parallel=$(( $(nproc) / workers ))
((parallel >= 1)) || parallel=1

run() {
  local h=$1 work=$build/corpus/$1 artifacts=$build/artifacts/$1 logs=$build/logs/$1
  rm -rf "$artifacts" "$logs"
  mkdir -p "$work" "$artifacts" "$logs"
  (cd "$logs" && "$build/fuzz/${h}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -max_len=1048576 -print_final_stats=1 -jobs="$workers" -workers="$workers" \
      -artifact_prefix="$artifacts/" "$work" "$root/fuzz/corpus/$h" >/dev/null 2>&1) || true
}

for h in "${harnesses[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  run "$h" &
done
wait

failed=0
summary=()
for h in "${harnesses[@]}"; do
  artifacts=$build/artifacts/$h
  logs=$build/logs/$h
  execs=$(cat "$logs"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}')
  if ls "$artifacts"/* >/dev/null 2>&1 || grep -lq "ERROR: \|runtime error:" "$logs"/fuzz-*.log; then
    failed=1
    summary+=("$h: FAILED after $execs executions; see $logs and $artifacts")
    grep -h -A40 "ERROR: \|runtime error:" "$logs"/fuzz-*.log | head -80 >&2
  else
    summary+=("$h: $execs executions in ${seconds}s x $workers worker(s), no finding")
  fi
done
printf '%s\n' "${summary[@]}"
exit "$failed"
