#!/usr/bin/env bash
# A start-up error where a display works is shown in a message box too (the desktop menu has no
# terminal), and names the real file and cause. The fonts are spoilt in a private mount namespace, so
# nothing outside this test sees them.
source "$(dirname "$0")/lib.bash"
program=$1
system_fonts=/usr/share/fonts/truetype/liberation2
if ! unshare -m true 2>/dev/null; then
  echo "SKIP: spoiling the fonts for one process needs root and mount namespaces"
  exit 77
fi
start_display

fonts=$(mktemp -d)
errors=$(mktemp)
cp "$system_fonts"/LiberationSans-*.ttf "$fonts"
truncate -s "$(( $(stat -c %s "$fonts/LiberationSans-Regular.ttf") / 2 ))" "$fonts/LiberationSans-Regular.ttf"
QT_QPA_PLATFORM=xcb unshare -m bash -c 'mount --bind "$1" "$2" && exec "$3"' _ "$fonts" "$system_fonts" "$program" \
  2>"$errors" &
pid=$!
box=$(wait_window "Smiralum cannot start") || fail "no message box; the program said: $(cat "$errors")"
kill -0 $pid || fail "the program did not wait for the box to be closed"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
wait_exit $pid
rm -rf "$fonts"
[ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE, not 1"
said=$(cat "$errors")
rm -f "$errors"
[[ "$said" == *"$system_fonts/LiberationSans-Regular.ttf is damaged: it is cut off"* ]] ||
  fail "the message does not name the cut-off regular face: $said"
[[ "$said" != *"Bold"* ]] || fail "the message blames the bold face: $said"
echo "start-up error box: shown, named the damaged file, exit code 1"
