#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL 2) into build-web/.
#
#   scripts/web.sh           install the tools, build the libraries once, build the game
#   scripts/web.sh --serve   ... then serve build-web/ on http://localhost:8080 (PORT=...)
#   scripts/web.sh --test    ... then play it in headless Chromium with touch (tests/web/)
#   scripts/web.sh --dist    ... then write dist/web/ for any static host, and a zip beside it
#                            (scripts/web_bundle.py: content-hashed names, .br and .gz)
#
# Everything comes from Debian: emscripten, chromium, and the source packages of SDL2,
# SDL2_mixer, Bullet and SQLite, which are built for wasm once into build-web-deps/.
# Every compile step holds the machine's shared build lock.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEPS="$ROOT/build-web-deps"
PREFIX="$DEPS/prefix"
OUT="$ROOT/build-web"
LOCK=/tmp/stuntline-build.lock
JOBS=10
# Debian's emscripten finds its node modules only here.
export NODE_PATH=/usr/share/nodejs

mode="build"
case "${1:-}" in
  "") ;;
  --serve) mode="serve" ;;
  --test) mode="test" ;;
  --dist) mode="dist" ;;
  *) echo "web.sh: unknown option '$1' (try --serve, --test or --dist)" >&2; exit 2 ;;
esac

apt_install() { apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "$@"; }

