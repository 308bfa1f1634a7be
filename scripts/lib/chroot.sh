# Debian chroots for the scripts that check the game on a system other than this one
# (scripts/arm64.sh, scripts/deb-check.sh). Sourced; the caller defines say() and sets
# $src (the source tree, mounted at /src inside).

chroot_mirror=http://deb.debian.org/debian
chroot_security=http://deb.debian.org/debian-security

# make_chroot ROOT SUITE ARCHITECTURES PACKAGE...: a Debian chroot in ROOT made by
# mmdebstrap (installed on this machine first when missing; its apt state is otherwise
# left as it is), made again only when the suite or the package list changes.
make_chroot() {
  local root=$1 suite=$2 architectures=$3
  shift 3
  local wanted="$suite $*" list
  list=$(dirname "$root")/packages
  if [ -f "$list" ] && [ "$(cat "$list")" = "$wanted" ] && [ -d "$root/usr" ]; then
    say "reusing the chroot in $root"
    return
  fi
  if ! command -v mmdebstrap >/dev/null; then
    say "installing mmdebstrap on this machine"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends mmdebstrap
  fi
  say "making the chroot in $root (Debian $suite; minutes, most of it downloading)"
  rm -rf "$root" "$list" "$root.new"
  mkdir -p "$(dirname "$root")"
  mmdebstrap --variant=apt --architectures="$architectures" \
    ${1:+--include="$(IFS=,; echo "$*")"} \
    --aptopt='APT::Install-Recommends "false"' \
    --customize-hook='rm -rf "$1"/var/cache/apt/archives/*.deb' \
    "$suite" "$root.new" \
    "deb $chroot_mirror $suite main" "deb $chroot_mirror $suite-updates main" "deb $chroot_security $suite-security main"
  mv "$root.new" "$root"
  echo "$wanted" >"$list"
}

# in_chroot COMMAND...: runs a command in the chroot $root, in its own user, mount and
# pid namespaces, with the source tree at /src. With binfmt=1 arm64 programs run under
# qemu there (qemu-user-static in the chroot), and STUNTLINE_EMULATED says so to the
# tests. Every user id maps to itself (root stays root and can still hand files to
# others, as some tests do), written from out here since unshare can map one id only
# without newuidmap.
in_chroot() {
  unshare --user --mount --pid --fork --kill-child -- \
    env ROOT="$root" SRC="$src" BINFMT="${binfmt:-0}" bash -euc '
      until grep -q . /proc/self/uid_map; do sleep 0.02; done
      mkdir -p "$ROOT/src"
      mount --rbind "$SRC" "$ROOT/src"
      mount --rbind /dev "$ROOT/dev"
      mount -t proc proc "$ROOT/proc"
      mount -t tmpfs tmpfs "$ROOT/tmp"
      emulated=
      if [ "$BINFMT" = 1 ]; then
        mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null ||
          { echo "in_chroot: this kernel has no binfmt_misc of its own for a user namespace (Linux 6.7 on)" >&2; exit 1; }
        # F: qemu is opened now, so it is found from inside the chroot too.
        printf "%s" ":qemu-aarch64:M::\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00:\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$ROOT/usr/bin/qemu-aarch64-static:F" \
          >/proc/sys/fs/binfmt_misc/register
        emulated=qemu-aarch64
      fi
      exec chroot "$ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 PYTHONDONTWRITEBYTECODE=1 \
        ${emulated:+STUNTLINE_EMULATED=$emulated} "$@"' in_chroot "$@" &
  local pid=$! self
  self=$(readlink /proc/self/ns/user)
  while [ "$(readlink "/proc/$pid/ns/user" 2>/dev/null)" = "$self" ]; do sleep 0.02; done
  echo "0 0 4294967295" >"/proc/$pid/uid_map"
  echo "0 0 4294967295" >"/proc/$pid/gid_map"
  wait "$pid"
}
