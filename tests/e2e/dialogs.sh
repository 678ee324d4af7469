#!/usr/bin/env bash
# The two dialogs under a real window manager: opened by their links, the dog running, closed by the
# button, by Enter and by the window manager's close command, and what the dedication dialog draws.
source "$(dirname "$0")/lib.bash"
program=$1
start_display
command -v wmctrl >/dev/null || fail "wmctrl is missing (Debian package wmctrl)"
start_window_manager
shots=$(mktemp -d)

# The colour "r,g,b" of pixel x y of a picture.
pixel() { /usr/bin/convert "$1" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$2+$3" info:-; }

start_x11_program
pid=$PROGRAM_PID win=$PROGRAM_WINDOW
jokes="S úsměvem jde"
dedication="O tomto programu"

# The jokes dialog by its link "O smíchu"; the dog runs across the band above the memo.
click_at "$win" 230 295
dlg=$(wait_named "$jokes")
# The band is sampled once the dialog has painted its memo (more than one colour there): a change seen
# after that is the dog's.
region() { import -window "$dlg" -crop "$1" +repage ppm:- 2>/dev/null | /usr/bin/convert ppm:- -format "$2" info:-; }
memo_painted() { (($(region 473x201+16+88 %k || echo 0) > 1)); }
band() { region 502x57+0+24 %#; }
wait_until "the jokes dialog did not paint its memo" 10 memo_painted
first=$(band)
band_changed() { [ "$(band)" != "$first" ]; }
wait_until "the dog did not move" 5 band_changed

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
# Both lines etched: a grey shadow row with a white highlight row under it.
etched() {
  import -window "$dlg" "$shots/dedication.png" 2>/dev/null || return 1
  local y
  for y in 112 212; do
    [ "$(pixel "$shots/dedication.png" 200 $y)" = "128,128,128" ] || return 1
    [ "$(pixel "$shots/dedication.png" 200 $((y + 1)))" = "255,255,255" ] || return 1
  done
}
poll 10 etched || fail "the dedication dialog shows no etched lines at y 112 and 212: at 200,112..113 it has" \
  "$(pixel "$shots/dedication.png" 200 112) and $(pixel "$shots/dedication.png" 200 113)," \
  "at 200,212..213 $(pixel "$shots/dedication.png" 200 212) and $(pixel "$shots/dedication.png" 200 213)"
wait_active "$dlg" "the dedication dialog"
xdotool key Return
wait_gone "$dedication"

kill -0 $pid || fail "the program ended with the dedication dialog"
xdotool windowactivate --sync "$win" key Return
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
rm -rf "$shots"
echo "dialogs: opened by their links, the dog running, closed by button, Enter and the close command"
