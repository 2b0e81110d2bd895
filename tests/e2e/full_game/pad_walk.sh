#!/usr/bin/env bash
# The keys-only walk again, in a real window, with a synthetic gamepad in
# place of the keys: every `key` of the walk becomes the pad button that
# stands for it (Return A, Escape B, arrows the d-pad) and `stick` the pad's
# left stick, pressed through SDL's virtual joystick, so they travel the
# window's own gamepad path. A window's video does not close itself: A on its
# focused close control ends it. Runs under Xvfb when there is no display.
#   pad_walk.sh VENTALOFT SEED_WALLET KEYS_SCRIPT
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_display "$@"
exe=$1 seed=$2 keys=$3
e2e_case pad-walk
sed -E -e 's/^key Return$/pad A/' -e 's/^key Escape$/pad B/' -e 's/^key (Up|Down|Left|Right)$/pad \1/' \
  -e 's/^stick /pad-stick /' \
  -e 's/^wait 8 .*closes itself.*$/wait 7\npad A\nwait 1/' "$keys" >"$dir/pad_walk.script"
if grep -n -E '^[[:space:]]*(key|click|stick)[[:space:]]' "$dir/pad_walk.script"; then
  echo "FAILED: the pad walk still has keys, clicks or the scripted stick" >&2
  exit 1
fi
bash "$(dirname "$0")/keys_walk.sh" "$exe" "$seed" "$dir/pad_walk.script" --window 540x960 --mute
