#!/usr/bin/env bash
# Without a display the window program says so in one line and exits with 2,
# whether nothing names a display or SDL is told to show nothing.
# usage: no-display.sh SURGERY WORK
set -uo pipefail
surgery=$1 work=$2
mkdir -p "$work"
fail=0
for driver in "" offscreen; do
  if [ -n "$driver" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" timeout 30 "$surgery" --data "$work/data" \
      >"$work/out" 2>"$work/err"
  else
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$surgery" --data "$work/data" \
      >"$work/out" 2>"$work/err"
  fi
  status=$?
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -q "no display" "$work/err" || [ -s "$work/out" ]; then
    echo "no display (SDL_VIDEODRIVER='$driver'): status $status, $lines lines on stderr:"
    cat "$work/err" "$work/out"
    fail=1
  fi
done
exit $fail
