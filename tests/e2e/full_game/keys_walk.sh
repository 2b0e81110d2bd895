#!/usr/bin/env bash
# The whole game with keys only: a wallet of 2000 stars is sealed into an
# empty data folder, then the script walks every screen with `key` alone
# (no click, no pointer) and checks what it shows.
#   keys_walk.sh VENTALOFT SEED_WALLET SCRIPT [extra ventaloft arguments...]
set -uo pipefail
exe=$1 seed=$2 script=$3
shift 3
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_case keys-walk
cd "$dir"
"$seed" "$dir/data" 2000 || exit 1
if grep -n -E '^[[:space:]]*click([[:space:]]|$)' "$script"; then
  echo "FAILED: a keys-only walk clicks" >&2
  exit 1
fi
if ! "$exe" --seed 11 --data-dir "$dir/data" --config-dir "$dir/config" --script "$script" "$@" 2>"$dir/stderr"; then
  echo "FAILED: the script did not run through:" >&2
  grep -v '^ventaloft info' "$dir/stderr" >&2
  exit 1
fi
[ -z "${SHOTS:-}" ] || cp ./*.png "$SHOTS/" 2>/dev/null
echo "keys walk: ok"
