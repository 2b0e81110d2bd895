#!/usr/bin/env bash
# Part of the walk in a real window (run it under xvfb-run -a): the script
# checks, X pointer events from xdotool do a few of the clicks.
#   window_walk.sh VENTALOFT SCRIPT
set -uo pipefail
exe=$1 script=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/ventaloft-window-walk-XXXXXX")
[ -n "${KEEP_CASE:-}" ] || trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$exe" --window 540x960 --mute --data-dir "$dir/data" --script "$script" 2>"$dir/stderr" &
game=$!

# The 540 x 960 window shows the canvas at half size, y down.
at() { echo "$((${1} / 2)) $(((1920 - ${2}) / 2))"; }
win=$(timeout 20 xdotool search --sync --name '^Ventaloft$' | head -1)
if [ -z "$win" ]; then echo "FAILED: no window" >&2; kill "$game"; exit 1; fi
click() { xdotool mousemove --window "$win" $(at "$1" "$2") click 1; }
# Waits (at most 30 s) for the script's screenshot that comes before a click.
after() {
  for _ in $(seq 300); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "FAILED: $1 never appeared" >&2; kill "$game"; exit 1
}
after menu.png;      click 540 690   # BtnAdSetting on the menu
after settings.png;  click 540 565   # btnAdOff in the ad panel
after video-end.png; click 540 850   # BtnClose on the video's end card
after granted.png;   import -window "$win" window.png 2>/dev/null

wait "$game"
status=$?
grep -v '^ventaloft info' "$dir/stderr" >&2
[ "$status" -eq 0 ] || { echo "FAILED: the window script ended with $status" >&2; exit 1; }
for f in menu.png settings.png ad-video.png video-end.png granted.png window.png; do
  [ -s "$f" ] || { echo "FAILED: $f was not written" >&2; exit 1; }
done
[ -z "${SHOTS:-}" ] || cp menu.png settings.png ad-video.png video-end.png granted.png window.png "$SHOTS/"
echo "window walk: ok"
