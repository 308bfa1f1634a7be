#!/usr/bin/env bash
# Runs every benchmark and writes the measured part of docs/performance.md (between its
# "bench.sh" markers; the rest of the file is written by hand and kept): the Google
# Benchmarks of bench/ (core, store, store size, vehicle, scene with generated scenes of
# 1 to 400 levels), the timed drives of the real game under its own Xvfb
# (bench/frame/frame_bench.py) and a level's load and memory in the game with 40 and 400
# levels (bench/scene/levels_in_game.py). A few minutes in all.
# Usage: scripts/bench.sh [build-dir]   (default: build; built first if needed)
# Environment: STUNTLINE_BENCH_RUNS (runs of each kind, default 5), STUNTLINE_BENCH_SECONDS
# (game seconds of each windowed drive, default 8), STUNTLINE_BENCH_CPUS (cores kept for
# measuring, default 0,1: the Google Benchmarks and the game's pinned runs go there, the
# build, the X servers and the drivers stay on the cores this script was given).
# Figures are only worth reading on an otherwise idle machine; the report says how
# loaded it was.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
lock=/tmp/stuntline-build.lock  # the machine's builds take turns

flock "$lock" cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTUNTLINE_WERROR=ON >/dev/null
flock "$lock" cmake --build "$build_dir" -j"$(( $(nproc) < 10 ? $(nproc) : 10 ))" --target stuntline drive_bench \
  core_bench store_bench store_size_bench vehicle_bench scene_bench

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
scenes="$results/scenes"
python3 bench/frame/make_bench_scenes.py "$scenes"
cpus=${STUNTLINE_BENCH_CPUS:-0,1}
for suite in core store store_size vehicle scene; do
  echo "== ${suite}_bench"
  dir=${suite%_size}
  STUNTLINE_BENCH_SCENES="$scenes" taskset -c "$cpus" "$build_dir/bench/$dir/${suite}_bench" --benchmark_format=json \
    --benchmark_out="$results/$suite.json" --benchmark_out_format=json >/dev/null
done
echo "== frame benchmark (timed drives)"
# A fresh build leaves a few hundred megabytes to write back, which the kernel would
# do on the pinned cores in the middle of a timed drive.
sync
python3 bench/frame/frame_bench.py --build "$build_dir" --scenes "$scenes" --pin "$cpus" --runs "${STUNTLINE_BENCH_RUNS:-5}" \
  --seconds "${STUNTLINE_BENCH_SECONDS:-8}" >"$results/frame.json"
echo "== levels in the game (40 against 400)"
python3 bench/scene/levels_in_game.py "$build_dir" --cpus "$cpus" --runs "${STUNTLINE_BENCH_RUNS:-5}" \
  >"$results/levels_in_game.json"
python3 bench/frame/performance_report.py "$results" docs/performance.md
echo "wrote docs/performance.md"
