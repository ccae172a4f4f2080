# Sourced by the window tests: start_xvfb WORK starts Xvfb on a display it
# picks itself (parallel runs never share one), sets $display, and stops it
# when the test exits, on every path. Exits 77 (skipped) without Xvfb.
xvfb_pid=""
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
start_xvfb() {
  local work=$1
  if ! command -v Xvfb >/dev/null; then
    echo "window test: Xvfb is not installed (scripts/setup installs it); skipped"
    exit 77
  fi
  trap stop_xvfb EXIT
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x1400x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "window test: Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
    sleep 0.1
  done
  display=$(tr -d '[:space:]' <"$work/display")
  [ -n "$display" ] || { echo "window test: Xvfb gave no display number"; exit 1; }
}
