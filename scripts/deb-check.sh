#!/usr/bin/env bash
# Builds the .deb and checks it on a clean Debian: installed with apt in a fresh chroot
# (only its declared dependencies come with it), then the installed game plays a short
# headless console session (packaging/linux/smoke.sh). Not part of CI: the first run
# makes the base chroot (a minute or two, most of it downloading); every run installs
# into a fresh copy of it.
#
#   scripts/deb-check.sh [build-dir]      (default build/, configured as scripts/setup.sh does)
#
#  1. the game built in the build folder (under the shared build lock) and packed by
#     CPack into BUILD/package/;
#  2. a minimal Debian bookworm chroot made once by mmdebstrap in
#     $STUNTLINE_DEB_CHECK_CACHE (default ~/.cache/stuntline-deb-check), copied afresh;
#  3. the package installed there by apt, from Debian's archive for its dependencies
#     (the downloads are kept beside the chroot for the next run);
#  4. the installed /usr/bin/stuntline run through the session.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${1:-build}
cache=${STUNTLINE_DEB_CHECK_CACHE:-$HOME/.cache/stuntline-deb-check}
suite=bookworm

say() { printf '\n== deb-check: %s\n' "$*"; }
started=$SECONDS
[ "$(id -u)" -eq 0 ] || { echo "deb-check.sh: run as root (mmdebstrap makes the chroot as root)" >&2; exit 1; }
case "$(realpath -m "$build")" in "$src"/*) ;; *) echo "deb-check.sh: the build folder must lie in the source tree (it is seen from the chroot as /src)" >&2; exit 1;; esac
source scripts/lib/chroot.sh

# 1. The package.
say "building the game in $build/ and packing it (waiting for the build lock)"
exec 9>/tmp/stuntline-build.lock
flock 9
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j15 --target stuntline
flock -u 9
exec 9>&-
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B package >/dev/null)
deb=$(ls "$build"/package/stuntline_*.deb)
packed=$SECONDS
dpkg-deb --field "$deb" Package Version Architecture Section Installed-Size Depends | sed 's/^/   /'
echo "   $(du -h "$deb" | cut -f1) $deb"
section=$(dpkg-deb --field "$deb" Section)
depends=$(dpkg-deb --field "$deb" Depends)
[ "$section" = games ] || { echo "deb-check.sh: the package's section is '$section', not games" >&2; exit 1; }
for needed in libsdl2 libbullet libsqlite3 fonts-dejavu-core; do
  grep -q "$needed" <<<"$depends" || { echo "deb-check.sh: the package does not depend on $needed" >&2; exit 1; }
done

# 2. A clean chroot: the base, made once, copied afresh for every run.
make_chroot "$cache/base" "$suite" amd64
root=$cache/run
rm -rf "$root"
cp -a "$cache/base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$cache/archives"
cp "$cache"/archives/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
chrooted=$SECONDS

# 3. The install, its dependencies from the archive.
say "installing $(basename "$deb") with apt"
in_chroot bash -euc "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /src/$build/package/$(basename "$deb") >/dev/null"
cp "$root"/var/cache/apt/archives/*.deb "$cache/archives/" 2>/dev/null || true
in_chroot bash -euc 'dpkg -L stuntline | grep -E "^/usr/(bin|share/(applications|metainfo))/|hicolor/512" | sed "s/^/   /"; stuntline --version | sed "s/^/   /"'
installed=$SECONDS

# 4. The installed game, headless.
say "a console session of the installed game"
in_chroot /src/packaging/linux/smoke.sh /usr/bin/stuntline
rm -rf "$root"
say "done in $((SECONDS - started)) s (build and package $((packed - started)) s, chroot $((chrooted - packed)) s, install $((installed - chrooted)) s, session $((SECONDS - installed)) s)"
