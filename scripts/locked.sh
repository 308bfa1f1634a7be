#!/usr/bin/env bash
# Runs its arguments as a command, holding the lock file BUILD_LOCK names when it is
# set: on a machine whose builds take turns (BUILD_LOCK=/tmp/stuntline-build.lock) the
# scripts' builds wait there, and only the builds. Unset, the command just runs.
set -euo pipefail
if [ -n "${BUILD_LOCK:-}" ]; then exec flock "$BUILD_LOCK" "$@"; fi
exec "$@"
