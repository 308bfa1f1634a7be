#!/usr/bin/env bash
# Plays the game under a private Xvfb through its console and writes screenshots of
# its screens to docs/screenshots/. Usage: [SCREENSHOT_DISPLAY=:N] scripts/screenshots.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
out=docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

display=${SCREENSHOT_DISPLAY:-:$((90 + RANDOM % 900))}  # a free display of your own, or a random one
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

shot() { echo "screenshot $PWD/$out/$1.png"; }
{
  echo "frames 30";                  shot boot
  echo "wait 4.2";                   shot main
  echo "call Main.play";             echo "wait 0.5"; shot showroom
  # Three vehicles: the one it opens on and two more by the arrows, then back to it.
  shot showroom-9
  echo "press /Canvas/CarPanel/NextArrow"; echo "wait 0.8"; shot showroom-0
  for _ in 1 2 3; do echo "press /Canvas/CarPanel/BackArrow"; echo "wait 0.8"; done; shot showroom-7
  echo "press /Canvas/CarPanel/NextArrow"; echo "wait 0.8"; echo "press /Canvas/CarPanel/NextArrow"; echo "wait 0.8"
  echo "call Main.selectCar";        echo "wait 2.2"; shot level-map
  echo "call Main.backLevelPanel";   echo "call Main.backCarPanel"
  echo "call Main.controls";         echo "wait 0.5"; shot settings
  echo "call Main.closeControl"
  echo "set store OpenedLevel 2";    echo "set scene GamePlay"
  echo "drive 1 0 0";                echo "wait 3";   shot level
  echo "enter /Levels/Level2/Finish"; echo "drive 0 0 1"; echo "wait 1.5"; shot win-panel
  echo "set scene GamePlay";         echo "wait 2"
  echo "call GamePlay.levelFailed";  echo "wait 0.5"; shot fail-panel
} | DISPLAY=$display "$build_dir/app/stuntline" --console --store "$work/progress.db" --data-dir "$work" |
  grep -E '^err' && { echo "a console command failed" >&2; exit 1; }
# A fresh game, level 1 flat out to the finish: the celebration bursts up from the road.
{
  echo "frames 30";                  echo "wait 4.2"
  echo "set store OpenedLevel 1";    echo "set scene GamePlay"; echo "frames 1"
  echo "drive 1 0 0";                echo "call LevelLoading.SkipButtonCamAnim"
  echo "wait 3.8";                   echo "press /Canvas/DemoPanel/Close"; echo "wait 7.4"; shot finish
} | DISPLAY=$display "$build_dir/app/stuntline" --console --store "$work/finish.db" --data-dir "$work" |
  grep -E '^err' && { echo "a console command failed" >&2; exit 1; }
# The wheel scheme in play: one finger holds Go, another has turned the wheel a
# sixth of a turn clockwise. The game answers where its controls are shown.
coproc GAME { DISPLAY=$display "$build_dir/app/stuntline" --console --store "$work/wheel.db" --data-dir "$work"; }
ask() {
  echo "$1" >&"${GAME[1]}"
  local line
  while read -r line <&"${GAME[0]}"; do
    case $line in event*) ;; ok*) echo "${line#ok}"; return ;; *) echo "$1: $line" >&2; exit 1 ;; esac
  done
}
for line in "frames 30" "wait 4.2" "set store OpenedLevel 2" "set steering wheel" "set scene GamePlay" "frames 1" \
            "call LevelLoading.SkipButtonCamAnim" "wait 4" "press /Canvas/DemoPanel/Close" "frames 2"; do
  ask "$line" >/dev/null
done
read -r gx gy <<<"$(ask "get ui-center /Canvas/DrivingOverlay/Controls/Throttle")"
read -r wx wy <<<"$(ask "get ui-center /Canvas/DrivingOverlay/Controls/Wheel")"
ask "touch down 2 $gx $gy" >/dev/null
plus() { awk "BEGIN { print $1 + $2 }"; }
ask "touch down 1 $wx $(plus "$wy" -80)" >/dev/null
ask "touch move 1 $(plus "$wx" 69.28) $(plus "$wy" -40)" >/dev/null
ask "wait 0.8" >/dev/null
ask "$(shot wheel)" >/dev/null
exec {GAME[1]}>&-
wait "$GAME_PID"
# Levels in play, some way into their courses, driven by the autopilot.
DISPLAY=$display "$build_dir/tests/game/level_shots" "$out" 1 10 25 40 2>/dev/null >/dev/null
ls "$out"
