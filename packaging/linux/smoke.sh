#!/usr/bin/env bash
# A short headless session of an installed game through its console: past the boot
# scene to the menu, through the showroom and the level map into the first level,
# two seconds at full throttle, then the end of input quits. Checks what the console
# printed and prints it all when something is missing.
#
#   packaging/linux/smoke.sh BINARY [game options...]
set -uo pipefail
binary=$1
shift
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

output=$(timeout 120 "$binary" --headless --console --data-dir "$data" "$@" 2>&1 <<'SESSION'
frames 900
get scene
press /Canvas/MainPanel/PlayBtn
press /Canvas/CarPanel/SelectBtn
press /Canvas/LevelPanel/Frame/Page1/Level1
frames 900
get scene
drive 1 0 0
frames 120
get velocity Player[0]
SESSION
)
status=$?

expected=(
  'ok "Main"'
  'ok /Canvas/MainPanel/PlayBtn'
  'ok /Canvas/CarPanel/SelectBtn'
  'ok /Canvas/LevelPanel/Frame/Page1/Level1'
  'event scene GamePlay'
  'ok "GamePlay"'
)
# The last line is the car's velocity: after two seconds at full throttle it is under way.
# (perl-base is essential in Debian; awk is not.)
moving=$(tail -n 1 <<<"$output" | perl -ne 'print(/^ok (\S+) (\S+) (\S+)$/ && $1 ** 2 + $2 ** 2 + $3 ** 2 > 25 ? 1 : 0)')
missing=()
[ "$moving" = 1 ] || missing+=("the car moving at more than 5 m/s (the last line)")
for line in "${expected[@]}"; do
  grep -qxF -- "$line" <<<"$output" || missing+=("$line")
done
if [ "$status" -ne 0 ] || ((${#missing[@]})) || grep -q '^err ' <<<"$output"; then
  echo "smoke.sh: the session of $binary went wrong (exit status $status)" >&2
  for line in "${missing[@]}"; do echo "  missing: $line" >&2; done
  sed 's/^/  | /' <<<"$output" >&2
  exit 1
fi
echo "smoke.sh: $binary reached the first level and drove it"