install_tools() {
  local need=()
  command -v emcc >/dev/null || need+=(emscripten)
  command -v chromium >/dev/null || need+=(chromium)
  command -v dpkg-source >/dev/null || need+=(dpkg-dev)
  command -v tclsh >/dev/null || need+=(tcl)
  command -v python3 >/dev/null || need+=(python3)
  command -v brotli >/dev/null || need+=(brotli)
  [ ${#need[@]} -eq 0 ] && return
  apt-get -o DPkg::Lock::Timeout=900 update
  apt_install "${need[@]}"
}

# `apt-get source` needs deb-src lines: the machine's own archives, each enabled binary
# entry mirrored as a source entry (tools/apt_source_lines.py), never an address of ours.
add_source_lines() {
  local file=/etc/apt/sources.list.d/stuntline-src.sources lines sources=()
  [ -f "$file" ] && return
  [ -f /etc/apt/sources.list ] && sources+=(/etc/apt/sources.list)
  sources+=($(ls /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true))
  # The mirror reads which archives carry sources from apt's cached Release files.
  ls /var/lib/apt/lists/*Release >/dev/null 2>&1 || apt-get -o DPkg::Lock::Timeout=900 update
  lines="$(python3 "$ROOT/tools/apt_source_lines.py" "${sources[@]}")"
  if [ -z "$lines" ]; then
    if grep -rqs '^Types:.*deb-src\|^deb-src' "${sources[@]}"; then return; fi
    echo "web.sh: none of the machine's package archives (${sources[*]}) offers source packages" >&2
    exit 1
  fi
  printf '%s\n' "$lines" >"$file"
  apt-get -o DPkg::Lock::Timeout=900 update
}

fetch_sources() {
  mkdir -p "$DEPS/src"
  cd "$DEPS/src"
  local pkg
  for pkg in libsdl2 libsdl2-mixer bullet sqlite3; do
    if ! ls -d "$pkg"-[0-9]*/ >/dev/null 2>&1 && ! ls -d "${pkg#lib}"-[0-9]*/ >/dev/null 2>&1; then
      add_source_lines
      apt-get source --download-only "$pkg"
      dpkg-source -x --skip-patches "$(ls "$pkg"_*.dsc | head -1)"
    fi
  done
}

src_dir() { ls -d "$DEPS/src/$1"-[0-9]*/ | head -1; }

# The dependency builds run one after another under a single hold of the lock (fd 9);
# outside it, each step takes the lock for itself.
locked() { if [ -n "${HOLDING_LOCK:-}" ]; then "$@"; else flock "$LOCK" "$@"; fi; }
hold_lock() { exec 9>>"$LOCK"; flock 9; HOLDING_LOCK=1; }
release_lock() { flock -u 9; exec 9>&-; HOLDING_LOCK=; }

deps_built() {
  local lib
  for lib in libSDL2.a libSDL2_mixer.a libBulletDynamics.a libsqlite3.a libstb.a; do
    [ -f "$PREFIX/lib/$lib" ] || return 1
  done
}

# One of Debian's CMake sources configured for wasm, built and installed into the prefix.
emcmake_install() {
  local pkg=$1 b="$DEPS/build/$2"
  shift 2
  locked emcmake cmake -S "$(src_dir "$pkg")" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@"
  locked cmake --build "$b" -j$JOBS
  cmake --install "$b"
}

build_sdl2() {
  [ -f "$PREFIX/lib/libSDL2.a" ] && return
  emcmake_install libsdl2 sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_mixer() {
  [ -f "$PREFIX/lib/libSDL2_mixer.a" ] && return
  # WAVE for the effects and stb_vorbis (shipped inside the source) for the music.
  emcmake_install libsdl2-mixer mixer \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}

build_bullet() {
  [ -f "$PREFIX/lib/libBulletDynamics.a" ] && return
  local b="$DEPS/build/bullet"
  locked emcmake cmake -S "$(src_dir bullet)" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF
  locked cmake --build "$b" -j$JOBS --target BulletDynamics BulletCollision LinearMath
  mkdir -p "$PREFIX/lib" "$PREFIX/include/bullet"
  find "$b/src" -name 'lib*.a' -exec cp {} "$PREFIX/lib/" \;
  (cd "$(src_dir bullet)/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
}

build_sqlite() {
  [ -f "$PREFIX/lib/libsqlite3.a" ] && return
  local b="$DEPS/build/sqlite"
  mkdir -p "$b" "$PREFIX/lib" "$PREFIX/include"
  # The single-file amalgamation is made on the host (its generators are host programs).
  if [ ! -f "$b/sqlite3.c" ]; then
    (cd "$b" && locked "$(src_dir sqlite3)/configure" --disable-tcl >/dev/null && locked make -j$JOBS sqlite3.c)
  fi
  # No threads in the page; the store holds its file with an exclusive lock anyway.
  locked emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_LOCKING_MODE=1
  emar rcs "$PREFIX/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$PREFIX/include/"
}

# Debian builds stb into a library; the same four parts, compiled for wasm.
build_stb() {
  [ -f "$PREFIX/lib/libstb.a" ] && return
  local b="$DEPS/build/stb" part
  mkdir -p "$b" "$PREFIX/lib"
  : >"$b/stb.c"
  for part in image image_write rect_pack truetype; do
    printf '#define STB_%s_IMPLEMENTATION\n#include <stb_%s.h>\n' "${part^^}" "$part" >>"$b/stb.c"
  done
  locked emcc -O2 -c "$b/stb.c" -o "$b/stb.o" -I"$PREFIX/include/stb"
  emar rcs "$PREFIX/lib/libstb.a" "$b/stb.o"
}

# Header-only libraries come from the host's Debian packages, copied so that the
# wasm compiler never sees the host's own system headers.
copy_headers() {
  [ -f "$PREFIX/include/.headers" ] && return
  mkdir -p "$PREFIX/include"
  cp -r /usr/include/nlohmann /usr/include/glm /usr/include/stb "$PREFIX/include/"
  touch "$PREFIX/include/.headers"
}

build_game() {
  hold_lock
  locked emcmake cmake -S "$ROOT" -B "$OUT" -DCMAKE_BUILD_TYPE=Release -DSTUNTLINE_WERROR=ON -DSTUNTLINE_WEB_DEPS="$PREFIX" \
    -DSTUNTLINE_TESTS=OFF -DSTUNTLINE_BENCH=OFF
  locked cmake --build "$OUT" -j$JOBS --target stuntline
  release_lock
  python3 "$ROOT/scripts/web_bundle.py" "$OUT" --version "$(game_version)"
}

game_version() { sed -n 's/^project(stuntline VERSION \([^ )]*\).*/\1/p' "$ROOT/CMakeLists.txt"; }

install_tools
fetch_sources
copy_headers
if ! deps_built; then
  hold_lock
  build_sdl2
  build_mixer
  build_bullet
  build_sqlite
  build_stb
  release_lock
fi
build_game
echo "web build: $OUT/index.html"

case "$mode" in
  serve)
    echo "serving on http://localhost:${PORT:-8080}/"
    exec python3 -m http.server "${PORT:-8080}" --bind 127.0.0.1 --directory "$OUT"
    ;;
  test)
    exec node --experimental-websocket "$ROOT/tests/web/play.js" "$OUT"
    ;;
  dist)
    exec python3 "$ROOT/scripts/web_bundle.py" "$OUT" --dist "$ROOT/dist/web" --version "$(game_version)"
    ;;
esac
