#!/usr/bin/env bash
# Two copies run side by side; Escape does nothing, Enter on the focused button ends one copy with 0.
source "$(dirname "$0")/lib.bash"
program=$1
start_display

QT_QPA_PLATFORM=xcb "$program" &
first=$!
wait_window Smiralum >/dev/null
QT_QPA_PLATFORM=xcb "$program" &
second=$!
for _ in $(seq 1 100); do
  [ "$(xdotool search --onlyvisible --name '^Smiralum$' | wc -l)" -ge 2 ] && break
  sleep 0.05
done
[ "$(xdotool search --onlyvisible --name '^Smiralum$' | wc -l)" -eq 2 ] || fail "the second copy opened no window"

# The keys go to whichever copy holds the keyboard focus.
xdotool key Escape
sleep 0.3
kill -0 $first && kill -0 $second || fail "Escape ended a copy"
xdotool key Return
for _ in $(seq 1 100); do
  kill -0 $first 2>/dev/null && kill -0 $second 2>/dev/null || break
  sleep 0.05
done
if kill -0 $first 2>/dev/null; then ended=$second; left=$first; else ended=$first; left=$second; fi
kill -0 $ended 2>/dev/null && fail "Enter ended no copy"
wait_exit $ended
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after Enter"
kill -0 $left || fail "ending one copy ended the other"

# The other copy goes on until its own button is clicked.
win=$(wait_window Smiralum)
read -r x y _ _ <<<"$(geometry "$win")"
xdotool mousemove $((x + 228 + 88)) $((y + 212 + 20)) click 1
wait_exit $left
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the button"
echo "keyboard and copies: Escape ignored, Enter closes one copy, the other runs on"
