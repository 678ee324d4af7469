#!/usr/bin/env bash
# Corners a user runs into under a real window manager: dialogs centred by their outer frame, a modal
# dialog minimised with its owner and brought back, Enter held down, and a start with closed standard
# descriptors and no session bus, after which nothing the program started is left running.
source "$(dirname "$0")/lib.bash"
program=$1
start_display
start_window_manager

jokes="S úsměvem jde skutečně všechno mnohem líp"
dedication="O tomto programu"
# The program carries this mark in its environment, and so does whatever it starts in turn.
mark=SMIRALUM_CORNERS_MARK=$$-$RANDOM

# Prints the id of the visible window whose name contains $1.
visible_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }
has_visible() { [ -n "$(visible_named "$1")" ]; }
has_no_visible() { [ -z "$(visible_named "$1")" ]; }
wait_visible() {
  wait_until "no visible window named like $1" 30 has_visible "$1"
  visible_named "$1"
}
# The client area's top left corner on the screen ("X Y"), as the X server has it.
client_origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'; }
# Presses the left button at client point x y of window id, the pointer first resting there as a user's would.
press_at() {
  local x y
  read -r x y <<<"$(client_origin "$1")"
  xdotool mousemove $((x + $2)) $((y + $3))
  sleep 0.7  # longer than the double-click time: no click here may be the second half of a double click
  xdotool click 1
}
is_iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q "window state: Iconic"; }
is_normal() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q "window state: Normal"; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# A dialog's outer frame (client area and the frame the window manager drew, _NET_FRAME_EXTENTS) is
# centred on the screen, to the pixel its odd sizes allow.
check_centred() {
  local id=$1 what=$2 x y w h left right top bottom fx fy fw fh sw sh
  read -r x y <<<"$(client_origin "$id")"
  w=$(xwininfo -id "$id" | awk '/^ *Width:/ { print $2 }')
  h=$(xwininfo -id "$id" | awk '/^ *Height:/ { print $2 }')
  IFS=', ' read -r left right top bottom <<<"$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //')"
  fx=$((x - left)) fy=$((y - top)) fw=$((w + left + right)) fh=$((h + top + bottom))
  read -r sw sh <<<"$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')"
  local cx=$(((sw - fw) / 2)) cy=$(((sh - fh) / 2))
  ((fx - cx <= 1 && cx - fx <= 1 && fy - cy <= 1 && cy - fy <= 1)) ||
    fail "$what: frame ${fw}x$fh at $fx,$fy, centred it would be at $cx,$cy"
}

# ---- Started with standard error closed, without a runtime directory or a session bus ---------------------
# Descriptor 2 must not be taken by the X connection: the warning about the runtime directory would go into
# the protocol, and the program would wait for ever for an answer.
launch_x11_program -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS "$mark" 2>&-
pid=$PROGRAM_PID
win=$(wait_window Smiralum)

# ---- Dialogs are centred by their outer frame ------------------------------------------------------------
press_at "$win" 230 295
dlg=$(wait_visible "$jokes")
has_frame() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; }
wait_until "the jokes dialog was not framed" 10 has_frame "$dlg"
check_centred "$dlg" "the jokes dialog"

# ---- Enter held down closes the dialog once and does not end the program ----------------------------------
# The dialog's button has the focus; the X server repeats the held key.
xdotool keydown Return
wait_until "Enter did not close the jokes dialog" 10 has_no_visible "$jokes"
holds_for "the held Enter ended the program" 1.5 is_running $pid
xdotool keyup Return
is_running $pid || fail "the program ended on releasing Enter"

# ---- A minimised modal dialog comes back -----------------------------------------------------------------
press_at "$win" 400 295
dlg=$(wait_visible "$dedication")
check_centred "$dlg" "the dedication dialog"
xdotool windowminimize "$dlg"
wait_until "the dedication dialog was not minimised" 10 is_iconic "$dlg"
# The portrait window may go with it (it owns the dialog); activating it, as a taskbar does, brings the
# dialog back in front, with the focus.
xdotool windowactivate "$win" 2>/dev/null || true
wait_until "the dedication dialog stayed minimised" 10 is_normal "$dlg"
wait_until "the dedication dialog did not get the focus back" 10 is_active "$dlg"
xdotool key Return
wait_until "Enter did not close the dedication dialog" 10 has_no_visible "$dedication"

# ---- Ended by its button: exit code 0, and nothing it started is left ------------------------------------
press_at "$win" 313 228
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE from the button"
left_behind() {
  local env pid_of
  for env in /proc/[0-9]*/environ; do
    pid_of=${env#/proc/}
    pid_of=${pid_of%%/*}
    grep -qzx "$mark" "$env" 2>/dev/null && echo "$pid_of $(tr '\0' ' ' <"/proc/$pid_of/cmdline" 2>/dev/null)"
  done
  return 0
}
is_clean() { [ -z "$(left_behind)" ]; }
if ! poll 5 is_clean; then
  leftovers=$(left_behind)
  kill $(cut -d' ' -f1 <<<"$leftovers") 2>/dev/null || true
  fail "processes outlived the program: $leftovers"
fi

# ---- Enter held before the window shows does not end the program (standard output closed this time) -------
xdotool keydown Return
launch_x11_program -u XDG_RUNTIME_DIR >&- 2>/dev/null
pid=$PROGRAM_PID
win=$(wait_window Smiralum)
holds_for "Enter held from before the start ended the program" 1.5 is_running $pid
xdotool keyup Return
holds_for "releasing Enter held from before the start ended the program" 0.5 is_running $pid
press_at "$win" 313 228
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE from the button"
echo "window manager corners: centred frames, held Enter, minimised modal dialog, closed descriptors, nothing left"
