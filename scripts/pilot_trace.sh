#!/usr/bin/env bash
# The autopilot over seeded runs: a table of runs won and lost (seed by
# default model), and, given two build folders, whether both builds fly every
# run the same, frame by frame and bit by bit (the stick the pilot set and the
# run's fields, see tests/tools/pilot_trace.cpp).
#   scripts/pilot_trace.sh BUILD             the table of BUILD
#   scripts/pilot_trace.sh BUILD OTHER       the tables of both, and the first
#                                            frame where a run differs
# SEEDS (default "1 2 3 4 5 6 7 8 9 10") and MODELS (default "1 2 3 4") choose
# the runs. Exits 1 when two builds fly any run differently.
set -euo pipefail
seeds=${SEEDS:-1 2 3 4 5 6 7 8 9 10}
models=${MODELS:-1 2 3 4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

table() {  # BUILD LABEL
  local build=$1 label=$2
  echo "$label ($build): W won, distance where lost"
  printf '%8s' "seed"
  for m in $models; do printf '%9s' "model $m"; done
  echo
  declare -A wins=()
  for s in $seeds; do for m in $models; do echo "$s $m"; done; done |
    xargs -P "${JOBS:-3}" -n 2 sh -c '"$0/tools/pilot_trace" "$2" "$3" > "$1.$2.$3"' "$build" "$work/$label"
  for s in $seeds; do
    printf '%8s' "$s"
    for m in $models; do
      # result seed S model M distance D stars N frames F won|lost
      read -r -a r < <(tail -n 1 "$work/$label.$s.$m")
      if [ "${r[11]}" = won ]; then
        printf '%9s' W
        wins[$m]=$(( ${wins[$m]:-0} + 1 ))
      else
        printf '%9s' "${r[6]}"
      fi
    done
    echo
  done
  printf '%8s' "won"
  for m in $models; do printf '%9s' "${wins[$m]:-0}/$(wc -w <<< "$seeds")"; done
  echo
}

table "$1" a
[ $# -lt 2 ] && exit 0
table "$2" b
status=0
for s in $seeds; do
  for m in $models; do
    if ! cmp -s "$work/a.$s.$m" "$work/b.$s.$m"; then
      first=$(diff <(cat "$work/a.$s.$m") <(cat "$work/b.$s.$m") | head -n 1)
      echo "seed $s model $m: the runs differ ($first)"
      status=1
    fi
  done
done
[ $status = 0 ] && echo "every run the same in both builds, frame by frame"
exit $status
