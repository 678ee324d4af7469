#!/usr/bin/env bash
# On a screen of 256 colours, where the program's pictures would be black, it does not start; why is
# said on standard error and, for whoever started it from a desktop menu, in a box they can close.
source "$(dirname "$0")/lib.bash"
program=$1
start_display 8
errors=$(mktemp)
launch_x11_program 2>"$errors"
pid=$PROGRAM_PID
box=$(wait_window "Smiralum cannot start") || fail "no message box; the program said: $(cat "$errors")"
is_running $pid || fail "the program did not wait for the box to be closed"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_exit $pid
said=$(cat "$errors")
rm -f "$errors"
[ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE, not 1; said: $said"
[[ "$said" == *"The screen has 8 bits per pixel; the program needs at least 15"* ]] ||
  fail "standard error does not say why: $said"
echo "palette screen: the reason shown in a box and on standard error, exit code 1"
