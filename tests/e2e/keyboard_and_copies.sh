#!/usr/bin/env bash
# Two copies run side by side; Escape does nothing, Enter on the focused button ends one copy with 0.
source "$(dirname "$0")/lib.bash"
program=$1
start_display

start_x11_program
first=$PROGRAM_PID
launch_x11_program
second=$PROGRAM_PID
two_windows() { [ "$(count_windows Smiralum)" -ge 2 ]; }
wait_until "the second copy opened no window" 10 two_windows
[ "$(count_windows Smiralum)" -eq 2 ] || fail "$(count_windows Smiralum) windows for two copies"

# The keys go to whichever copy holds the keyboard focus.
both_running() { is_running $first && is_running $second; }
xdotool key Escape
holds_for "Escape ended a copy" 0.3 both_running
xdotool key Return
one_ended() { has_ended $first || has_ended $second; }
wait_until "Enter ended no copy" 10 one_ended
if is_running $first; then ended=$second; left=$first; else ended=$first; left=$second; fi
wait_exit $ended
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after Enter"
is_running $left || fail "ending one copy ended the other"

# The other copy goes on until its own button is clicked.
win=$(wait_window Smiralum)
read -r x y _ _ <<<"$(geometry "$win")"
xdotool mousemove $((x + 228 + 88)) $((y + 212 + 20)) click 1
wait_exit $left
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the button"
echo "keyboard and copies: Escape ignored, Enter closes one copy, the other runs on"
