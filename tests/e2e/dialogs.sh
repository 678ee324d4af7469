#!/usr/bin/env bash
# The two dialogs under a real window manager: opened by their links, the dog running, closed by the
# button, by Enter and by the window manager's close command, and what the dedication dialog draws.
source "$(dirname "$0")/lib.bash"
program=$1
start_display
command -v wmctrl >/dev/null || fail "wmctrl is missing (Debian package wmctrl)"
start_window_manager
shots=$(mktemp -d)

# Prints the id of the visible window whose name contains $1, waiting up to 30 s.
wait_named() {
  local id
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "no visible window named like $1"
}
wait_gone() {
  for _ in $(seq 1 600); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] && return 0
    sleep 0.05
  done
  fail "the window named like $1 stayed up"
}
# The colour "r,g,b" of pixel x y of a picture.
pixel() { /usr/bin/convert "$1" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$2+$3" info:-; }
# Clicks client point x y of window id, after the pointer has rested there a moment as a user's would.
click_at() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3))
  sleep 0.2
  xdotool click 1
}

QT_QPA_PLATFORM=xcb "$program" &
pid=$!
win=$(wait_window Smiralum)
jokes="S úsměvem jde"
dedication="O tomto programu"

# The jokes dialog by its link "O smíchu"; the dog runs across the band above the memo.
click_at "$win" 230 295
dlg=$(wait_named "$jokes")
sleep 0.5
import -window "$dlg" "$shots/dog1.png"
sleep 0.45
import -window "$dlg" "$shots/dog2.png"
band() { /usr/bin/convert "$1" -crop 502x57+0+24 +repage -format "%#" info:-; }
[ "$(band "$shots/dog1.png")" != "$(band "$shots/dog2.png")" ] || fail "the dog did not move"

# Closed by its button.
click_at "$dlg" 438 320
wait_gone "$jokes"
kill -0 $pid || fail "the program ended with the jokes dialog"

# Again, closed by the window manager's close command: the modal showing ends, the program goes on.
click_at "$win" 230 295
dlg=$(wait_named "$jokes")
wmctrl -i -c "$dlg"
wait_gone "$jokes"
kill -0 $pid || fail "the program ended with the jokes dialog's close command"

# The dedication dialog by its link "O programu": its two etched lines, then Enter on the focused button.
click_at "$win" 400 295
dlg=$(wait_named "$dedication")
sleep 0.3
import -window "$dlg" "$shots/dedication.png"
for y in 112 212; do
  [ "$(pixel "$shots/dedication.png" 200 $y)" = "128,128,128" ] || fail "no shadow row at y $y"
  [ "$(pixel "$shots/dedication.png" 200 $((y + 1)))" = "255,255,255" ] || fail "no highlight row at y $((y + 1))"
done
xdotool key Return
wait_gone "$dedication"

kill -0 $pid || fail "the program ended with the dedication dialog"
xdotool windowactivate --sync "$win" key Return
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
rm -rf "$shots"
echo "dialogs: opened by their links, the dog running, closed by button, Enter and the close command"
