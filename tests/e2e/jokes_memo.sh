#!/usr/bin/env bash
# The jokes dialog's memo under a real window manager: a click into it, select all and copy to the
# clipboard (all 146 jokes), Enter kept by the memo, Tab to the button, and the scroll position and
# selection found again at the next opening.
source "$(dirname "$0")/lib.bash"
program=$1
jokes_file="$(dirname "$0")/../../assets/jokes.txt"
start_display
command -v xclip >/dev/null || fail "xclip is missing (Debian package xclip)"
shots=$(mktemp -d)
start_window_manager

title="S úsměvem jde"
wait_dialog() {
  local id
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "the jokes dialog did not open"
}
dialog_open() { [ -n "$(xdotool search --onlyvisible --name "$title" 2>/dev/null || true)" ]; }
click_at() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3))
  sleep 0.2
  xdotool click 1
}
# The memo's part of a picture of the dialog's client area, as a pixel hash.
memo_hash() { /usr/bin/convert "$1" -crop 473x201+16+88 +repage -format "%#" info:-; }

QT_QPA_PLATFORM=xcb "$program" &
pid=$!
win=$(wait_window Smiralum)

# The link "O smíchu" (client 208,288, 45 x 14) opens the dialog; a click into the memo focuses it.
click_at "$win" 230 295
dlg=$(wait_dialog)
sleep 0.5
click_at "$dlg" 200 150
sleep 0.3
xdotool key ctrl+a
sleep 0.2
xdotool key ctrl+c
sleep 0.5
clip="$shots/clipboard.txt"
xclip -o -selection clipboard >"$clip" || fail "nothing on the clipboard"
# The clipboard holds the text without the file's final line break.
diff -q <(cat "$clip"; echo) "$jokes_file" >/dev/null || fail "the clipboard does not hold the jokes as stored"
count=$(awk 'BEGIN { RS = "" } END { print NR }' "$clip")
[ "$count" = 146 ] || fail "the clipboard holds $count jokes, not 146"

# Enter belongs to the memo: the dialog stays open.
xdotool key Return
sleep 0.5
dialog_open || fail "Enter in the memo closed the dialog"

# Scroll down, select two lines, Tab to the button and close with Enter.
xdotool key Page_Down Page_Down
xdotool key shift+Down shift+Down
xdotool key Tab
sleep 0.5
import -window "$dlg" "$shots/before.png"
xdotool key Return
for _ in $(seq 1 600); do dialog_open || break; sleep 0.05; done
dialog_open && fail "Enter on the button did not close the dialog"
kill -0 $pid || fail "the program ended with the jokes dialog"

# The next opening shows the memo as it was left: same scroll position, same selection.
click_at "$win" 230 295
dlg=$(wait_dialog)
sleep 0.8
import -window "$dlg" "$shots/after.png"
[ "$(memo_hash "$shots/before.png")" = "$(memo_hash "$shots/after.png")" ] ||
  fail "the memo lost its scroll position or selection between openings"
[ "$(memo_hash "$shots/before.png")" != "$(/usr/bin/convert "$shots/before.png" -crop 473x201+16+88 +repage -fill white -colorize 100 -format "%#" info:-)" ] ||
  fail "the memo shows nothing"
xdotool key Return
for _ in $(seq 1 600); do dialog_open || break; sleep 0.05; done
dialog_open && fail "the button lost the focus between openings"

xdotool windowactivate --sync "$win" key Return
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
rm -rf "$shots"
echo "jokes memo: copied all 146 jokes, Enter kept by the memo, Tab to the button, view kept between openings"
