#!/usr/bin/env bash
# Drives every level with the autopilot at the advised speeds and nearer the limit of
# grip, writes the times to tools/generated/medal_drives.json and makes the scenes again,
# so the medal targets follow the courses. Run after changing a course or the car.
# Usage: scripts/medal-drives.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
flock /tmp/stuntline-build.lock cmake --build "$build_dir" -j15 --target medal_drives
"$build_dir/tests/game/medal_drives" tools/generated/medal_drives.json
python3 tools/make_scenes.py
