#!/usr/bin/env bash
# The real program on a Wayland output at scale 2 (a headless sway): the window keeps its size in logical
# pixels, draws in buffers of scale 2, shows the scale-1 picture's content drawn finer (the output switched
# to scale 1 and back: reduced, the scale-2 picture is close to the scale-1 one, and it is not that one
# enlarged), a click on the portrait still lands where it is aimed, and the compositor's close command ends
# the program with 0.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/wayland_sway.bash"
program=$1
need_wayland_tools
start_sway 2
start_devices
start_program "$program"

read -r x y w h <<<"$(wait_window Smiralum)"
[ "$w $h" = "434 306" ] || fail "at scale 2 the window is ${w}x${h} logical pixels, not 434x306"
# Outside any window the compositor's cursor, drawn at the output's scale, is in no picture of the window.
if [ "$x" -le 1 ] || [ "$y" -le 1 ]; then fail "the window is at $x,$y, over the mouse's resting place"; fi

# window_picture FILE: takes a picture of the window into FILE and prints its pixel hash.
window_picture() {
  alive
  shot "$1" "$x" "$y" 434 306
  /usr/bin/convert "$1" -format '%#' info:
}
# settled_picture FILE: waits until two pictures of the window 0.3 s apart agree, and leaves the last in FILE.
settled_picture() { settle "the window's picture never came to rest" window_picture "$1" >/dev/null; }
# The number of pixels in which two pictures of the same size differ.
differing() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true; }
# The mean difference of two pictures of the same size, 0 to 1.
mean_difference() { /usr/bin/compare -metric MAE "$1" "$2" null: 2>&1 | sed -E 's/.*\((.*)\)/\1/' || true; }
size_of() { /usr/bin/identify -format '%wx%h' "$1"; }
# A click on the portrait, the mouse then back at rest outside the window.
click_portrait() {
  click_at Smiralum 100 250
  pointer move 1 1
}

# The window's surface, the first that took the toplevel's role.
surface=$(grep -m 1 -oE -- '-> xdg_wm_base@[0-9]+\.get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+' \
  "$WORK/program.err" | grep -oE 'wl_surface@[0-9]+$')
[ "$(requests "$surface\\.set_buffer_scale\\(2\\)")" -gt 0 ] || fail "the window's buffers are not of scale 2"

# At scale 1 the same window shows the same content: the scale-2 picture reduced by averaging each 2x2
# block is close to it (the letters' edges differ a little), while the scale-1 picture enlarged is not the
# scale-2 picture (that one is drawn at the output's own pixels); back at scale 2 the window is drawn anew
# as it was. A click starts the 16 s count afresh, so normally no timer's trigger changes the picture
# meanwhile; on a slow machine one may, and the whole is tried again.
big=$WORK/shots/scale2.png small=$WORK/shots/scale1.png enlarged=$WORK/shots/enlarged.png back=$WORK/shots/back.png
reduced=$WORK/shots/reduced.png
scaled_alike() {
  shot "$small" "$x" "$y" 434 306
  [ "$(size_of "$small")" = 434x306 ] || return 1
  /usr/bin/convert "$big" -filter box -resize 434x306! "$reduced"
  /usr/bin/convert "$small" -scale 200% "$enlarged"
  python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < 0.02 else 1)" "$(mean_difference "$reduced" "$small")" &&
    [ "$(differing "$big" "$enlarged")" -gt 20000 ]
}
redrawn() { shot "$back" "$x" "$y" 434 306 && [ "$(differing "$big" "$back")" = 0 ]; }
alike=""
for attempt in 1 2 3; do
  click_portrait
  settled_picture "$big"
  [ "$(size_of "$big")" = 868x612 ] || fail "at scale 2 the window's picture is $(size_of "$big"), not 868x612"
  swaymsg output HEADLESS-1 scale 1 >/dev/null
  poll 5 scaled_alike || { echo "attempt $attempt: at scale 1, reduced differs by $(mean_difference "$reduced" "$small"), enlarged in $(differing "$big" "$enlarged") pixels"; swaymsg output HEADLESS-1 scale 2 >/dev/null; continue; }
  swaymsg output HEADLESS-1 scale 2 >/dev/null
  poll 5 redrawn || { echo "attempt $attempt: back at scale 2, $(differing "$big" "$back") pixels differ"; continue; }
  alike=yes
  break
done
[ -n "$alike" ] || fail "at scale 2 the picture is not the scale-1 picture's content drawn finer (the pictures are in $WORK/shots)"

# A click at scale 2 lands on the portrait: the face turns and the aphorism changes.
face="200x382+76+48" panel="430x262+414+94"
after=$WORK/shots/after.png
click_portrait
settled_picture "$after"
[ "$(part_hash "$after" $face)" != "$(part_hash "$big" $face)" ] || fail "a click at scale 2 left the face as it was"
[ "$(part_hash "$after" $panel)" != "$(part_hash "$big" $panel)" ] || fail "a click at scale 2 left the aphorism as it was"

# The compositor's close command (a user's keyboard shortcut, the window's entry in a task bar) ends the
# program with 0.
swaymsg '[title="^Smiralum$"] kill' >/dev/null
wait_exit "$PROGRAM_PID"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the compositor's close command; the program said: $(program_lines)"
[ -z "$(program_lines)" ] || fail "the program wrote on its error output: $(program_lines)"
echo "wayland scale 2: 434x306 logical, buffers of scale 2, the scale-1 content drawn finer, clicks on target, closed with 0"
