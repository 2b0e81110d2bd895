#!/usr/bin/env bash
# Frame pacing of a real run in a window, from the game's own frame trace.
#
#   bench/run_frames.sh [--exe PATH] [--sizes "540x960 1080x1920"] [--seconds S]
#                       [--seed N] [--keep DIR] [-- extra game options]
#   bench/run_frames.sh --summarise TRACE   (sums up a trace already written)
#   (--keep DIR keeps each size's trace and the game's own output there)
#
# For each window size, under an X server of its own (bench/xvfb.sh), starts
# the game with a fresh data folder and --frame-stats, and drives it by an
# automation script as a player would: the hangar, a new plane (the first
# model), start, the autopilot on; then flies the whole run (to distance
# 10000, or until the energy runs out) or S seconds of it. The trace's frame intervals are then
# summed up twice: over the whole session, and over the run after the run
# scene's first drawn frame (the scene change itself is reported apart: the
# longest interval of the frames around each scene change).
#
# Printed per size: count, median, p99 and worst interval (ms) and the number
# over 1.5x the frame interval (25 ms at the default 60 fps), the frames
# held (the last picture kept on screen while the pictures of a new one are
# made: a repeated picture, so it is counted), the worst update, draw,
# present and wait for the X server's answer (see FrameTrace.h) and the
# frames that rasterised sprites or rendered labels. A whole run with the
# first model is about 17 minutes; quote `uptime` with figures.
set -euo pipefail

exe=""
sizes="540x960 1080x1920"
seconds=""
seed=2
keep=""
summarise=""
extra=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    --summarise) summarise="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) sed -n '2,20p' "$0" >&2; exit 2 ;;
  esac
done
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/bench/xvfb.sh"
bench_find_exe || exit 2
work="$(mktemp -d)"
trap 'xvfb_stop; rm -rf "$work"' EXIT

# The whole flight of the first model to distance 10000 is 1041.7 s of game
# time, and the win panel opens 2 s later.
flight="wait ${seconds:-1050}"
cat >"$work/run.script" <<SCRIPT
expect-scene MenuScene
frames 30
click BtnStart
frames 2
expect-scene ReadyScene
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
$flight
quit
SCRIPT

# Sums up one trace: $1 trace, $2 first frame to count ("run" = after the
# run scene's first frame, "all"), $3 label.
summary() {
  local picked="$work/picked"
  awk -v from="$2" -v limit="${limit_ms}" -v picked="$picked" '
    /^#/ { next }
    { scene = $2 }
    from == "run" && !started { if (scene == "GameScene") { started = 1; skip = 1 } }
    from == "run" && !started { next }
    # The run scene'"'"'s first drawn frame and the frames held before it: the
    # scene change, reported apart.
    skip { if ($8 == 1) skip = 0; next }
    from == "run" && scene != "GameScene" { next }
    {
      n++; print $7 > picked
      if ($7 > limit) over++
      if ($4 > wu) wu = $4; if ($5 > wd) wd = $5; if ($6 > wp) wp = $6; if ($12 > ww) ww = $12
      if ($10 > 0 || $11 > 0) raster++
      if ($9 == 1) held++
      if ($7 > worst) { worst = $7; worstAt = $1 }
    }
    END { printf "%d %.2f %d %d %d %.2f %.2f %.2f %d %.2f\n", n, worst, worstAt, over, held, wu, wd, wp, raster, ww }' "$1" >"$work/stats"
  read -r n worst worstAt over held wu wd wp raster ww <"$work/stats"
  if [[ "$n" -eq 0 ]]; then echo "$3: no frames"; return; fi
  sort -g "$picked" >"$picked.sorted"
  local median p99
  median=$(sed -n "$(( (n + 1) / 2 ))p" "$picked.sorted")
  p99=$(sed -n "$(( n * 99 / 100 > 0 ? n * 99 / 100 : 1 ))p" "$picked.sorted")
  printf "%-20s frames %6d  median %6.2f  p99 %6.2f  worst %7.2f (frame %d)  over %.0f ms: %d  held %d  worst update %.2f draw %.2f present %.2f wait %.2f  frames making pictures %d\n" \
    "$3" "$n" "$median" "$p99" "$worst" "$worstAt" "$limit_ms" "$over" "$held" "$wu" "$wd" "$wp" "$ww" "$raster"
  rm -f "$picked" "$picked.sorted"
}

# The longest interval of each scene change: from the new scene's first
# frame (held ones too) to 10 frames after its first drawn one.
scene_changes() {
  awk '/^#/ { next } { if (prev != "" && $2 != prev) { at = NR; drawnAt = 0; name = prev "->" $2; w = 0 }
        if (at && !drawnAt && $8 == 1) drawnAt = NR
        if (at && (!drawnAt || NR - drawnAt < 10) && $7 > w) { w = $7; best[name] = w }
        prev = $2 }
       END { for (k in best) printf "  scene change %-28s worst interval %.2f ms\n", k, best[k] }' "$1"
}

if [[ -n "$summarise" ]]; then
  limit_ms=25.00
  summary "$summarise" all "session"
  summary "$summarise" run "run"
  scene_changes "$summarise"
  exit 0
fi

fps=60
for ((i = 0; i < ${#extra[@]}; ++i)); do [[ "${extra[$i]}" == --fps ]] && fps="${extra[$((i + 1))]}"; done
limit_ms=$(awk -v f="$fps" 'BEGIN { printf "%.2f", 1.5 * 1000 / f }')
echo "load: $(cut -d' ' -f1-3 /proc/loadavg); exe $exe; seed $seed${seconds:+; $seconds s of the run}"
for size in $sizes; do
  w=${size%x*} h=${size#*x}
  sw=$((w > 1280 ? w + 16 : 1280)) sh=$((h > 1024 ? h + 16 : 1024))
  data="$work/data.$size"
  mkdir -p "$data"
  trace="$work/frames.$size.txt"
  status=0
  xvfb_start "${sw}x${sh}x24" || exit 2
  DISPLAY="$XVFB_DISPLAY" "$exe" --data-dir "$data" --config-dir "$data/config" --mute \
    --seed "$seed" --window "$size" --script "$work/run.script" --frame-stats "$trace" "${extra[@]}" \
    >"$work/out.$size" 2>&1 || status=$?
  xvfb_stop
  grep -m1 "renderer:" "$work/out.$size" | sed 's/^.*renderer:/  renderer:/' || true
  [[ $status -eq 0 ]] || { echo "  the game ended with status $status:" >&2; tail -n 5 "$work/out.$size" >&2; }
  summary "$trace" all "$size session"
  summary "$trace" run "$size run"
  scene_changes "$trace"
  [[ -n "$keep" ]] && { mkdir -p "$keep"; cp "$trace" "$keep/"; cp "$work/out.$size" "$keep/game.$size.log"; }
done
