#!/usr/bin/env bash
# Cross-builds the game for arm64 (the phone's CPU) and runs the headless tests on it
# under qemu. Not part of CI: the first run sets up a Debian chroot (a few minutes to a
# quarter of an hour, most of it downloading; about 10 minutes in all here); later runs
# reuse it and only build what changed and test (about 6 minutes).
#
#   scripts/arm64.sh [ctest arguments...]     e.g. scripts/arm64.sh -R Course
#   scripts/arm64.sh -R '^$'                  no tests: the build and the speed only
#
# What it does, each step said as it runs:
#  1. an amd64 Debian chroot with the arm64 cross compilers, qemu-user-static and the
#     game's :arm64 -dev packages, made once by mmdebstrap in $STUNTLINE_ARM64_CACHE
#     (default ~/.cache/stuntline-arm64) and made again only when the package list below
#     changes. Only mmdebstrap is installed on this machine; its apt state is otherwise
#     left as it is (no foreign architecture is added to it).
#  2. inside it, the game cross-built with cmake/toolchain-arm64.cmake into build-arm64/
#     (under the shared build lock);
#  3. the tests run with the arm64 binaries under qemu-aarch64. The chroot is entered in
#     a private user and mount namespace with its own binfmt_misc, where qemu is
#     registered for arm64 programs, so the game processes the tests start run too;
#     the machine's own binfmt_misc is never touched. Windowed tests skip (no Xvfb in
#     the chroot); STUNTLINE_EMULATED tells the few tests that meet a limit of qemu
#     (not of the game) to skip, saying why;
#  4. the headless speed of a level drive, emulated and (with a native build in build/)
#     native. Emulated, so not a phone's speed.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
cache=${STUNTLINE_ARM64_CACHE:-$HOME/.cache/stuntline-arm64}
root=$cache/root
build=build-arm64
suite=bookworm

packages=(
  crossbuild-essential-arm64 cmake pkgconf python3 qemu-user-static glslang-tools
  libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libepoxy-dev:arm64 libglm-dev
  libbullet-dev:arm64 libstb-dev:arm64 libsqlite3-dev:arm64 nlohmann-json3-dev
  fonts-dejavu-core libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64
)

say() { printf '\n== arm64: %s\n' "$*"; }
started=$SECONDS

[ "$(id -u)" -eq 0 ] || { echo "arm64.sh: run as root (mmdebstrap makes the chroot as root)" >&2; exit 1; }
source scripts/lib/chroot.sh

# 1. The chroot.
make_chroot "$root" "$suite" amd64,arm64 "${packages[@]}"
[ -x "$root/usr/bin/qemu-aarch64-static" ] || { echo "arm64.sh: the chroot in $root has no qemu; remove $cache/packages to make it again" >&2; exit 1; }

# 2. The cross build, under the shared lock like every build on this machine.
say "cross-building into $build/ (cmake/toolchain-arm64.cmake, waiting for the build lock)"
exec 9>/tmp/stuntline-build.lock
flock 9
binfmt=1 in_chroot bash -euc "
  cd /src
  [ -f $build/CMakeCache.txt ] || toolchain=-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-arm64.cmake
  cmake -S . -B $build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTUNTLINE_WERROR=ON \${toolchain:-} >/dev/null
  cmake --build $build -j10"
flock -u 9
exec 9>&-
built=$SECONDS
file "$build/app/stuntline" 2>/dev/null | sed 's/^/   /' || true

# 3. The tests, emulated.
say "running the tests under qemu-aarch64 (ctest -j4)"
status=0
binfmt=1 in_chroot bash -euc "cd /src/$build && ctest -j4 --output-on-failure $(printf '%q ' "$@")" || status=$?
tested=$SECONDS

# 4. Headless speed: the level of average length driven by the autopilot, only the
# frames in which the car drives counted, the game's own time for them (the median of
# three runs), emulated here and, when build/ holds a native build, natively.
speed='import os, sys, tempfile
sys.path.insert(0, "bench/frame")
import frame_bench
with tempfile.TemporaryDirectory() as d:
    r = frame_bench.headless(sys.argv[1], dict(os.environ), d, 3)
s, f = r.get("times-real-time"), r.get("us-per-frame")
print("%.0f x real time (median of %d runs, %.0f to %.0f), %.1f us a frame; level %s, %.1f game seconds driven"
      % (s["median"], s["runs"], s["min"], s["max"], f["median"], r["level"], r["driven-seconds"])
      if s else "not measured: %s" % "; ".join(r.get("failed", [])))'
say "headless speed of a level drive"
echo "   arm64 under qemu: $(binfmt=1 in_chroot bash -c 'cd /src && exec python3 -c "$1" "$2"' speed "$speed" \
  "/src/$build/bench/frame/drive_bench")"
if [ -x build/bench/frame/drive_bench ]; then
  echo "   native $(uname -m): $(python3 -c "$speed" build/bench/frame/drive_bench)"
fi
say "done in $((SECONDS - started)) s (chroot and build $((built - started)) s, tests $((tested - built)) s)"
exit $status
