#!/usr/bin/env bash
# The long kill loop of the progress store: a writer process is killed with SIGKILL
# at random moments N times; after each kill the store must open cleanly and hold
# every write the writer reported done. Not part of CI (which runs a short loop).
# Usage: scripts/soak-store.sh [N=10000] [build-dir=build-soak]
# The store files go under TMPDIR: point it at the disk the game saves to.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-10000}
build_dir=${2:-build-soak}
case "$kills" in ''|*[!0-9]*) echo "soak-store.sh: N must be a positive number, not '$kills'" >&2; exit 2 ;; esac

[ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTUNTLINE_WERROR=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target store_tests store_writer >/dev/null
start=$(date +%s)
STORE_KILLS=$kills "$build_dir/tests/store/store_tests" --gtest_filter='KillTest.*'
echo "soak-store: $kills kills in $(( $(date +%s) - start )) s"
