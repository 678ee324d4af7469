#!/usr/bin/env bash
# Without a usable screen the program says plainly what is wrong and how to run it, and ends with 1
# (never an abort with a core file).
source "$(dirname "$0")/lib.bash"
program=$1

# A display number nothing listens on.
for n in $(seq 90 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { free=$n; break; }
done
runtime=$(mktemp -d)

# expect_failure WHAT EXPECTED-TEXT ENV...: runs the program with exactly that display environment.
expect_failure() {
  local what=$1 expected=$2 out code=0
  shift 2
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" "$@" \
        timeout 20 "$program" 2>&1) || code=$?
  [ "$code" = 1 ] || fail "$what: exit code $code, not 1; said: $out"
  [[ "$out" == *"$expected"* ]] || fail "$what: the message does not say $expected; said: $out"
  [[ "$out" != *"einstall"* ]] || fail "$what: advises reinstalling; said: $out"
}

hint="To run it on a virtual display: xvfb-run -a $program"
expect_failure "no display set" "DISPLAY and WAYLAND_DISPLAY are not set"
expect_failure "no X server" "the X display \":$free\" (DISPLAY) does not answer.
$hint" DISPLAY=":$free"
expect_failure "unknown platform" "the window system \"bogus\" named by QT_QPA_PLATFORM cannot be started.
$hint" QT_QPA_PLATFORM=bogus DISPLAY=":$free"
expect_failure "no compositor" "the Wayland display \"smiralum-nowhere-0\" (WAYLAND_DISPLAY) does not answer" \
  WAYLAND_DISPLAY=smiralum-nowhere-0
# A platform that cannot load font files still runs the program: its own text needs no fonts from Qt
# (only the jokes' text view does, and says so when it opens).
code=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=minimal timeout 3 "$program" 2>&1) || code=$?
[ "$code" = 124 ] || fail "platform without fonts: ended with $code before it was stopped; said: $out"
[[ "$out" != *"font"* ]] || fail "platform without fonts: speaks of fonts; said: $out"

# A server that wants a cookie, asked without one (as after sudo, or as another user): it refused us,
# which xvfb-run would not mend.
cookies=$(mktemp)
xauth -f "$cookies" add ":$free" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
Xvfb ":$free" -auth "$cookies" -nolisten tcp -noreset >/dev/null 2>&1 &
locked=$!
trap 'kill $locked 2>/dev/null; rm -f "$cookies"' EXIT
cookie_display_answers() { XAUTHORITY="$cookies" DISPLAY=":$free" xdotool getmouselocation >/dev/null 2>&1; }
wait_until "Xvfb with a cookie did not start" 10 cookie_display_answers
expect_failure "refused" "the X display \":$free\" (DISPLAY) refused the connection: this user has no access to it.
To be let in: set XAUTHORITY" DISPLAY=":$free" XAUTHORITY=/nonexistent
rm -rf "$runtime"
echo "display errors: plain messages and exit code 1"
