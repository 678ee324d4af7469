# Shared helpers of the end-to-end tests: a private virtual display and waiting for windows.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a display number it picks itself and exports DISPLAY; it stops when the script ends.
# The optional argument is the screen's depth in bits per pixel (24 unless given).
start_display() {
  command -v Xvfb >/dev/null || fail "Xvfb is missing (Debian package xvfb)"
  command -v xdotool >/dev/null || fail "xdotool is missing (Debian package xdotool)"
  local numberFile
  numberFile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "1024x768x${1:-24}" -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
  XVFB_PID=$!
  # Only the test's own shell cleans up, never a subshell that inherited the trap.
  trap '[ "$BASHPID" = "$$" ] && { kill $(jobs -p) 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; } || true' EXIT
  for _ in $(seq 1 200); do
    [ -s "$numberFile" ] && break
    sleep 0.05
  done
  [ -s "$numberFile" ] || fail "Xvfb did not start"
  export DISPLAY=":$(tr -d '[:space:]' <"$numberFile")"
  rm -f "$numberFile"
  xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}

# Prints the id of the visible window with exactly this name, waiting up to 10 s.
wait_window() {
  local id
  for _ in $(seq 1 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "no visible window named $1"
}

# Prints "X Y W H" of a window.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# Waits up to 10 s for a child process to end and sets EXIT_CODE to its exit code.
wait_exit() {
  for _ in $(seq 1 200); do
    if ! kill -0 "$1" 2>/dev/null; then
      EXIT_CODE=0
      wait "$1" || EXIT_CODE=$?
      return 0
    fi
    sleep 0.05
  done
  fail "the program did not end"
}
