#!/usr/bin/env bash
# Launch to the first drawn frame against its floor, a minimal SDL program
# that opens the same window and presents one frame: headless (SDL's
# offscreen driver) and in a window under Xvfb. Runs alternate, and each
# figure is the median of RUNS. Goal: at most 1.1 times the floor.
# usage: launch.sh BUILD ASSETS [RUNS]
set -euo pipefail
build=$1 assets=$2 runs=${3:-15}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 0.02\n' >"$work/one-frame.script"

# Milliseconds a command takes, from its start to its exit.
took() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "launch bench: $* failed" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] / 1000 }'; }

# compare NAME FLOOR_CMD... -- GAME_CMD...
compare() {
  local name=$1; shift
  local floor=() game=()
  while [ "$1" != "--" ]; do floor+=("$1"); shift; done
  shift
  game=("$@")
  : >"$work/floor" && : >"$work/game"
  for _ in $(seq "$runs"); do
    took "${floor[@]}" >>"$work/floor"
    took "${game[@]}" >>"$work/game"
  done
  local f g
  f=$(median <"$work/floor") g=$(median <"$work/game")
  awk -v n="$name" -v f="$f" -v g="$g" 'BEGIN {
    r = g / f
    printf "%-10s %12.1f %12.1f %8.2f %s\n", n, f, g, r, r <= 1.1 ? "met" : "NOT MET" }'
}

echo "Launch to the first drawn frame (median of $runs runs each, alternating)"
printf '%-10s %12s %12s %8s %s\n' "where" "floor ms" "game ms" "x floor" "goal: at most 1.1"
compare headless env SDL_VIDEODRIVER=offscreen "$build/bench/minimal-window" 768 1024 --hidden -- \
  env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/apps/surgery-sim" --draw-every-frame \
  --script "$work/one-frame.script" --assets "$assets" --data "$work/data"

surgery=$build/apps/surgery
if [ -f "$surgery" ] && [ -x "$surgery" ]; then
  if command -v Xvfb >/dev/null; then
    . "$here/../../tests/window/xvfb.sh"
    start_xvfb "$work"
    # The game's window on Xvfb's 1024 x 1400 screen: 90 % of its height, 3:4.
    compare window env -u SDL_VIDEODRIVER DISPLAY=":$display" "$build/bench/minimal-window" 945 1260 -- \
      env -u SDL_VIDEODRIVER DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$surgery" --script "$work/one-frame.script" \
      --exit-at-end --assets "$assets" --data "$work/data"
  else
    echo "window     no Xvfb here: not measured"
  fi
fi
