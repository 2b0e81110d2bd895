#!/usr/bin/env bash
# With no sound device, a window's game says so in one line of its own:
# ALSA's and SDL's own messages stay out of the terminal. Meant for a machine
# without a sound card (where there is one, it only checks that nothing of
# ALSA's shows); runs under Xvfb when there is no display.
#   quiet_sound.sh VENTALOFT
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_display "$@"
exe=$1
e2e_case quiet-sound
printf 'frames 30\nwait 1\nquit\n' >"$dir/wait.script"
env -u SDL_AUDIODRIVER "$exe" --window 540x960 --data-dir "$dir/data" --config-dir "$dir/config" \
  --script "$dir/wait.script" 2>"$dir/stderr"
status=$?
[ "$status" -eq 0 ] || { cat "$dir/stderr" >&2; echo "FAILED: status $status" >&2; exit 1; }
if grep -q "ALSA lib" "$dir/stderr"; then
  cat "$dir/stderr" >&2
  echo "FAILED: ALSA's own messages reached the terminal" >&2
  exit 1
fi
lines=$(grep -c "no sound device" "$dir/stderr")
[ "$lines" -le 1 ] || { cat "$dir/stderr" >&2; echo "FAILED: $lines lines about the sound device" >&2; exit 1; }
echo "quiet sound: ok ($lines line about the sound device)"
