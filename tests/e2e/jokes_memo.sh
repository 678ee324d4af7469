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
dialog_open() { has_window_like "$title"; }
# The memo's part of the dialog's client area as it is on the screen now: "<hash> <number of colours>".
memo_sample() {
  import -window "$1" -crop 473x201+16+88 +repage ppm:- 2>/dev/null | /usr/bin/convert ppm:- -format "%# %k" info:-
}
# The memo has painted once it shows more than one colour.
memo_painted() {
  local colours
  read -r _ colours <<<"$(memo_sample "$1")"
  ((${colours:-0} > 1))
}
# The memo shows something other than the sample given, and the same in two samples in a row.
memo_changed_and_settled() {
  local current
  current=$(memo_sample "$1")
  [ "$current" != "$2" ] && [ "$(memo_sample "$1")" = "$current" ]
}
clipboard_holds_jokes() {
  xclip -o -selection clipboard >"$clip" 2>/dev/null || return 1
  # The clipboard holds the text without the file's final line break.
  diff -q <(cat "$clip"; echo) "$jokes_file" >/dev/null
}
clip="$shots/clipboard.txt"

start_x11_program
pid=$PROGRAM_PID win=$PROGRAM_WINDOW

# The link "O smíchu" (client 208,288, 45 x 14) opens the dialog; a click into the memo focuses it.
click_at "$win" 230 295
dlg=$(wait_named "$title")
wait_until "the jokes dialog did not paint its memo" 10 memo_painted "$dlg"
wait_active "$dlg" "the jokes dialog"
click_at "$dlg" 200 150
xdotool key ctrl+a ctrl+c
poll 10 clipboard_holds_jokes ||
  fail "the clipboard does not hold the jokes as stored (it holds $(wc -c <"$clip" 2>/dev/null || echo no) bytes)"
count=$(awk 'BEGIN { RS = "" } END { print NR }' "$clip")
[ "$count" = 146 ] || fail "the clipboard holds $count jokes, not 146"

# Enter belongs to the memo: the dialog stays open.
xdotool key Return
holds_for "Enter in the memo closed the dialog" 1 dialog_open

# Scroll down, select two lines, Tab to the button and close with Enter.
shown=$(memo_sample "$dlg")
xdotool key Page_Down Page_Down shift+Down shift+Down Tab
wait_until "the memo did not scroll at Page Down" 10 memo_changed_and_settled "$dlg" "$shown"
before=$(memo_sample "$dlg")
((${before#* } > 1)) || fail "the memo shows nothing"
xdotool key Return
wait_until "Enter on the button did not close the dialog" 10 has_no_window_like "$title"
kill -0 $pid || fail "the program ended with the jokes dialog"

# The next opening shows the memo as it was left: same scroll position, same selection.
click_at "$win" 230 295
dlg=$(wait_named "$title")
memo_as_left() { [ "$(memo_sample "$dlg")" = "$before" ]; }
wait_until "the memo lost its scroll position or selection between openings" 10 memo_as_left
wait_active "$dlg" "the reopened jokes dialog"
xdotool key Return
wait_until "the button lost the focus between openings" 10 has_no_window_like "$title"

xdotool windowactivate --sync "$win" key Return
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
rm -rf "$shots"
echo "jokes memo: copied all 146 jokes, Enter kept by the memo, Tab to the button, view kept between openings"
