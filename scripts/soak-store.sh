#!/usr/bin/env bash
# The long runs of the progress store's fault tests, not part of CI (which runs short
# ones): a writer process killed with SIGKILL at random moments N times (the store
# must open cleanly and hold every write the writer reported done); power cuts at
# every sync with many random tears each, over whole runs and after a killed session's
# long log; and every byte of a killed session's log flipped in turn. Each prints what
# it tried and what survived.
# Usage: scripts/soak-store.sh [N=10000] [build-dir=build-soak] [cut-variants=40]
# The store files go under TMPDIR: point it at the disk the game saves to.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-10000}
build_dir=${2:-build-soak}
variants=${3:-40}
for number in "$kills" "$variants"; do
  case "$number" in ''|*[!0-9]*) echo "soak-store.sh: counts must be positive numbers, not '$number'" >&2; exit 2 ;; esac
done

[ -f "$build_dir/CMakeCache.txt" ] || scripts/locked.sh cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTUNTLINE_WERROR=ON >/dev/null
scripts/locked.sh cmake --build "$build_dir" -j"$(nproc)" --target store_tests store_writer >/dev/null
tests="$build_dir/tests/store/store_tests"
status=0
run() {
  local start output; start=$(date +%s)
  output=$("$@" 2>&1) || status=1
  grep -E "tried|FAILED|Failure|first loss|lost" <<<"$output" || true
  echo "  ($(( $(date +%s) - start )) s)"
}
echo "soak-store: $kills kills"
run env STORE_KILLS="$kills" "$tests" --gtest_filter='KillTest.*'
echo "soak-store: power cuts, $variants torn variants at each point"
run env STORE_CUT_VARIANTS="$variants" "$tests" --gtest_filter='PowerLoss.*:*WeakerStore*'
echo "soak-store: every byte of a killed session's log flipped"
run env STORE_LOG_FLIP_STRIDE=1 "$tests" --gtest_filter='DamagedLog.NoFlipLosesProgressSilently'
exit $status
