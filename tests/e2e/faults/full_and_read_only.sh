#!/usr/bin/env bash
# Purchases and the end of a run on a disk with one free block and on a
# read-only folder: a purchase changes nothing (balance, roster, screen) and
# says so in red; the end of a run says when it could not be booked.
# The full disk needs a small tmpfs (root); without it that half is skipped,
# and the read-only folder is made with chmod instead of a read-only mount.
#   full_and_read_only.sh VENTALOFT KILL_GAME
set -uo pipefail
exe=$(realpath "$1") prepare=$(realpath "$2")
root=$(mktemp -d "${TMPDIR:-/tmp}/ventaloft-full-XXXXXX")
mnt="$root/mnt" mounted=
cleanup() {
  [ -n "$mounted" ] && umount "$mnt" 2>/dev/null
  chmod -R u+w "$root" 2>/dev/null
  [ -n "${KEEP_CASE:-}" ] || rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
failed="很抱歉，存档保存失败！<br>本次操作没有生效。<br>请检查磁盘空间和存档目录的权限。"

# The hangar: an upgrade of the second plane, then a paid plane; both fail.
cat >"$root/buy.script" <<S
frames 2
click item#1
click BtnShengJi
frames 2
click BtnShengJiSuDu
frames 1
expect-text GameTipPanel/TextDialogContent $failed
expect-text textStarCount 10000000
expect-text textShengJiCount 0
expect-text textSuDu 0.8
screenshot $root/upgrade.png
click GameTipPanel/BtnOk
click BtnBack
frames 2
click BtnNewPlane
frames 2
click NewPanelPanel/item#0
click NewPanelPanel/BtnOK
frames 1
click BtnYes
frames 1
expect-text GameTipPanel/TextDialogContent $failed
expect-text textFeiJiCount 2
quit
S
# A run that ends at once (the first plane has no energy).
cat >"$root/run.script" <<S
frames 2
click item#0
click BtnStart
frames 3
expect-active EndPanel yes
expect-text EndPanel/textStarCount -
expect-text EndPanel/GameTipPanel/TextDialogContent 很抱歉，存档保存失败！<br>本局成绩没能完整记录。<br>请检查磁盘空间和存档目录的权限。
screenshot $root/end.png
quit
S

play() {  # DIR SCRIPT
  timeout -s KILL 60 "$exe" --headless --data-dir "$1" --scene ReadyScene --script "$2" 2>"$root/err" ||
    fail "$2 on $1: $(grep -v '^ventaloft info' "$root/err")"
}
same() {  # DIR SUMS
  [ "$(cd "$1" && md5sum t*.tq)" = "$2" ] || fail "a save file changed in $1"
}

mkdir -p "$mnt"
if mount -t tmpfs -o size=256k tmpfs "$mnt" 2>/dev/null; then
  mounted=1
  d="$mnt/data"
  "$prepare" --prepare "$d" || fail "cannot prepare"
  printf 'quit\n' >"$root/quit.script"
  timeout -s KILL 20 "$exe" --headless --data-dir "$d" --script "$root/quit.script" 2>/dev/null || fail "first start"
  sums=$(cd "$d" && md5sum t*.tq)
  # Fill the disk to one free block.
  read -r avail bsize < <(stat -f -c '%a %S' "$mnt")
  fallocate -l $(((avail - 1) * bsize)) "$mnt/filler" || fail "cannot fill the disk"
  [ "$(stat -f -c '%a' "$mnt")" = 1 ] || fail "the disk has $(stat -f -c '%a' "$mnt") free blocks, not 1"
  play "$d" "$root/buy.script"
  same "$d" "$sums"
  # The end of a run on a full disk is booked whole or said to have failed;
  # the run books no star and no distance, so the files stay as they were.
  printf 'frames 2\nclick item#0\nclick BtnStart\nframes 3\nexpect-active EndPanel yes\nquit\n' >"$root/end.script"
  play "$d" "$root/end.script"
  same "$d" "$sums"
  ls "$d" | grep -q 'tmp-\|journal' && fail "temporary files left on the full disk: $(ls "$d")"
  echo "ok: nearly full disk"
  rm -f "$mnt/filler"
  # A read-only mount of the same folder.
  mount -o remount,ro "$mnt" || fail "cannot remount read-only"
  play "$d" "$root/buy.script"
  play "$d" "$root/run.script"
  same "$d" "$sums"
  echo "ok: read-only mount"
else
  echo "no tmpfs here (not root?): the nearly full disk is left to the unit tests' write fault"
fi

# A read-only folder on an ordinary disk (for root a folder's mode does not
# stop writes, so this half needs another user).
if [ "$(id -u)" != 0 ]; then
  d="$root/ro"
  "$prepare" --prepare "$d" || fail "cannot prepare"
  printf 'quit\n' >"$root/quit.script"
  "$exe" --headless --data-dir "$d" --script "$root/quit.script" 2>/dev/null || fail "first start"
  sums=$(cd "$d" && md5sum t*.tq)
  chmod a-w "$d"
  play "$d" "$root/buy.script"
  play "$d" "$root/run.script"
  same "$d" "$sums"
  echo "ok: read-only folder"
elif [ -z "$mounted" ]; then
  exit 77
fi
