#!/usr/bin/env bash
# Under a real window manager: moves made outside the program, modal dialogs, and windows that
# another program destroys.
source "$(dirname "$0")/lib.bash"
program=$1
start_display
start_window_manager

dialog_name="O tomto programu"
# Prints the id of the visible dedication dialog, waiting up to 30 s; or fails.
wait_dialog() {
  local id
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible --name "$dialog_name" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  import -window root /tmp/windows_shots/fail.png 2>/dev/null; fail "the dedication dialog did not come up"
}
wait_no_dialog() {
  for _ in $(seq 1 600); do
    [ -z "$(xdotool search --onlyvisible --name "$dialog_name" 2>/dev/null || true)" ] && return 0
    sleep 0.05
  done
  fail "the dedication dialog stayed up"
}
# Waits up to 10 s for a window to be at x y.
wait_place() {
  for _ in $(seq 1 600); do
    read -r px py _ _ <<<"$(geometry "$1")"
    [ "$px $py" = "$2 $3" ] && return 0
    sleep 0.05
  done
  fail "${4:-window} is at $px,$py, not $2,$3"
}

QT_QPA_PLATFORM=xcb "$program" &
pid=$!
win=$(wait_window Smiralum)

# Moved from outside, then dragged by its background with the middle button (which takes no capture):
# the drag starts from where the window is now.
xdotool windowmove "$win" 100 90
wait_place "$win" 100 90 "the portrait window after windowmove"
xdotool mousemove 400 120 mousedown 2 mousemove 410 125 mousemove 420 130 mouseup 2
wait_place "$win" 120 100 "the portrait window after a drag"

# A click on the link "O programu", after the pointer has rested there a moment as a user's would: longer
# than the double-click time, or a click soon after the last one on the link would be the second press of
# a double click, which is no click.
open_dialog() {
  xdotool mousemove $((120 + 372 + 20)) $((100 + 288 + 7))
  sleep 0.7
  xdotool click 1
  wait_dialog
}

# While the dialog is up, the portrait window cannot take the focus: activating it brings the dialog back.
dlg=$(open_dialog)
xdotool windowactivate "$win" 2>/dev/null || true
for _ in $(seq 1 100); do
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$dlg" ] && break
  sleep 0.05
done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$dlg" ] || fail "the portrait window took the focus from the modal dialog"

# Moved by hand and closed with Enter, the dialog comes back where it was left.
read -r cx cy _ _ <<<"$(geometry "$dlg")"
xdotool windowmove "$dlg" 60 50
for _ in $(seq 1 600); do
  read -r dx dy _ _ <<<"$(geometry "$dlg")"
  [ "$dx $dy" != "$cx $cy" ] && break
  sleep 0.05
done
[ "$dx $dy" != "$cx $cy" ] || fail "the dialog could not be moved"
xdotool key Return
wait_no_dialog
dlg=$(open_dialog)
wait_place "$dlg" "$dx" "$dy" "the reopened dialog"

# Destroyed by another program: the modal showing ends, and the portrait window takes input again.
xdotool windowclose "$dlg"
wait_no_dialog
kill -0 $pid || fail "the program ended with the dialog"
dlg=$(open_dialog)
xdotool key Return
wait_no_dialog

# The main window destroyed by another program ends the program with 0.
xdotool windowclose "$win"
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the main window was destroyed"
echo "window manager: outside moves, modality, reopening in place and destroyed windows"
