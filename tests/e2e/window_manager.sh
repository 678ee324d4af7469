#!/usr/bin/env bash
# Under a real window manager: moves made outside the program, modal dialogs, and windows that
# another program destroys.
source "$(dirname "$0")/lib.bash"
program=$1
start_display
start_window_manager

dialog_name="O tomto programu"

start_x11_program
pid=$PROGRAM_PID win=$PROGRAM_WINDOW

# Moved from outside, then dragged by its background with the middle button (which takes no capture):
# the drag starts from where the window is now.
xdotool windowmove "$win" 100 90
wait_at "$win" 100 90 "the portrait window after windowmove"
xdotool mousemove 400 120 mousedown 2 mousemove 410 125 mousemove 420 130 mouseup 2
wait_at "$win" 120 100 "the portrait window after a drag"

# A click on the link "O programu" (client 372,288), then the dialog's id in dlg.
open_dialog() {
  click_at "$win" 392 295
  dlg=$(wait_named "$dialog_name")
}

# While the dialog is up, the portrait window cannot take the focus: activating it brings the dialog back.
open_dialog
xdotool windowactivate "$win" 2>/dev/null || true
wait_active "$dlg" "the modal dialog, after the portrait window was activated,"

# Moved by hand and closed with Enter, the dialog comes back where it was left.
read -r cx cy _ _ <<<"$(geometry "$dlg")"
xdotool windowmove "$dlg" 60 50
moved() { ! is_at "$dlg" "$cx" "$cy"; }
wait_until "the dialog could not be moved" 10 moved
read -r dx dy _ _ <<<"$(geometry "$dlg")"
xdotool key Return
wait_gone "$dialog_name"
open_dialog
wait_at "$dlg" "$dx" "$dy" "the reopened dialog"

# Destroyed by another program: the modal showing ends, and the portrait window takes input again.
xdotool windowclose "$dlg"
wait_gone "$dialog_name"
kill -0 $pid || fail "the program ended with the dialog"
open_dialog
wait_active "$dlg" "the dialog opened after one was destroyed"
xdotool key Return
wait_gone "$dialog_name"

# The main window destroyed by another program ends the program with 0.
xdotool windowclose "$win"
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the main window was destroyed"
echo "window manager: outside moves, modality, reopening in place and destroyed windows"
