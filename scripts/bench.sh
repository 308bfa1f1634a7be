#!/usr/bin/env bash
# Runs every benchmark and writes docs/performance.md: the Google Benchmarks of
# bench/ (core, store, vehicle, scene) and the frame benchmark of the real game under Xvfb.
# Usage: scripts/bench.sh [build-dir]   (default: build; built first if needed)
# Figures are only worth reading on an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
display=${STUNTLINE_BENCH_DISPLAY:-63}

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target stuntline core_bench store_bench vehicle_bench scene_bench

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for suite in core store vehicle scene; do
  echo "== ${suite}_bench"
  "$build_dir/bench/$suite/${suite}_bench" --benchmark_format=json --benchmark_out="$results/$suite.json" \
    --benchmark_out_format=json >/dev/null
done
echo "== frame benchmark (display :$display)"
python3 bench/frame/frame_bench.py --binary "$build_dir/app/stuntline" --display "$display" >"$results/frame.json"
python3 bench/frame/performance_report.py "$results" >docs/performance.md
echo "wrote docs/performance.md"
