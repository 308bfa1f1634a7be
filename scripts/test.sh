#!/usr/bin/env bash
# Builds everything and runs every test.
# TEST_JOBS=N tests at once (default: one a core; many tests wait on frames paced in
# real time, so CI runs two a core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
cd build
ctest --output-on-failure -j"${TEST_JOBS:-$(nproc)}" "$@"
