#!/usr/bin/env bash
# A headless run without a script goes on until it is told to stop: it must
# still be running half a second after start-up and end with status 0 on SIGTERM.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
exe=$1
e2e_case signal-stop
"$exe" --headless --data-dir "$dir/data" --scene Showcase 2>"$dir/err" &
pid=$!
# Started once the platform (which handles SIGTERM) has logged the start line.
for _ in $(seq 300); do grep -q "scene Showcase" "$dir/err" && break; sleep 0.1; done
sleep 0.5
if ! kill -0 "$pid" 2>/dev/null; then
  echo "FAILED: the headless run ended by itself" >&2
  cat "$dir/err" >&2
  exit 1
fi
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAILED: still running 5 s after SIGTERM" >&2
  kill -KILL "$pid"
  exit 1
fi
wait "$pid"
got=$?
[ "$got" -eq 0 ] || { echo "FAILED: exit status $got after SIGTERM, expected 0" >&2; cat "$dir/err" >&2; exit 1; }
