#!/usr/bin/env bash
# Plays the game under a private Xvfb through its console and writes screenshots of
# its screens to docs/screenshots/: the 1280x720 tour of every screen and panel, then
# the menu (also with a promo up, the store panel over it, the quit and rate prompts),
# showroom, level map, level 1's notice and hints, a level, its pause and controls
# panels, the settings (also with tilt calibrated) and the win, respawn and fail panels
# at each screen shape in SHAPES (SHAPE-SCREEN.png).
# Usage: [SCREENSHOT_OUT=DIR] [SCREENSHOT_GLES=1] scripts/screenshots.sh [build-dir]
#   SCREENSHOT_OUT: where the pictures go (default docs/screenshots); SCREENSHOT_GLES=1
#   draws every one through OpenGL ES 3.0, as a phone does. Any GL error fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
game="$build_dir/app/stuntline"
out=$(realpath -m "${SCREENSHOT_OUT:-docs/screenshots}")
mkdir -p "$out"
gl=(--gl-check)
if [ "${SCREENSHOT_GLES:-0}" = 1 ]; then
  # Mesa gives OpenGL ES 3.0 on X through EGL.
  export SDL_VIDEO_X11_FORCE_EGL=1 MESA_GLES_VERSION_OVERRIDE=3.0 STUNTLINE_TEST_GLES=1
  gl+=(--gles)
fi
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

# 4:3 tablet, 16:9, 20:9 phone, and a phone held upright (the game letterboxed in it).
SHAPES=${SHAPES:-"1024x768 1920x1080 2400x1080 1080x2400"}

# A display of our own: Xvfb picks a free number and tells it on fd 3. The screen is
# large enough for the largest window, upright or not.
Xvfb -displayfd 3 -screen 0 2560x2560x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

shot() { echo "screenshot $out/$1.png"; }

# Runs console commands from stdin in a fresh windowed game with its own store;
# the arguments go to the game. Fails when a command does.
play() {
  local store
  store=$(mktemp -p "$work" store-XXXXXX.db)
  if "$game" --console "${gl[@]}" --store "$store" --data-dir "$work" "$@" | grep -E '^err|GL error'; then
    echo "a console command failed" >&2
    exit 1
  fi
}

tour() {
  echo "frames 30";                  shot boot
  echo "wait 4.2";                   shot main
  # A promo up in the corner, then the store panel opened over it.
  echo "wait 1.5";                   shot main-promo
  echo "press /Canvas/TopBar/StoreBtn"; echo "wait 0.5"; shot store-panel
  echo "press /Canvas/StorePanel/StoreBack"
  echo "press /Canvas/TopBar/MainBack"; echo "wait 0.5"; shot quit-panel
  echo "press /Canvas/QuitPanel/Frame/No"
  echo "press /Canvas/MainPanel/RateMain"; echo "wait 0.5"
  echo "press /Canvas/RatePanel/Frame/Star3"; echo "wait 0.5"; shot rate-panel
  echo "call Main.closeRatePanel"
  echo "call Main.play";             echo "wait 0.5"; shot showroom
  # Three vehicles: the one it opens on and two more by the arrows, then back to it.
  shot showroom-9
  echo "press /Canvas/CarPanel/NextArrow"; echo "wait 0.8"; shot showroom-0
  for _ in 1 2 3; do echo "press /Canvas/CarPanel/BackArrow"; echo "wait 0.8"; done; shot showroom-7
  # One for sale, and BUY with too few coins: the store says what it still needs.
  echo "press /Canvas/CarPanel/BackArrow"; echo "wait 0.8"; shot showroom-6
  echo "press /Canvas/CarPanel/PurchaseBtn"; echo "wait 0.5"; shot store-coins-needed
  echo "press /Canvas/StorePanel/StoreBack"; echo "press /Canvas/CarPanel/NextArrow"; echo "wait 0.8"
  echo "press /Canvas/CarPanel/NextArrow"; echo "wait 0.8"; echo "press /Canvas/CarPanel/NextArrow"; echo "wait 0.8"
  echo "call Main.selectCar";        echo "wait 2.2"; shot level-map
  echo "call Main.backLevelPanel";   echo "call Main.backCarPanel"
  echo "call Main.controls";         echo "wait 0.5"; shot settings
  echo "call Main.closeControl"
  # Level 1 from the map: the loading screen, the fly-through, the notice, the hints.
  echo "call Main.play";             echo "wait 0.5"; echo "call Main.selectCar"; echo "wait 2.2"
  echo "press /Canvas/LevelPanel/Frame/Page1/Level1"; echo "wait 0.5"; shot loading
  echo "wait 6";                     shot level1-fly-through
  echo "press /Canvas/SkipButton";   echo "wait 4";   shot level1-notice
  echo "press /Canvas/DemoPanel/Close"; echo "frames 10"; shot level1-hints
  echo "set store OpenedLevel 2";    echo "set scene GamePlay"
  echo "drive 1 0 0";                echo "wait 3";   shot level
  echo "enter /Levels/Level2/Finish"; echo "drive 0 0 1"; echo "wait 1.5"; shot win-panel
  echo "set scene GamePlay";         echo "wait 2"
  echo "call GamePlay.levelFailed";  echo "wait 0.5"; shot fail-panel
  echo "set scene GamePlay";         echo "wait 2"
  echo "press /Canvas/DrivingOverlay/Pause"; echo "wait 0.5"; shot pause-panel
  # The controls panel over it, with tilt chosen and calibrated.
  echo "press /Canvas/PausePanel/Controls"; echo "press /Canvas/ControlPanel/Tilt"
  echo "press /Canvas/ControlPanel/TiltCalibrate"; echo "wait 0.5"; shot controls-panel
  echo "press /Canvas/ControlPanel/Buttons"
  echo "set scene GamePlay";         echo "wait 2"
  echo "call GamePlay.showRespawnPanel"; echo "wait 3.3"; shot respawn-panel
  echo "set scene GamePlay";         echo "wait 2"
  echo "call GamePlay.showWinRatePanel"; echo "wait 0.5"
  echo "press /Canvas/WinRatePanel/Stars/Star4"; echo "wait 0.6"; shot rate-panel-level
}

