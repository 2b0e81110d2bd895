#!/usr/bin/env bash
# The autopilot's win table over many seeded runs, quickly: each run flown
# headlessly by BUILD/tools/pilot_trace --summary, JOBS (default 3) at once,
# then the runs won per default model for each group of seeds.
#   scripts/pilot_wins.sh BUILD [FIRST-LAST ...]    groups default: 1-10 11-40
# MODELS (default "1 2 3 4") chooses the models; LOSSES=1 also lists every
# run lost with the distance it reached.
set -euo pipefail
build=$1
shift
groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(1-10 11-40)
models=${MODELS:-1 2 3 4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for g in "${groups[@]}"; do
  for s in $(seq "${g%-*}" "${g#*-}"); do for m in $models; do echo "$s $m"; done; done
done | sort -u |
  xargs -P "${JOBS:-3}" -n 2 sh -c '"$0/tools/pilot_trace" "$2" "$3" --summary > "$1/$2.$3"' "$build" "$work"

printf '%8s' seeds
for m in $models; do printf '%9s' "model $m"; done
echo
for g in "${groups[@]}"; do
  first=${g%-*} last=${g#*-}
  printf '%8s' "$g"
  for m in $models; do
    won=0
    for s in $(seq "$first" "$last"); do
      # result seed S model M distance D stars N frames F won|lost
      grep -q ' won$' "$work/$s.$m" && won=$((won + 1))
    done
    printf '%9s' "$won/$((last - first + 1))"
  done
  echo
done
if [ "${LOSSES:-0}" = 1 ]; then
  cat "$work"/* | awk '$NF == "lost" { print "lost: seed " $3 " model " $5 " at " $7 }' | sort -k3n -k5n
fi
