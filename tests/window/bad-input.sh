#!/usr/bin/env bash
# Bad input to either program ends in one line on stderr that names the
# program, and the status the help texts promise.
# usage: bad-input.sh CASE SURGERY_SIM SURGERY ASSETS WORK
set -uo pipefail
case_name=$1 sim=$2 surgery=$3 assets=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-system.supp:print_suppressions=0"
rm -rf "$work"
mkdir -p "$work/data" "$work/empty"
: >"$work/a-file"
printf 'wait 0.2\n' >"$work/short.script"
printf 'wait 0.1\nshot %s/no-such-folder/shot.png\nwait 0.1\n' "$work" >"$work/shot.script"

# run STATUS PATTERN CMD...: CMD must exit with STATUS and print exactly one
# stderr line, matching PATTERN (an extended regular expression).
run() {
  local want=$1 pattern=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local status=$? lines
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne "$want" ] || [ "$lines" -ne 1 ] || ! grep -Eq "$pattern" "$work/err"; then
    echo "$case_name: wanted status $want and one line like /$pattern/; got status $status and $lines lines:"
    cat "$work/err"
    exit 1
  fi
  echo "$case_name: status $status: $(cat "$work/err")"
}

window() {
  . "$here/xvfb.sh"
  start_xvfb "$work"
  env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=":$display" SDL_AUDIODRIVER=dummy timeout 120 "$surgery" "$@"
}

in_trace() {
  grep -q "$1" "$work/trace.jsonl" || { echo "$case_name: the trace lacks $1"; exit 1; }
}

case $case_name in
sim.assets-missing) run 2 "^surgery-sim: the assets folder .*/none does not exist$" "$sim" --assets "$work/none" ;;
sim.assets-empty) run 2 "^surgery-sim: the assets folder .*/empty is empty$" "$sim" --assets "$work/empty" ;;
sim.assets-file) run 2 "^surgery-sim: the assets folder .*/a-file is a file, not a folder$" "$sim" --assets "$work/a-file" ;;
window.assets-missing) run 2 "^surgery: the assets folder .*/none does not exist$" "$surgery" --assets "$work/none" ;;
window.assets-empty) run 2 "^surgery: the assets folder .*/empty is empty$" "$surgery" --assets "$work/empty" ;;
window.assets-file) run 2 "^surgery: the assets folder .*/a-file is a file, not a folder$" "$surgery" --assets "$work/a-file" ;;
sim.shot-unwritable)
  run 1 "^surgery-sim: shot: cannot write .*/no-such-folder/shot.png" \
    "$sim" --script "$work/shot.script" --assets "$assets" --data "$work/data" ;;
window.shot-unwritable)
  run 1 "^surgery: shot: cannot write .*/no-such-folder/shot.png" \
    window --script "$work/shot.script" --exit-at-end --assets "$assets" --data "$work/data" ;;
sim.store-unwritable)
  mkdir -p "$work/data/store.json.tmp"  # where each write of the store would go
  run 0 "^surgery-sim: cannot write store file .*/store.json: Is a directory$" \
    "$sim" --script "$work/short.script" --assets "$assets" --data "$work/data" --trace "$work/trace.jsonl"
  in_trace '"text":"cannot write store file' ;;
sim.store-damaged)
  printf '{"Scale_Ratio": {"type": "float", "val' >"$work/data/store.json"
  run 0 "^surgery-sim: store file .*/store.json is damaged \(not valid JSON\); set aside as .*/store.json.damaged, starting empty$" \
    "$sim" --script "$work/short.script" --assets "$assets" --data "$work/data" --trace "$work/trace.jsonl"
  in_trace '"text":"store file .* is damaged' ;;
window.store-damaged)
  printf 'not json' >"$work/data/store.json"
  run 0 "^surgery: store file .*/store.json is damaged \(not valid JSON\); set aside as .*/store.json.damaged, starting empty$" \
    window --script "$work/short.script" --exit-at-end --assets "$assets" --data "$work/data" --trace "$work/trace.jsonl"
  in_trace '"text":"store file .* is damaged' ;;
window.display-unopenable)
  # No X server listens on this display.
  run 2 "^surgery: cannot open the X display :7913 \(.*\); surgery-sim plays headless$" \
    env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:7913 "$surgery" --assets "$assets" --data "$work/data" ;;
window.no-sound)
  # SDL left to look for a sound system itself, on a machine without a sound card.
  if [ -e /dev/snd ] || [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ]; then
    echo "$case_name: this machine has a sound device; skipped"
    exit 77
  fi
  . "$here/xvfb.sh"
  start_xvfb "$work"
  run 0 "^surgery: no sound device; the game plays silent" \
    env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u SDL_AUDIODRIVER DISPLAY=":$display" timeout 120 \
    "$surgery" --script "$work/short.script" --exit-at-end --assets "$assets" --data "$work/data" ;;
window.record-keeps-the-end)
  printf 'wait 0.5\ntap 100 100\nwait 1.5\n' >"$work/play.script"
  window --script "$work/play.script" --exit-at-end --speed 8 --assets "$assets" --data "$work/data" \
    --record "$work/recorded.script" --trace "$work/window.jsonl" >"$work/out" 2>"$work/err" \
    || { echo "$case_name: the window failed:"; cat "$work/err"; exit 1; }
  last=$(tail -n 1 "$work/recorded.script")
  [ "$last" = "wait 1.5" ] || { echo "$case_name: the record ends with '$last', not 'wait 1.5':"; cat "$work/recorded.script"; exit 1; }
  "$sim" --script "$work/recorded.script" --assets "$assets" --data "$work/data2" --trace "$work/replay.jsonl" \
    || { echo "$case_name: the record does not replay"; exit 1; }
  end_window=$(tail -n 1 "$work/window.jsonl" | grep -o '"frame":[0-9]*')
  end_replay=$(tail -n 1 "$work/replay.jsonl" | grep -o '"frame":[0-9]*')
  [ "$end_window" = "$end_replay" ] || { echo "$case_name: the window ended at $end_window, its replay at $end_replay"; exit 1; }
  echo "$case_name: the record ends with '$last' and its replay ends on the window's last frame ($end_window)" ;;
*) echo "bad-input.sh: no case $case_name"; exit 2 ;;
esac
