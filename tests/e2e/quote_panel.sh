#!/usr/bin/env bash
# The real program under Xvfb: at a trigger the quote panel shows the next aphorism, which grows over
# the ticks after it and then stays.
source "$(dirname "$0")/lib.bash"
program=$1
start_display

start_x11_program
pid=$PROGRAM_PID win=$PROGRAM_WINDOW
read -r x y _ _ <<<"$(geometry "$win")"
panel="215x131+$((x + 207))+$((y + 47))"

# Prints the panel's picture as "<hash> <pixels off the silver ground>".
sample() {
  import -window root -crop "$panel" +repage ppm:- 2>/dev/null |
    /usr/bin/convert ppm:- \( +clone -fill 'rgb(192,192,192)' -colorize 100 \) -compose difference -composite \
      -colorspace gray -threshold 0 -format '%# %[fx:round(mean*w*h)]\n' info:
}

settled() { settle "the quote panel never came to rest" sample; }

# Takes a sample into firstHash and firstInk; succeeds when it differs from the hash given.
first_change_from() {
  read -r firstHash firstInk <<<"$(sample)"
  [ "$firstHash" != "$1" ]
}

read -r hash ink <<<"$(settled)"
[ "$ink" -gt 500 ] || fail "the first aphorism covers only $ink pixels of the panel"

# A click on the portrait is a trigger. The first samples after it must show a new picture; the
# aphorism must then grow (more ink than at the first sample) and settle. On a busy machine the first
# sample can come too late to see the growth, so up to three triggers are tried.
grew=""
for attempt in 1 2 3; do
  xdotool mousemove $((x + 100)) $((y + 250)) click 1
  # The first sample comes straight after the click, before anything else takes time.
  first_change_from "$hash" || poll 2 first_change_from "$hash" ||
    fail "the panel did not change at the trigger (attempt $attempt)"
  read -r hash ink <<<"$(settled)"
  echo "attempt $attempt: $firstInk pixels of ink at the first sample, $ink once settled"
  if [ "$firstInk" -lt "$ink" ]; then grew=yes; break; fi
done
[ -n "$grew" ] || fail "no trigger showed the aphorism growing"
kill -0 $pid || fail "the program ended early"
kill $pid
echo "quote panel: changed at the trigger, grew and settled"
