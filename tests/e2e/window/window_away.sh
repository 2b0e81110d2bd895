#!/usr/bin/env bash
# The run pauses when the player looks away (under Xvfb when there is no
# display): the script flies a run in a real window; this driver takes the
# focus away to another window (xmessage), then hides the window (unmapped, as
# a window manager does when it minimises one). Checked: the pause panel is
# open and the distance stands still each time, the sound was turned off while
# hidden and on again after, and the run flew on before the window ever had
# the focus.
#   window_away.sh VENTALOFT SCRIPT
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_display "$@"
exe=$1 script=$2
e2e_case window-away
cd "$dir"
e2e_start_game "$exe" --window 540x960 --data-dir "$dir/data" --config-dir "$dir/config" --script "$script"
e2e_window

after flying.png
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
sleep 0.5
xmessage -name other -geometry 200x100+600+0 "another window" &
msg=$!
e2e_at_exit 'kill "$msg" 2>/dev/null'
other=$(timeout 10 xdotool search --sync --name '^other$' | head -1)
[ -n "$other" ] || other=$(timeout 10 xdotool search --sync --class 'Xmessage' | head -1)
[ -n "$other" ] || fail "no other window"
xdotool windowfocus "$other"

after resumed.png
xdotool windowfocus "$win"
sleep 0.5
xdotool windowunmap "$win"
after hidden.json
sleep 2.5
xdotool windowmap "$win"

e2e_end_game
! paused flying.json || fail "the run paused before the window ever had the focus"
paused away.json || fail "focus taken away: no pause panel"
[ "$(distance away.json)" = "$(distance away-later.json)" ] || fail "the distance moved while the focus was away"
paused hidden.json || fail "hidden: no pause panel"
[ "$(distance hidden.json)" = "$(distance hidden-later.json)" ] || fail "the distance moved while hidden"
[ "$(distance resumed.json)" -ge "$(distance away.json)" ] || fail "the distance went back"
grep -q "window out of sight: sound off" data/ventaloft.log || fail "the sound stayed on while hidden"
grep -q "window back: sound on" data/ventaloft.log || fail "the sound did not come back"
echo "window away: ok (distance $(distance away.json) while away, $(distance hidden.json) while hidden)"
