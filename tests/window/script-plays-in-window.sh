#!/usr/bin/env bash
# A play script runs to its end in the window under Xvfb, fast-forwarded, and
# its expect lines pass there too: its trace is the headless driver's, byte
# for byte.
# usage: script-plays-in-window.sh SURGERY SURGERY_SIM SCRIPT ASSETS WORK
set -euo pipefail
surgery=$1 sim=$2 script=$3 assets=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-system.supp"

rm -rf "$work"
mkdir -p "$work/window" "$work/headless"
. "$here/xvfb.sh"
start_xvfb "$work"

(cd "$work/window" && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=":$display" SDL_AUDIODRIVER=dummy \
  timeout 300 "$surgery" --script "$script" --exit-at-end --speed 16 --assets "$assets" \
  --data "$work/window/data" --trace "$work/window/trace.jsonl") || { echo "window test: surgery failed with $?"; exit 1; }
(cd "$work/headless" && timeout 120 "$sim" --script "$script" --assets "$assets" \
  --data "$work/headless/data" --trace "$work/headless/trace.jsonl") || { echo "window test: surgery-sim failed with $?"; exit 1; }
if ! cmp -s "$work/window/trace.jsonl" "$work/headless/trace.jsonl"; then
  echo "window test: the window's trace differs from the headless one:"
  diff "$work/headless/trace.jsonl" "$work/window/trace.jsonl" | head -20
  exit 1
fi
echo "window test: $(basename "$script") played to its end in the window ($(wc -l <"$work/window/trace.jsonl") events)"
