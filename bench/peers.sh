#!/usr/bin/env bash
# Ventaloft measured side by side with two arcade games Debian packages:
# Kobo Deluxe (kobodeluxe, SDL) and chromium-bsu (OpenGL). Not part of the
# game: install them for the measurement only (apt-get install kobodeluxe
# chromium-bsu).
#
#   bench/peers.sh [--runs N] [--exe PATH] [--only "ventaloft kobo bsu"] [-- extra ventaloft options]
#
# Each program is started N times (default 5), interleaved (Ventaloft, Kobo,
# chromium-bsu, Ventaloft, ...), by the same measuring script
# (measure_window.sh): each run in an X server of its own with a fresh HOME,
# with SDL's dummy audio driver for all three. Per run: time from process
# start to the first drawn content in its window, resident memory 10 s after
# start, CPU (100 = one core) over the 10 s after that standing in its menu,
# then, once a game is started, CPU over 10 s of play. Ventaloft is driven
# by an automation script (the menu stands for 22 s, then the hangar, a new
# plane and a run with the autopilot); Kobo and chromium-bsu by keys (start,
# then hold "up"). The medians are printed with the load before and after.
set -euo pipefail

runs=5
exe=""
only="ventaloft kobo bsu"
extra=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --exe) exe="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) sed -n '2,19p' "$0" >&2; exit 2 ;;
  esac
done
here="$(cd "$(dirname "$0")/.." && pwd)"
measure="$here/bench/measure_window.sh"
source "$here/bench/xvfb.sh"
bench_find_exe || exit 2
for p in /usr/games/kobodl /usr/games/chromium-bsu; do
  [[ -x "$p" ]] || { echo "missing $p: apt-get install kobodeluxe chromium-bsu (for the measurement only)" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export MEASURE_WORKDIR="$work/measure"

cat >"$work/play.script" <<'SCRIPT'
expect-scene MenuScene
wait 22
click BtnStart
frames 2
click BtnNewPlane
frames 2
click NewPanelPanel/item#0
click NewPanelPanel/BtnOK
frames 2
click item#0
click BtnStart
frames 2
expect-scene GameScene
autopilot on
wait 60
quit
SCRIPT

# One measured run of one program; appends its figures to $work/<name>.
one() {
  local name="$1"
  local cmd=()
  local keys
  case "$name" in
    ventaloft) cmd=("$exe" --script "$work/play.script" "${extra[@]}"); keys="sleep 0.1" ;;
    kobo) cmd=(/usr/games/kobodl); keys="key Return sleep 1 key Return sleep 1 key Return sleep 1 keydown Up" ;;
    bsu) cmd=(/usr/games/chromium-bsu); keys="key Return sleep 1 keydown Up" ;;
  esac
  SDL_AUDIODRIVER=dummy "$measure" -n 10 -r 1 -w 5 -k "$keys" -- "${cmd[@]}" | grep '^run 1:' | sed 's/^run 1: //' >>"$work/$name"
}

median() { sort -g | awk '{ a[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print a[(NR + 1) / 2]; else printf "%.1f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
field() { grep -o "$2=[^ ]*" "$work/$1" | cut -d= -f2 | grep -v NA | median; }
all() { grep -o "$2=[^ ]*" "$work/$1" | cut -d= -f2 | tr '\n' ' '; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); cores $(nproc); $runs runs each, interleaved"
for i in $(seq "$runs"); do
  for name in $only; do one "$name"; done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %14s %10s %15s %15s %13s %13s\n' program first_frame_ms rss_mb menu_cpu_pct play_cpu_pct xvfb_menu_pct xvfb_play_pct
for name in $only; do
  printf '%-10s %14s %10s %15s %15s %13s %13s\n' "$name" "$(field "$name" frame_ms)" "$(field "$name" rss_mb)" \
    "$(field "$name" cpu_idle_pct)" "$(field "$name" cpu_play_pct)" "$(field "$name" xvfb_idle_pct)" \
    "$(field "$name" xvfb_play_pct)"
done
echo "all runs:"
for name in $only; do
  echo "  $name: first frame [$(all "$name" frame_ms)] rss [$(all "$name" rss_mb)] menu cpu [$(all "$name" cpu_idle_pct)] play cpu [$(all "$name" cpu_play_pct)]"
done
