#!/usr/bin/env bash
# Start-up time and memory of the game in a window.
#
#   bench/window_startup.sh [--runs N] [--idle-runs M] [--exe PATH] [-- extra game options]
#
# Under the X server in $DISPLAY (or an Xvfb of its own when there is none),
# starts the game N times (default 9), each with a fresh data folder, and
# reports the median time from process start to the first presented frame
# (the game prints the moment of its first present when
# VENTALOFT_FIRST_FRAME_STAMP is set). Then M times (default 3) it leaves the
# menu standing still and reports the median resident memory after 10 s
# (VmRSS) and the median share of one core used from 10 s to 20 s
# (utime + stime from /proc/PID/stat). Look at `uptime` first: other work on
# the machine moves these figures.
set -euo pipefail

runs=9
idle_runs=3
exe=""
extra=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --idle-runs) idle_runs="$2"; shift 2 ;;
    --exe) exe="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "usage: $0 [--runs N] [--idle-runs M] [--exe PATH] [-- game options]" >&2; exit 2 ;;
  esac
done
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/bench/xvfb.sh"
bench_find_exe || exit 2

bench_session || exit 2

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Starts the game in the background with a fresh data folder; sets game_pid.
start_game() {
  local dir="$work/data.$1"
  mkdir -p "$dir"
  VENTALOFT_FIRST_FRAME_STAMP=1 "$exe" --data-dir "$dir" "${extra[@]}" >"$dir/out" 2>"$dir/err" &
  game_pid=$!
}

# Stops the game by SIGTERM; sets stop_ms to the time it took to exit.
stop_game() {
  local t0 t1
  t0=$(date +%s%N)
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  t1=$(date +%s%N)
  game_pid=""
  stop_ms=$(( (t1 - t0) / 1000000 ))
}

first=()
quit=()
for i in $(seq "$runs"); do
  t0=$(date +%s%N)
  start_game "f$i"
  stamp=""
  for _ in $(seq 500); do
    stamp=$(sed -n 's/.*first frame presented at \([0-9]*\) ns.*/\1/p' "$work/data.f$i/err" | head -n1)
    [[ -n "$stamp" ]] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.01
  done
  if [[ -z "$stamp" ]]; then
    echo "run $i: no first frame seen; the game said:" >&2
    cat "$work/data.f$i/err" >&2
    exit 1
  fi
  first+=( $(( (stamp - t0) / 1000000 )) )
  sleep 0.5  # let the sound device open: the stop is timed at the menu, not at start-up
  stop_game
  quit+=( "$stop_ms" )
done

rss=()
cpu=()
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
for i in $(seq "$idle_runs"); do
  start_game "m$i"
  sleep 10
  rss+=( "$(awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status")" )
  c0=$(ticks "$game_pid"); w0=$(date +%s%N)
  sleep 10
  c1=$(ticks "$game_pid"); w1=$(date +%s%N)
  cpu+=( "$(awk -v c="$((c1 - c0))" -v hz="$hz" -v w="$((w1 - w0))" 'BEGIN { printf "%.1f", 100 * c / hz / (w / 1e9) }')" )
  stop_game
done

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "first frame (ms, $runs runs): median $(printf '%s\n' "${first[@]}" | median)   [${first[*]}]"
echo "stop by SIGTERM (ms):          median $(printf '%s\n' "${quit[@]}" | median)   [${quit[*]}]"
if [[ "$idle_runs" -gt 0 ]]; then
  echo "RSS after 10 s (MB, $idle_runs runs): median $(printf '%s\n' "${rss[@]}" | median | awk '{ printf "%.1f", $1 / 1024 }')   [${rss[*]} kB]"
  echo "still menu CPU 10-20 s (% of a core): median $(printf '%s\n' "${cpu[@]}" | median)   [${cpu[*]}]"
fi
