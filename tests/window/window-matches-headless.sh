#!/usr/bin/env bash
# The window under Xvfb plays a script to the level screen with a banner: its
# trace must be the headless driver's, byte for byte, and its last frame,
# scaled to 768 x 1024, must match the headless one within a few units a
# channel. Headless, the banner is the host line the window's --banner stands
# for, once the first screen runs: after the script's first frame.
# usage: window-matches-headless.sh SURGERY SURGERY_SIM FRAME_DIFF SCRIPT ASSETS WORK
set -euo pipefail
surgery=$1 sim=$2 framediff=$3 script=$4 assets=$5 work=$6
here=$(cd "$(dirname "$0")" && pwd)
# Sanitizer builds: what the display's system libraries keep is not ours to report.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-system.supp"

rm -rf "$work"
mkdir -p "$work/window" "$work/headless"
. "$here/xvfb.sh"
start_xvfb "$work"

banner=89
awk -v b="$banner" '{ print } /^wait 0\.02 / && !done { print "host ScaleMyView " b; done = 1 }' "$script" \
  >"$work/headless/script"
grep -q "^host ScaleMyView $banner" "$work/headless/script" || { echo "window test: the script has no first frame line"; exit 1; }

# Scripts write their shots relative to the folder they run in.
(cd "$work/window" && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=":$display" SDL_AUDIODRIVER=dummy \
  timeout 90 "$surgery" --script "$script" --exit-at-end --banner "$banner" --assets "$assets" \
  --data "$work/window/data" --trace "$work/window/trace.jsonl") || { echo "window test: surgery failed with $?"; exit 1; }
(cd "$work/headless" && timeout 60 "$sim" --script "$work/headless/script" --assets "$assets" \
  --data "$work/headless/data" --trace "$work/headless/trace.jsonl") || { echo "window test: surgery-sim failed with $?"; exit 1; }
grep -q "\"text\":\"$banner View Scale\"" "$work/window/trace.jsonl" || { echo "window test: the banner did not reach the game"; exit 1; }

if ! cmp -s "$work/window/trace.jsonl" "$work/headless/trace.jsonl"; then
  echo "window test: the window's trace differs from the headless one:"
  diff "$work/headless/trace.jsonl" "$work/window/trace.jsonl" | head -20
  exit 1
fi
"$framediff" "$work/window/last-frame.png" "$work/headless/last-frame.png" 4
