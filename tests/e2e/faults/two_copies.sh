#!/usr/bin/env bash
# Two copies of the game on one data folder: the second is refused with a
# clear message and touches nothing; the first goes on and buys as before;
# once it has gone, a new copy starts (its lock is gone with it).
#   two_copies.sh VENTALOFT KILL_GAME
set -uo pipefail
exe=$(realpath "$1") prepare=$(realpath "$2")
root=$(mktemp -d "${TMPDIR:-/tmp}/ventaloft-two-XXXXXX")
first=
cleanup() { [ -n "$first" ] && kill -KILL "$first" 2>/dev/null; [ -n "${KEEP_CASE:-}" ] || rm -rf "$root"; }
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
d="$root/data"
"$prepare" --prepare "$d" || fail "cannot prepare the folder"

# The first copy holds the hangar open, with a temporary file of its own.
"$exe" --headless --data-dir "$d" --scene ReadyScene >/dev/null 2>"$root/first.err" &
first=$!
for _ in $(seq 100); do grep -q "scene ReadyScene" "$root/first.err" && break; sleep 0.1; done
grep -q "scene ReadyScene" "$root/first.err" || fail "the first copy did not start"
echo "being written" >"$d/tAdLiBaoSettingFeiJiFor668.tq.tmp-Xy12Zw"
before=$(md5sum "$d"/t*.tq)

printf 'quit\n' >"$root/quit.script"
timeout -s KILL 20 "$exe" --headless --data-dir "$d" --script "$root/quit.script" >/dev/null 2>"$root/second.err"
status=$?
[ "$status" = 1 ] || fail "the second copy ended with $status, not 1"
grep -q "another copy of the game is already running on the data folder" "$root/second.err" ||
  fail "the second copy gave no clear message: $(cat "$root/second.err")"
# A scripted copy in window mode, in a desktop session, says it only on
# stderr too: nobody is there to close a message window.
DISPLAY="${DISPLAY:-:0}" timeout -s KILL 20 "$exe" --data-dir "$d" --script "$root/quit.script" >/dev/null 2>"$root/third.err"
status=$?
[ "$status" = 1 ] || fail "the scripted window copy ended with $status, not 1"
grep -q "another copy of the game is already running on the data folder" "$root/third.err" ||
  fail "the scripted window copy gave no clear message: $(cat "$root/third.err")"
[ -e "$d/tAdLiBaoSettingFeiJiFor668.tq.tmp-Xy12Zw" ] || fail "the second copy removed the first's temporary file"
[ "$(md5sum "$d"/t*.tq)" = "$before" ] || fail "the second copy changed a save file"
kill -0 "$first" 2>/dev/null || fail "the first copy died"

# The first copy dies hard; the next start is let in and cleans up after it.
kill -KILL "$first"; wait "$first" 2>/dev/null; first=
timeout -s KILL 20 "$exe" --headless --data-dir "$d" --script "$root/quit.script" >/dev/null 2>"$root/third.err" ||
  fail "a start after the holder died was refused: $(cat "$root/third.err")"
[ -e "$d/tAdLiBaoSettingFeiJiFor668.tq.tmp-Xy12Zw" ] && fail "the dead copy's temporary file was left"
echo "ok: the second copy was refused, nothing changed; after the first died the next start came in"
