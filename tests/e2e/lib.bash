# Shared helpers of the end-to-end tests: a private virtual display, and waiting on the windows' state
# by polling it against a deadline rather than sleeping and hoping.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
# For a test that cannot run here, which is not a pass: CTest takes exit code 77 as skipped.
skip() { echo "SKIP: $*"; exit 77; }

# Milliseconds on the wall clock (EPOCHREALTIME, whatever the locale's decimal sign).
now_ms() {
  local us=${EPOCHREALTIME//[!0-9]/}
  echo $((us / 1000))
}

# "2", "0.5" or "1.25" seconds as milliseconds.
seconds_to_ms() {
  local whole=${1%%.*} frac=
  [[ $1 == *.* ]] && frac=${1#*.}
  frac=${frac}000
  echo $((10#${whole:-0} * 1000 + 10#${frac:0:3}))
}

# poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds (0), or until SECONDS have passed (1).
poll() {
  local deadline
  deadline=$(($(now_ms) + $(seconds_to_ms "$1")))
  shift
  until "$@"; do
    (($(now_ms) < deadline)) || return 1
    sleep 0.05
  done
}

# wait_until WHAT SECONDS COMMAND...: polls COMMAND; fails with WHAT if it has not succeeded in time.
wait_until() {
  local what=$1
  shift
  poll "$@" || fail "$what"
}

# holds_for WHAT SECONDS COMMAND...: for what must not happen. COMMAND has to keep succeeding for the
# whole time; the first time it does not, the test fails with WHAT.
holds_for() {
  local what=$1 deadline
  deadline=$(($(now_ms) + $(seconds_to_ms "$2")))
  shift 2
  while (($(now_ms) < deadline)); do
    "$@" || fail "$what"
    sleep 0.05
  done
  "$@" || fail "$what"
}

# settle WHAT COMMAND...: runs COMMAND every 0.3 s until it prints the same twice running (an animation
# has come to rest), and prints that; fails with WHAT when that has not happened in 40 tries.
settle() {
  local what=$1 previous="" current
  shift
  for _ in $(seq 1 40); do
    current=$("$@") || fail "$what"
    [ "$current" = "$previous" ] && { echo "$current"; return 0; }
    previous=$current
    sleep 0.3
  done
  fail "$what"
}

# Starts Xvfb on a display number it picks itself and exports DISPLAY; it stops when the script ends.
# The optional arguments are the screen's depth in bits per pixel (24 unless given) and its size (1024x768).
start_display() {
  command -v Xvfb >/dev/null || fail "Xvfb is missing (Debian package xvfb)"
  command -v xdotool >/dev/null || fail "xdotool is missing (Debian package xdotool)"
  local numberFile
  numberFile=$(mktemp)
  # -noreset: by default the server starts over whenever its last client leaves (the xdotool check below
  # is one), and a program connecting in that moment is turned away.
  Xvfb -displayfd 3 -screen 0 "${2:-1024x768}x${1:-24}" -nolisten tcp -noreset 3>"$numberFile" >/dev/null 2>&1 &
  XVFB_PID=$!
  # Only the test's own shell cleans up, never a subshell that inherited the trap.
  trap '[ "$BASHPID" = "$$" ] && { kill $(jobs -p) 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; } || true' EXIT
  wait_until "Xvfb did not start" 10 test -s "$numberFile"
  export DISPLAY=":$(tr -d '[:space:]' <"$numberFile")"
  rm -f "$numberFile"
  xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}

# launch_x11_program [ENV...] [-- ARG...]: starts the program under test ($program) in the background on
# the test's X display, with the changes ENV to its environment as env takes them (NAME=VALUE, -u NAME) and
# the arguments ARG; sets PROGRAM_PID. Redirections given to the call are the program's.
launch_x11_program() {
  local changes=()
  while (($#)) && [ "$1" != -- ]; do
    changes+=("$1")
    shift
  done
  (($#)) && shift
  env "${changes[@]}" QT_QPA_PLATFORM=xcb "$program" "$@" &
  PROGRAM_PID=$!
}

# start_x11_program [ENV...] [-- ARG...]: launch_x11_program, then waits for the program's window and sets
# PROGRAM_WINDOW to its id.
start_x11_program() {
  launch_x11_program "$@"
  PROGRAM_WINDOW=$(wait_window Smiralum)
}

# Starts openbox on the test's display and waits until it manages it. On a busy machine openbox now and
# then ends before it has taken over the display: it is started again, up to three times.
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is missing (Debian package openbox)"
  local log attempt
  log=$(mktemp)
  for attempt in 1 2 3; do
    openbox --sm-disable >"$log" 2>&1 &
    WM_PID=$!
    poll 30 window_manager_running_or_gone "$WM_PID" || true
    window_manager_running && { rm -f "$log"; return 0; }
  done
  fail "openbox did not start: $(cat "$log")"
}
window_manager_running() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true)" == *"window id"* ]]; }
window_manager_running_or_gone() { window_manager_running || ! kill -0 "$1" 2>/dev/null; }

# The visible windows with exactly this name, one id a line. xdotool's search ignores case, so each
# name it finds is compared once more as it is.
windows_named() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null || true)" = "$1" ] && echo "$id"
  done
  return 0
}
# Prints the id of the first visible window with exactly this name, or nothing.
window_named() { windows_named "$1" | head -n 1; }
has_window() { [ -n "$(window_named "$1")" ]; }
has_no_window() { [ -z "$(window_named "$1")" ]; }

# How many visible windows have exactly this name.
count_windows() {
  local ids
  ids=$(windows_named "$1")
  [ -z "$ids" ] && echo 0 || wc -l <<<"$ids"
}

# Prints the id of the visible window with exactly this name, waiting up to 10 s.
wait_window() {
  wait_until "no visible window named $1" 10 has_window "$1"
  window_named "$1"
}

# Prints the id of the first visible window whose name contains this text, or nothing.
window_like() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true
}
has_window_like() { [ -n "$(window_like "$1")" ]; }
has_no_window_like() { [ -z "$(window_like "$1")" ]; }

# wait_named TEXT [SECONDS]: prints the id of the visible window whose name contains TEXT, waiting up
# to SECONDS (30 unless given).
wait_named() {
  wait_until "no visible window named like $1" "${2:-30}" has_window_like "$1"
  window_like "$1"
}

# wait_gone TEXT [SECONDS]: waits up to SECONDS (30 unless given) until no visible window's name contains TEXT.
wait_gone() {
  wait_until "the window named like $1 stayed up" "${2:-30}" has_no_window_like "$1"
}

# Whether the window manager has given this window the focus; wait_active ID WHAT waits up to 10 s for it.
is_active() { [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ]; }
wait_active() { wait_until "$2 did not get the focus" 10 is_active "$1"; }

# click_at ID X Y: clicks client point X Y of window ID with the first button. Two presses at one place
# within the double-click time (400 ms in Qt, 500 ms in Wine) make a double click, whose second press is
# no click, so a click comes at least 600 ms after the one before it. Call it in the test's own shell,
# not in $(...), or the next click cannot know when this one was.
LAST_CLICK_MS=0
click_at() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3))
  poll 1 double_click_time_passed || true
  xdotool click 1
  LAST_CLICK_MS=$(now_ms)
}
double_click_time_passed() { (($(now_ms) - LAST_CLICK_MS >= 600)); }

# Prints "X Y W H" of a window.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# Succeeds when the window's top left corner is at X Y.
is_at() {
  local x y
  read -r x y _ _ <<<"$(geometry "$1")"
  [ "$x $y" = "$2 $3" ]
}

# wait_at WINDOW X Y WHAT: waits up to 10 s for the window to be at X Y.
wait_at() {
  poll 10 is_at "$1" "$2" "$3" || fail "$4 is at $(geometry "$1" | cut -d' ' -f1,2 | tr ' ' ,), not $2,$3"
}

is_running() { kill -0 "$1" 2>/dev/null; }
has_ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits up to 10 s for a child process to end and sets EXIT_CODE to its exit code.
wait_exit() {
  wait_until "the program did not end" 10 has_ended "$1"
  EXIT_CODE=0
  wait "$1" || EXIT_CODE=$?
}
