#!/usr/bin/env bash
# Launch to the first drawn frame against its floor, a minimal SDL program
# that opens the same window and presents one frame: headless (SDL's
# offscreen driver) and in a window under Xvfb. Each program writes the
# moment of its first present (SURGERY_FIRST_PRESENT names the file); a launch
# is timed from just before its exec to that moment, so what a program does
# after its first frame, its exit included, does not count. The whole run, to
# the exit, is shown too. Runs alternate, and each figure is the median of
# RUNS. Goal: the first frame at most 1.1 times the floor's.
# usage: launch.sh BUILD ASSETS [RUNS]
set -euo pipefail
build=$1 assets=$2 runs=${3:-15}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 0.02\n' >"$work/one-frame.script"

# Microseconds from just before the command's exec to its first present and
# to its exit, as "FIRST WHOLE".
took() {
  local note=$work/first-present start end first
  rm -f "$note"
  start=${EPOCHREALTIME/./}
  SURGERY_FIRST_PRESENT=$note "$@" >/dev/null 2>&1 || { echo "launch bench: $* failed" >&2; exit 1; }
  end=${EPOCHREALTIME/./}
  [ -s "$note" ] || { echo "launch bench: $* showed no frame" >&2; exit 1; }
  first=$(($(<"$note") / 1000))
  echo "$((first - start)) $((end - start))"
}
# The median of column COLUMN, in milliseconds.
median() { cut -d' ' -f"$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] / 1000 }'; }

row() {  # WHERE WHAT FLOOR GAME GOAL
  awk -v n="$1" -v w="$2" -v f="$3" -v g="$4" -v goal="$5" 'BEGIN {
    r = g / f
    printf "%-10s %-12s %10.1f %10.1f %8.2f %s\n", n, w, f, g, r, goal == "" ? "" : r <= goal ? "met" : "NOT MET" }'
}

# compare WHERE FLOOR_CMD... -- GAME_CMD...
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
  row "$name" "first frame" "$(median 1 <"$work/floor")" "$(median 1 <"$work/game")" 1.1
  row "$name" "to exit" "$(median 2 <"$work/floor")" "$(median 2 <"$work/game")" ""
}

echo "Launch to the first drawn frame (median of $runs runs each, alternating; load $(cut -d' ' -f1 /proc/loadavg))"
printf '%-10s %-12s %10s %10s %8s %s\n' "where" "until" "floor ms" "game ms" "x floor" "goal: first frame at most 1.1"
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
