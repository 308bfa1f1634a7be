#!/usr/bin/env bash
# Instructions per headless frame while level 1 is driven, counted by callgrind.
#
#   bench/footprint/frame_instructions.sh build/app/stuntline [FRAMES]
#
# Two runs of the same console script differ only in FRAMES more frames of driving
# at full throttle after the intro (120 frames in); only the inside of
# Engine::runFrame is counted, so the scene loads and the console cancel out and
# (second - first) / FRAMES is the cost of a driving frame. Prints that total and
# its split by library (the game's own code against Bullet's). Needs valgrind.
set -euo pipefail
binary=$(realpath "$1")
frames=${2:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script() {
    printf '%s\n' "set scene Main" "frames 1" "set store OpenedLevel 1" "set store Player 0" \
        "set scene GamePlay" "frames 1" "drive 1 0 0" "call LevelLoading.SkipButtonCamAnim" "frames 120"
    if [ "$1" -gt 0 ]; then echo "frames $1"; fi
    echo "get active /Canvas/WinPanel"
}

for n in 0 "$frames"; do
    script "$n" > "$work/in-$n"
    valgrind --tool=callgrind --callgrind-out-file="$work/out-$n" --toggle-collect='sl::Engine::runFrame*' \
        "$binary" --headless --console --store "$work/store-$n.db" < "$work/in-$n" > "$work/answers-$n" 2>/dev/null
    if [ "$(tail -n 1 "$work/answers-$n")" != "ok false" ]; then
        echo "the level was won inside the measured frames: measure fewer" >&2
        exit 1
    fi
done

python3 - "$work/out-0" "$work/out-$frames" "$frames" <<'PY'
import re, subprocess, sys

def by_library(path):
    text = subprocess.run(["callgrind_annotate", "--inclusive=no", "--threshold=100", "--auto=no", path],
                          capture_output=True, text=True, check=True).stdout
    total, libs = 0, {}
    for row in text.splitlines():
        m = re.match(r"\s*([\d,]+)\s+\(\s*[\d.]+%\)\s+(.*)", row)
        if not m:
            continue
        count = int(m.group(1).replace(",", ""))
        if "PROGRAM TOTALS" in row:
            total = count
            continue
        lib = re.search(r"\[([^\]]*)\]$", m.group(2))
        name = lib.group(1).rsplit("/", 1)[-1] if lib else "(inlined into the game)"
        libs[name] = libs.get(name, 0) + count
    return total, libs

(t0, l0), (t1, l1), n = by_library(sys.argv[1]), by_library(sys.argv[2]), int(sys.argv[3])
print(f"instructions per driving frame: {(t1 - t0) / n:.0f}")
bullet = sum(v - l0.get(k, 0) for k, v in l1.items() if k.startswith(("libBullet", "libLinearMath"))) / n
print(f"  Bullet: {bullet:.0f}")
print(f"  the rest (the game, its inlined headers, libc, libm, libstdc++): {(t1 - t0) / n - bullet:.0f}")
PY
