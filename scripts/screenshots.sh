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
# Levels in play, some way into their courses, driven by the autopilot.
DISPLAY=$display "$build_dir/tests/game/level_shots" "$out" 1 10 25 40 2>/dev/null >/dev/null
# The menu once more on OpenGL ES 3.0, as a phone draws it (Mesa gives it through EGL).
{ echo "frames 300"; shot main-gles; } |
  DISPLAY=$display SDL_VIDEO_X11_FORCE_EGL=1 MESA_GLES_VERSION_OVERRIDE=3.0 \
    "$build_dir/app/stuntline" --console --gles --gl-check --store "$work/gles.db" --data-dir "$work" |
  grep -E '^err|GL error' && { echo "the GLES pass failed" >&2; exit 1; }
ls "$out"
