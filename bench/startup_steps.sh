#!/usr/bin/env bash
# Where the time to the first frame goes: the game's start-up steps.
#
#   bench/startup_steps.sh [--runs N] [--exe PATH] [-- extra game options]
#
# Under the X server in $DISPLAY (or an Xvfb of its own when there is none),
# starts the game N times (default 7), each with a fresh data folder and
# VENTALOFT_STARTUP_TRACE set, stops it once its first frame is up and the
# sound device is open, and prints for every step the median time from the
# moment this script started the process (ms; a step seen more than once,
# as the early pictures made on worker threads, also with its last time).
# Look at `uptime` first: other work on the machine moves these figures.
set -euo pipefail

runs=7
exe=""
extra=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --exe) exe="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
  esac
done
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/bench/xvfb.sh"
bench_find_exe || exit 2

bench_session || exit 2

load0=$(cut -d' ' -f1-3 /proc/loadavg)
for i in $(seq "$runs"); do
  dir="$work/data.$i"
  mkdir -p "$dir"
  t0=$(date +%s%N)
  VENTALOFT_STARTUP_TRACE=1 "$exe" --data-dir "$dir" "${extra[@]}" >"$dir/out" 2>"$dir/err" &
  game_pid=$!
  for _ in $(seq 500); do
    grep -q 'start-up sound device at' "$dir/err" && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.01
  done
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  grep -q 'start-up first frame presented at' "$dir/err" || { echo "run $i: no first frame; the game said:" >&2; cat "$dir/err" >&2; exit 1; }
  # "run step ms" for the first and the last time each step was seen, in the order of the first.
  sed -n 's/^ventaloft: start-up \(.*\) at \([0-9]*\) ns$/\1\t\2/p' "$dir/err" |
    awk -F'\t' -v t0="$t0" -v run="$i" '
      { ms = ($2 - t0) / 1e6; if (!($1 in first)) { first[$1] = ms; order[++n] = $1 } last[$1] = ms; count[$1]++ }
      END { for (k = 1; k <= n; k++) { s = order[k]; printf "%s\t%d\t%s\t%.1f\t%.1f\t%d\n", run, k, s, first[s], last[s], count[s] } }' \
    >>"$work/steps"
done

echo "load: $load0 before, $(cut -d' ' -f1-3 /proc/loadavg) after; $runs runs; ms from process start, medians"
awk -F'\t' '
  { key = $3; if (!(key in pos) || $2 < pos[key]) pos[key] = $2; f[key] = f[key] " " $4; l[key] = l[key] " " $5; c[key] = $6 }
  function median(list,   a, m, i, j, t) {
    m = split(list, a, " ")
    for (i = 2; i <= m; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
  }
  END {
    for (k in pos) printf "%d\t%s\t%.1f\t%.1f\t%d\n", pos[k], k, median(f[k]), median(l[k]), c[k]
  }' "$work/steps" | sort -n -k1,1 | awk -F'\t' '
  { if ($5 > 1) printf "  %-24s %7.1f   (last of %d: %.1f)\n", $2, $3, $5, $4; else printf "  %-24s %7.1f\n", $2, $3 }'
