#!/usr/bin/env bash
# The long monkey run: PLAYS level plays of random presses, taps, trigger entries and
# driving across the menu and the level scene, then the store's rules, a live game and
# steady memory (VmRSS at the end within 10% of the level after 50 plays). A fresh seed
# each run unless one is given; the seed is printed so that a failure can be replayed.
# CI runs a short version (tests/soak, 60 plays, fixed seed).
# Usage: scripts/soak.sh [PLAYS=1000] [SEED=random] [build-dir=build]
set -euo pipefail
cd "$(dirname "$0")/.."
plays=${1:-1000}
seed=${2:-$(( (RANDOM << 15 | RANDOM) ))}
build_dir=${3:-build}
case "$plays" in ''|0|*[!0-9]*) echo "soak.sh: PLAYS must be a positive number, not '$plays'" >&2; exit 2 ;; esac
case "$seed" in ''|*[!0-9]*) echo "soak.sh: SEED must be a number, not '$seed'" >&2; exit 2 ;; esac

[ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTUNTLINE_WERROR=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target soak_tests stuntline >/dev/null
start=$(date +%s)
SOAK_PLAYS=$plays SOAK_SEED=$seed "$build_dir/tests/soak/soak_tests" --gtest_filter='Monkey.*'
echo "soak: $plays plays, seed $seed, in $(( $(date +%s) - start )) s"
