#!/usr/bin/env bash
# Builds the game (only the game: scripts/test.sh builds the tests and benchmarks)
# and starts it. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build stuntline
exec build/app/stuntline "$@"
