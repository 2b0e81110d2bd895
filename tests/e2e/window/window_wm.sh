#!/usr/bin/env bash
# The window under a window manager (openbox; run it under xvfb-run -a):
# leaving fullscreen puts the window back at its size and place, and
# minimising it during a run pauses the run (the distance stands still) with
# the sound off until it comes back.
#   window_wm.sh VENTALOFT SCRIPT
set -uo pipefail
exe=$1 script=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/ventaloft-window-wm-XXXXXX")
[ -n "${KEEP_CASE:-}" ] || trap 'rm -rf "$dir"; kill "$wm" 2>/dev/null' EXIT
cd "$dir"
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$exe" --window 540x960 --data-dir "$dir/data" --config-dir "$dir/config" --script "$script" 2>"$dir/stderr" &
game=$!
fail() { echo "FAILED: $*" >&2; kill "$game" 2>/dev/null; exit 1; }
win=$(timeout 20 xdotool search --sync --name '^Ventaloft$' | head -1)
[ -n "$win" ] || fail "no window"
after() {
  for _ in $(seq 300); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "$1 never appeared"
}
geometry() { xdotool getwindowgeometry "$win" | tr -s ' \n' ' '; }
distance() {
  awk '/"name": *"textLiCheng"/ { on = 1 } on && /"text":/ { gsub(/[^0-9]/, ""); print; exit }' "$1"
}

after flying.png
xdotool windowmove --sync "$win" 120 80
sleep 0.5
before=$(geometry)
xdotool key --window "$win" F11
sleep 1.5
full=$(geometry)
xdotool key --window "$win" F11
sleep 1.5
back=$(geometry)

after restored.png
xdotool windowminimize --sync "$win"
after minimised.json
sleep 2.5
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowmap "$win"

wait "$game"
status=$?
grep -v '^ventaloft info' "$dir/stderr" >&2
[ "$status" -eq 0 ] || fail "the window script ended with $status"
[ "$full" != "$before" ] || fail "F11 did not go fullscreen ($full)"
[ "$back" = "$before" ] || fail "leaving fullscreen: $back, before: $before"
grep -q '"name": *"PausePanel"' minimised.json || fail "minimised: no pause panel"
[ "$(distance minimised.json)" = "$(distance minimised-later.json)" ] || fail "the distance moved while minimised"
grep -q "window out of sight: sound off" data/ventaloft.log || fail "the sound stayed on while minimised"
grep -q "window back: sound on" data/ventaloft.log || fail "the sound did not come back"
echo "window under a window manager: ok ($before; fullscreen $full)"
