#!/usr/bin/env bash
# On a screen smaller than the windows (320x240) each window keeps its top-left corner on the screen,
# where its caption, the aphorism's start and the dialogs' first controls stay in reach.
source "$(dirname "$0")/lib.bash"
program=$1
start_display 24 320x240
command -v wmctrl >/dev/null || fail "wmctrl is missing (Debian package wmctrl)"
start_window_manager
# on_screen ID WHAT: the window's outer top-left corner (its frame's, where it has one) is on the screen.
on_screen() {
  local frame x y
  # The window manager may still move a window it has just mapped: its final place is what counts.
  frame=$(settle "$2 did not come to rest" frame_origin "$1")
  read -r x y <<<"$frame"
  ((x >= 0 && y >= 0)) || fail "$2 is at $x,$y, off the top or left of the screen"
}
# The outer top-left corner: the client's less the frame the window manager put around it.
frame_origin() {
  local X Y WIDTH HEIGHT SCREEN WINDOW extents left top
  eval "$(xdotool getwindowgeometry --shell "$1")"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r left _ top _ <<<"${extents:-0,0,0,0}"
  echo "$((X - left)) $((Y - top))"
}

start_x11_program
pid=$PROGRAM_PID win=$PROGRAM_WINDOW
on_screen "$win" "the main window"
# The link "O smíchu" lies below the screen's edge: the window is moved up to reach it.
xdotool windowmove --sync "$win" 0 -80 || true
click_at "$win" 230 295
dlg=$(wait_named "S úsměvem jde")
on_screen "$dlg" "the jokes dialog"
wmctrl -i -c "$dlg"
wait_gone "S úsměvem jde"
xdotool windowactivate --sync "$win" key Return
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "small screen: the main window and the jokes dialog with their top-left corners on the screen"
