#!/usr/bin/env bash
# The real program on Wayland (a headless sway) with a virtual mouse: the window's size, a click on the
# portrait turning the face and bringing the next aphorism, which grows and comes to rest, a drag of the
# silver background handed to the compositor's move while the button is held and only then, a drag of the
# portrait moving nothing, keys going to the one of two copies that has the focus, and the button ending
# the program with 0.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/wayland_sway.bash"
program=$1
need_wayland_tools
start_sway
start_devices
start_program "$program"

read -r x y w h <<<"$(wait_window Smiralum)"
[ "$w $h" = "434 306" ] || fail "the window is ${w}x${h}, not 434x306"

# Prints "<face hash> <panel hash>" of the window's picture once two pictures 0.3 s apart agree.
face="100x191+38+24" panel="215x131+207+47"
picture_now() {
  alive
  shot "$WORK/shots/settled.png" "$x" "$y" 434 306
  echo "$(part_hash "$WORK/shots/settled.png" $face) $(part_hash "$WORK/shots/settled.png" $panel)"
}
settled() { settle "the window's picture never came to rest" picture_now; }

# Each click on the portrait (below the face) is a trigger: the face runs to its other end, laughing or
# calm, and the panel shows the next aphorism. A click also starts the 16 s count afresh, so after the
# first no timer's trigger comes between the pictures compared here.
#   The new aphorism grows over the ticks after the click before it comes to rest: the first picture of it
# has less ink (pixels off the panel's silver) than the last, unless the machine was too slow to see it.
# Prints "<hash> <ink>" of the panel as it is on screen.
panel_now() {
  shot "$WORK/shots/panel.png" $((x + 207)) $((y + 47)) 215 131
  /usr/bin/convert "$WORK/shots/panel.png" \( +clone -fill 'rgb(192,192,192)' -colorize 100 \) -compose difference \
    -composite -colorspace gray -threshold 0 -format '%# %[fx:round(mean*w*h)]' info:
}
grew=""
# click_portrait: a click on the portrait; leaves the pictures at rest after it in FACE and PANEL.
click_portrait() {
  local before first last
  read -r before _ <<<"$(panel_now)"
  click_at Smiralum 100 250
  new_aphorism() { read -r hash first <<<"$(panel_now)"; [ "$hash" != "$before" ]; }
  poll 5 new_aphorism || fail "the panel did not change at a click on the portrait"
  read -r FACE PANEL <<<"$(settled)"
  read -r _ last <<<"$(panel_now)"
  echo "a click: $first pixels of ink in the new aphorism's first picture, $last at rest"
  if [ "$first" -lt "$last" ]; then grew=yes; fi
}
click_portrait
face0=$FACE panel0=$PANEL
click_portrait
[ "$FACE" != "$face0" ] || fail "a click on the portrait left the face as it was"
[ "$PANEL" != "$panel0" ] || fail "a click on the portrait left the aphorism as it was"
panel1=$PANEL
click_portrait
[ "$FACE" = "$face0" ] || fail "a second click did not bring the face back to where it was before the first"
[ "$PANEL" != "$panel1" ] || fail "a second click left the aphorism as it was"
[ -n "$grew" ] || fail "no click showed the aphorism growing"

# A drag of the background (right of the portrait, above the panel). Wayland lets no window place itself:
# at the first move with the button down the program asks the compositor to move it, and from then on the
# window follows the pointer. The pointer goes on a pixel at a time until the window follows, then further.
moves='xdg_toplevel@[0-9]+\.move\('
[ "$(requests "$moves")" = 0 ] || fail "the program asked the compositor to move its window before any drag"
is_at() { [ "$(window_rect Smiralum | cut -d' ' -f1,2)" = "$1 $2" ]; }
pointer move $((x + 300)) $((y + 30))
pointer down
pointer by 5 3
asked() { [ "$(requests "$moves")" -gt 0 ]; }
wait_until "a drag of the background did not ask the compositor to move the window" 10 asked
for _ in $(seq 1 100); do
  is_at "$x" "$y" || break
  pointer by 1 0
  sleep 0.05
done
read -r fx fy _ _ <<<"$(window_rect Smiralum)"
[ "$fx $fy" != "$x $y" ] || fail "the window did not follow the drag"
pointer by 40 30
pointer up
is_at $((fx + 40)) $((fy + 30)) || fail "after the drag the window is at $(window_rect Smiralum | cut -d' ' -f1,2), not $((fx + 40)) $((fy + 30))"
read -r x y _ _ <<<"$(window_rect Smiralum)"
[ "$(requests "$moves")" = 1 ] || fail "one drag asked the compositor $(requests "$moves") times to move the window"

# Once the button is up the window stays where it is while the pointer moves on, and the program asks for
# no other move: one asked for with no button held would move the window, or be refused.
stays() { is_at "$x" "$y" && [ "$(requests "$moves")" = 1 ]; }
pointer by 30 20
pointer by 20 10
holds_for "the window moved, or a move was asked for, after the drag had ended" 0.5 stays
alive

# A drag of the portrait moves nothing.
pointer move $((x + 100)) $((y + 260))
sleep 0.5
pointer down
pointer by 30 20
pointer by 20 10
pointer up
holds_for "a drag on the portrait moved the window, or asked for a move" 0.5 stays

# A second copy runs beside the first, and the keys go to the copy whose window has the focus, the new one:
# Escape does nothing, Enter ends that copy with 0, and the first runs on.
start_program "$program" second
second=$STARTED_PID
second_focused() { kill -0 "$second" 2>/dev/null && [ "$(focused_pid)" = "$second" ]; }
wait_until "the second copy's window did not get the focus" 20 second_focused
key -k Escape
both_run() { alive && kill -0 "$second" 2>/dev/null; }
holds_for "Escape ended a copy" 0.5 both_run
key -k Return
wait_exit "$second"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE of the second copy after Enter"
alive

# The first copy's button ends it with 0, and it said nothing on its error output meanwhile.
click_at Smiralum $((228 + 88)) $((212 + 20))
wait_exit "$PROGRAM_PID"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the button; the program said: $(program_lines)"
[ -z "$(program_lines)" ] || fail "the program wrote on its error output: $(program_lines)"
echo "wayland input: 434x306, the portrait's clicks, the compositor's move during a drag only, two copies, the button"
