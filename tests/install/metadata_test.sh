#!/usr/bin/env bash
# The launcher entry and the AppStream metainfo pass their validators, where installed
# (desktop-file-utils, appstream); skipped (77) when neither is.
#
#   tests/install/metadata_test.sh DESKTOP_FILE METAINFO_FILE
set -uo pipefail
desktop=$1 metainfo=$2
ran=0 status=0
if command -v desktop-file-validate >/dev/null; then
  ran=1
  desktop-file-validate "$desktop" || status=1
fi
if command -v appstreamcli >/dev/null; then
  ran=1
  appstreamcli validate --no-net "$metainfo" || status=1
fi
[ "$ran" = 1 ] || { echo "metadata_test: neither desktop-file-validate nor appstreamcli is installed"; exit 77; }
exit $status
