#!/usr/bin/env bash
# The program copied alone into an empty folder must stop at start-up, with
# status 1, naming every place it looked for the assets.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
exe=$1
e2e_case missing-assets
mkdir -p "$dir/bin"
cp "$exe" "$dir/bin/ventaloft"
"$dir/bin/ventaloft" --headless --data-dir "$dir/data" --scene Showcase >"$dir/out" 2>"$dir/err"
got=$?
fail=0
[ "$got" -eq 1 ] || { echo "FAILED: exit status $got, expected 1" >&2; fail=1; }
for p in "$dir/bin/assets" "$dir/share/ventaloft/assets" "$dir/share/games/ventaloft/assets"; do
  grep -Fq -- "$p" "$dir/err" || { echo "FAILED: the message does not name $p" >&2; fail=1; }
done
[ ! -e "$dir/data" ] || { echo "FAILED: a data folder was made before the assets were found" >&2; fail=1; }
[ "$fail" -eq 0 ] || { echo "--- standard error:" >&2; cat "$dir/err" >&2; }
exit "$fail"
