#!/usr/bin/env bash
# A script cut short by SIGTERM has not passed: status 1, naming the line it
# was on.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
exe=$1
e2e_case signal-script
printf '# long enough to be stopped\nwait 100000\n' >"$dir/long.script"
"$exe" --headless --data-dir "$dir/data" --script "$dir/long.script" --scene Showcase 2>"$dir/err" &
pid=$!
# Started once the platform (which handles SIGTERM) has logged the start line.
for _ in $(seq 300); do grep -q "scene Showcase" "$dir/err" && break; sleep 0.1; done
sleep 0.5
kill -TERM "$pid"
wait "$pid"
got=$?
fail=0
[ "$got" -eq 1 ] || { echo "FAILED: exit status $got, expected 1" >&2; fail=1; }
grep -q "long.script:2: the run was stopped before the script ended" "$dir/err" ||
  { echo "FAILED: no message naming the script's line" >&2; fail=1; }
[ "$fail" -eq 0 ] || cat "$dir/err" >&2
exit "$fail"
