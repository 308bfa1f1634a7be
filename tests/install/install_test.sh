#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: everything in its place, the installed game
# plays from there, and without its assets it says where it looked.
#
#   tests/install/install_test.sh BUILD_DIR APP_ID ICON_SIZE...
set -euo pipefail
build=$1 id=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d /tmp/stuntline-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(bin/stuntline share/stuntline/Scenes/build.json share/stuntline/Settings/settings.json
          "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml")
for size in "$@"; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for file in "${expected[@]}"; do [ -s "$prefix/$file" ] || fail "$file is not installed"; done
[ -x "$prefix/bin/stuntline" ] || fail "bin/stuntline is not executable"
sources=$(find "$prefix/share/stuntline" -name '*.cpp' -o -name '*.h' -o -name '*.txt' -o -type d -empty)
[ -z "$sources" ] || fail "sources or their empty folders installed with the assets: $sources"

# From its own place, whatever the prefix; STUNTLINE_ASSETS would point elsewhere.
env -u STUNTLINE_ASSETS "$here/../../packaging/linux/smoke.sh" "$prefix/bin/stuntline"

mv "$prefix/share/stuntline" "$prefix/share/moved"
status=0
# Headless without the console the game would run until stopped: a timeout shows it started.
err=$(env -u STUNTLINE_ASSETS timeout 20 "$prefix/bin/stuntline" --headless 2>&1 </dev/null) || status=$?
[ "$status" -eq 1 ] || fail "without assets the game exited with $status, not 1: $err"
grep -qF "$prefix/share/stuntline/Scenes/build.json" <<<"$err" || fail "the error names not the installed place: $err"
grep -qF -- "--assets DIR" <<<"$err" || fail "the error says not how to name the assets: $err"
echo "install_test: installed, played and missed its assets as it should"
