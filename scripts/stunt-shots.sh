#!/usr/bin/env bash
# Screenshots of the stunt pieces as the autopilot takes them, and of a tunnel from the
# inside, into docs/screenshots/stunt-*.png (not part of CI's screenshot tour: each is a
# drive of its own). The seconds are game time from the start to the piece.
# Usage: scripts/stunt-shots.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
out=$(realpath -m docs/screenshots)
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# name, level, seconds
while read -r name level seconds; do
  "$build_dir/tests/game/level_shots" "$out" --after "$seconds" "stunt-$name" "$level"
done <<'SHOTS'
tunnel 3 8.5
ramp 3 25
banked 5 24
beam 6 24
hammer 7 23
spiral 8 29
halfpipe 11 24.5
slider 12 18.5
SHOTS