# The screens whose layout changes with the screen's shape, named SHAPE-SCREEN.
shapes() {
  local s=$1
  echo "frames 30";                  echo "wait 4.2"; shot "$s-menu"
  echo "wait 1.5";                   shot "$s-menu-promo"
  echo "press /Canvas/TopBar/StoreBtn"; echo "wait 0.5"; shot "$s-store-panel"
  echo "press /Canvas/StorePanel/StoreBack"
  echo "press /Canvas/TopBar/MainBack"; echo "wait 0.5"; shot "$s-quit-panel"
  echo "press /Canvas/QuitPanel/Frame/No"
  echo "press /Canvas/MainPanel/RateMain"; echo "wait 0.5"
  echo "press /Canvas/RatePanel/Frame/Star3"; echo "wait 0.5"; shot "$s-rate-panel"
  echo "call Main.closeRatePanel"
  echo "press /Canvas/MainPanel/PlayBtn"; echo "wait 0.8"; shot "$s-showroom"
  echo "press /Canvas/CarPanel/SelectBtn"; echo "wait 2.2"; shot "$s-level-map"
  echo "press /Canvas/LevelPanel/Frame/Page1/Level1"; echo "wait 6.5"
  echo "press /Canvas/SkipButton";   echo "wait 4";   shot "$s-level1-notice"
  echo "press /Canvas/DemoPanel/Close"; echo "frames 10"; shot "$s-level1-hints"
  echo "set store OpenedLevel 2";    echo "set scene GamePlay"
  echo "drive 1 0 0";                echo "wait 3";   shot "$s-level"
  echo "press /Canvas/DrivingOverlay/Pause"; echo "wait 0.5"; shot "$s-pause"
  echo "press /Canvas/PausePanel/Controls"; echo "press /Canvas/ControlPanel/Tilt"
  echo "press /Canvas/ControlPanel/TiltCalibrate"; echo "wait 0.5"; shot "$s-controls-panel"
  echo "press /Canvas/ControlPanel/Buttons"
  echo "set scene Main";             echo "wait 1"
  echo "call Main.controls";         echo "wait 0.5"; shot "$s-settings"
  echo "press /Canvas/ControlPanel/Frame/Tilt"; echo "press /Canvas/ControlPanel/Frame/TiltCalibrate"
  echo "wait 0.3";                   shot "$s-settings-tilt"
  echo "press /Canvas/ControlPanel/Frame/Buttons"
  echo "call Main.closeControl"
  echo "set store OpenedLevel 2";    echo "set scene GamePlay"; echo "wait 3"
  echo "enter /Levels/Level2/Finish"; echo "wait 1.5"; shot "$s-win-panel"
  echo "set scene GamePlay";         echo "wait 2"
  echo "call GamePlay.showRespawnPanel"; echo "wait 3.3"; shot "$s-respawn-panel"
  echo "set scene GamePlay";         echo "wait 2"
  echo "call GamePlay.levelFailed";  echo "wait 0.5"; shot "$s-fail-panel"
}

tour | play
for s in $SHAPES; do shapes "$s" | play --size "$s"; done
# The wheel scheme in play: one finger holds Go, another has turned the wheel a
# sixth of a turn clockwise. The game answers where its controls are shown.
coproc GAME { "$game" --console "${gl[@]}" --store "$work/wheel.db" --data-dir "$work"; }
ask() {
  echo "$1" >&"${GAME[1]}"
  local line
  while read -r line <&"${GAME[0]}"; do
    case $line in "event log \"GL error"*) echo "$1: $line" >&2; exit 1 ;; event*) ;; ok*) echo "${line#ok}"; return ;; *) echo "$1: $line" >&2; exit 1 ;; esac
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
# Levels in play, some way into their courses, driven by the autopilot (1 or 25, 3, 10 and
# 40 show the four looks: coast, meadow, canyon, alpine); and level 1
# driven to its finish, where the celebration bursts up from the road (its bends make
# holding Up alone a scrape along the rails). Each of these pictures also checks that the
# HUD's texts keep a contrast of 4.5:1 against what is behind them; one under it fails the run.
"$build_dir/tests/game/level_shots" "$out" 1 3 10 25 40 2>"$work/contrast" >/dev/null ||
  { grep -v ' contrast ' "$work/contrast" >&2; echo "a level picture failed (above)" >&2; exit 1; }
"$build_dir/tests/game/level_shots" "$out" --finish 1 2>/dev/null >/dev/null
# The menu once more on OpenGL ES 3.0, as a phone draws it (Mesa gives it through EGL).
{ echo "frames 300"; shot main-gles; } |
  SDL_VIDEO_X11_FORCE_EGL=1 MESA_GLES_VERSION_OVERRIDE=3.0 \
    "$game" --console --gles --gl-check --store "$work/gles.db" --data-dir "$work" |
  grep -E '^err|GL error' && { echo "the GLES pass failed" >&2; exit 1; }
ls "$out"
