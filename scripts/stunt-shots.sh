#!/usr/bin/env bash
# Screenshots of the stunt pieces as the autopilot takes them, and of a tunnel from the
# inside, into docs/screenshots/stunt-*.png (not part of CI's screenshot tour: each is a
# drive of its own).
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
# name, level, and the place (x z on the course) the car is shot at
while read -r name level x z; do
  "$build_dir/tests/game/level_shots" "$out" --at "$x" "$z" "stunt-$name" "$level"
done <<'SHOTS'
tunnel 3 0 152
ramp 3 0 500.5
banked 5 19.7 431
beam 6 99.2 404.5
hammer 7 -161.9 333.3
spiral 8 14.9 514.4
halfpipe 11 124.2 329.9
slider 12 40.8 366.2
loop-entry 14 105.98 545.76
loop-top 14 122.95 553.23
loop-exit 14 132.11 549.4
SHOTS
