#!/usr/bin/env bash
# The window under a window manager (openbox; under Xvfb when there is no
# display): leaving fullscreen puts the window back at its size and place, and
# minimising it during a run pauses the run (the distance stands still) with
# the sound off until it comes back.
#   window_wm.sh VENTALOFT SCRIPT
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_display "$@"
exe=$1 script=$2
e2e_case window-wm
cd "$dir"
openbox >/dev/null 2>&1 &
wm=$!
e2e_at_exit 'kill "$wm" 2>/dev/null'
sleep 1
e2e_start_game "$exe" --window 540x960 --data-dir "$dir/data" --config-dir "$dir/config" --script "$script"
e2e_window
geometry() { xdotool getwindowgeometry "$win" | tr -s ' \n' ' '; }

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

e2e_end_game
[ "$full" != "$before" ] || fail "F11 did not go fullscreen ($full)"
[ "$back" = "$before" ] || fail "leaving fullscreen: $back, before: $before"
paused minimised.json || fail "minimised: no pause panel"
[ "$(distance minimised.json)" = "$(distance minimised-later.json)" ] || fail "the distance moved while minimised"
grep -q "window out of sight: sound off" data/ventaloft.log || fail "the sound stayed on while minimised"
grep -q "window back: sound on" data/ventaloft.log || fail "the sound did not come back"
echo "window under a window manager: ok ($before; fullscreen $full)"
