#!/usr/bin/env bash
# Part of the walk in a real window (under Xvfb when there is no display): the
# script checks, X pointer events from xdotool do a few of the clicks.
#   window_walk.sh VENTALOFT SCRIPT
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_display "$@"
exe=$1 script=$2
e2e_case window-walk
cd "$dir"
e2e_start_game "$exe" --window 540x960 --mute --data-dir "$dir/data" --script "$script"
e2e_window

# The 540 x 960 window shows the canvas at half size, y down.
at() { echo "$((${1} / 2)) $(((1920 - ${2}) / 2))"; }
click() { xdotool mousemove --window "$win" $(at "$1" "$2") click 1; }
after menu.png;      click 540 690   # BtnAdSetting on the menu
after settings.png;  click 540 565   # btnAdOff in the ad panel
after video-end.png; click 540 850   # BtnClose on the video's end card
after granted.png;   import -window "$win" window.png 2>/dev/null

e2e_end_game
for f in menu.png settings.png ad-video.png video-end.png granted.png window.png; do
  [ -s "$f" ] || fail "$f was not written"
done
[ -z "${SHOTS:-}" ] || cp menu.png settings.png ad-video.png video-end.png granted.png window.png "$SHOTS/"
echo "window walk: ok"
