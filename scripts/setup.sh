#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and builds.
# Usage: scripts/setup.sh [build-dir] [target...]   (no target: everything)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
targets=()
for t in "${@:2}"; do targets+=(--target "$t"); done

packages=(
  build-essential cmake pkg-config python3
  vorbis-tools libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev libstb-dev
  libsqlite3-dev nlohmann-json3-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri glslang-tools libxtst-dev libgles-dev
  clang-16 libclang-rt-16-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

scripts/locked.sh cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTUNTLINE_WERROR=ON >/dev/null
scripts/locked.sh cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}"
