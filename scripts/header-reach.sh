#!/usr/bin/env bash
# How far a header reaches: for each header, the object files of a built tree whose
# compiler dependency file (*.o.d, written by -MD on every compile) lists it, that is the
# objects a change to it rebuilds. Read from the last build, so build first.
# Usage: scripts/header-reach.sh [build-dir] [header...]
#   a header is a path suffix: core/GameObject.h, nlohmann/json.hpp
#   (no header given: the ones the engine's core keeps an eye on)
# Prints "objects<TAB>header", and the total number of objects last.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
headers=("${@:2}")
if ((${#headers[@]} == 0)); then
  headers=(core/GameObject.h core/TypeCodec.h core/ClassInfo.h core/Component.h core/Scene.h
    nlohmann/json.hpp)
fi
if [ ! -d "$build_dir" ]; then
  echo "header-reach: no build folder $build_dir (build first)" >&2
  exit 2
fi

mapfile -t deps < <(find "$build_dir" -name '*.o.d' -type f | sort)
if ((${#deps[@]} == 0)); then
  echo "header-reach: no dependency files under $build_dir (build first)" >&2
  exit 2
fi

for header in "${headers[@]}"; do
  # A dependency file lists paths separated by blanks, lines ending in a backslash.
  pattern="(^|[[:space:]/])${header//./\\.}([[:space:]]|$)"
  count=$(printf '%s\0' "${deps[@]}" | xargs -0 grep -lE -- "$pattern" | wc -l || true)
  printf '%s\t%s\n' "$count" "$header"
done
printf '%s\t%s\n' "${#deps[@]}" "objects in all"
