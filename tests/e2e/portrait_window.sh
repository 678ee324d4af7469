#!/usr/bin/env bash
# The real program under Xvfb with real input: place and size, dragging, the button ending it with 0.
source "$(dirname "$0")/lib.bash"
program=$1
start_display

# Arguments are ignored, also those Qt would otherwise read.
start_x11_program -- -platform offscreen -style windows --geometry 10x10 anything
pid=$PROGRAM_PID win=$PROGRAM_WINDOW
read -r x y w h <<<"$(geometry "$win")"
[ "$w $h" = "434 306" ] || fail "window is ${w}x${h}, not 434x306"
[ "$x $y" = "295 231" ] || fail "window is at $x,$y, not centred at 295,231"

# Dragging the background (right of the portrait, above the button) moves the window with the pointer.
xdotool mousemove $((x + 300)) $((y + 30)) mousedown 1 mousemove $((x + 320)) $((y + 40)) \
  mousemove $((x + 340)) $((y + 60)) mouseup 1
x2=$((x + 40)) y2=$((y + 30))
wait_at "$win" $x2 $y2 "after a background drag the window"

# Dragging the portrait does not move it.
xdotool mousemove $((x2 + 100)) $((y2 + 260)) mousedown 1 mousemove $((x2 + 150)) $((y2 + 280)) mouseup 1
holds_for "a drag on the portrait moved the window" 0.5 is_at "$win" $x2 $y2
is_running $pid || fail "the program ended early"

# The button closes the window and ends the program with exit code 0.
xdotool mousemove $((x2 + 228 + 88)) $((y2 + 212 + 20)) click 1
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "portrait window: placed, dragged and closed"
