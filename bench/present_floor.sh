#!/usr/bin/env bash
# The floor under the game's frame pacing on this machine: bench/present_floor
# (a window that only copies one full picture a frame and shows it by SDL's
# own present, at the game's slots) for each window size, under an X server of
# its own as run_frames.sh gives the game, for as long as a whole run.
#
#   bench/present_floor.sh [--sizes "540x960 1080x1920"] [--seconds S] [--keep DIR]
#
# Prints present_floor's line per size; compare with run_frames.sh's "run"
# lines, ideally side by side in time (the same machine's moments).
set -euo pipefail
sizes="540x960 1080x1920"
seconds=1050
keep=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --sizes) sizes="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    *) sed -n '2,11p' "$0" >&2; exit 2 ;;
  esac
done
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/bench/xvfb.sh"
floor="$here/build/bench/present_floor"
[[ -x "$floor" ]] || { echo "no $floor: build with -DVENTALOFT_TESTS=ON" >&2; exit 2; }
trap 'xvfb_stop' EXIT
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for size in $sizes; do
  w=${size%x*} h=${size#*x}
  sw=$((w > 1280 ? w + 16 : 1280)) sh=$((h > 1024 ? h + 16 : 1024))
  xvfb_start "${sw}x${sh}x24" || exit 2
  slow=/dev/null
  [[ -n "$keep" ]] && { mkdir -p "$keep"; slow="$keep/floor.$size.txt"; }
  DISPLAY="$XVFB_DISPLAY" "$floor" "$w" "$h" "$seconds" "$slow"
  xvfb_stop
done
