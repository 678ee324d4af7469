#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests of the cross build: wine-run.sh --prefix DIR PROGRAM [ARGS...]
# The Wine prefix DIR is private to the build folder. `wine-run.sh --prefix DIR --boot` sets it up unless it
# is: CTest runs that as the fixture wine.prefix before any test that uses Wine; by hand, the first program
# run sets it up itself. The program's exit code is passed on.
set -euo pipefail

if [ "${1:-}" != --prefix ] || [ $# -lt 3 ]; then
  echo "usage: $0 --prefix WINEPREFIX {--boot | PROGRAM [ARGS...]}" >&2
  exit 2
fi
prefix=$2
shift 2

wine=""
for candidate in wine64 /usr/lib/wine/wine64 /usr/lib/wine/wine wine; do
  if command -v "$candidate" >/dev/null 2>&1; then
    wine=$(command -v "$candidate")
    break
  fi
done
if [ -z "$wine" ]; then
  echo "wine-run.sh: Wine is not installed, so the Windows build cannot run its tests here." >&2
  echo "Install it with scripts/packages.sh (Debian: apt-get install wine wine64)." >&2
  exit 1
fi
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=wineserver

export WINEPREFIX=$prefix
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask on a display.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The Debian launcher (wine) hints at installing the 32-bit part when WINELOADER is unset.
case "$wine" in */wine64) export WINELOADER=$wine ;; esac

# A new prefix, also in place of one half set up or belonging to another user (Wine refuses those).
boot() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  local log="$prefix.boot.log"
  if ! "$wine" wineboot --init </dev/null >"$log" 2>&1; then
    echo "wine-run.sh: could not set up the Wine prefix $prefix:" >&2
    cat "$log" >&2
    exit 1
  fi
  # wineboot returns before the prefix is written out; the server finishing means it is.
  "$wineserver" -w || true
  touch "$prefix/.booted"
}
set_up() { [ -f "$prefix/.booted" ] && [ "$(stat -c %u "$prefix")" = "$(id -u)" ]; }
if [ "$1" = --boot ]; then
  if set_up; then echo "Wine prefix $prefix: set up before"
  else boot; echo "Wine prefix $prefix: set up"; fi
  exit 0
fi
set_up || boot

# A Wine session keeps its desktop on the display it began with, and no window can be made on a desktop
# begun without one (or on another test's X server, gone by now). A program given a display therefore joins
# only a session begun on that very X server (its socket's inode tells a new server on a reused number
# apart); otherwise it waits for the running session to end and begins its own. Programs without a display
# join whatever session there is. The tests that share the prefix hold the CTest resource lock wine_prefix,
# so no other program begins a session meanwhile.
session_file="$prefix.session"
display_key=""
if [ -n "${DISPLAY:-}" ]; then
  number=${DISPLAY#*:}
  socket="/tmp/.X11-unix/X${number%%.*}"
  display_key="$DISPLAY $(stat -c %i "$socket" 2>/dev/null || true)"
  if [ "$(cat "$session_file" 2>/dev/null || true)" != "$display_key" ]; then
    "$wineserver" -w || true
  fi
fi
# The Wine server and the services Wine starts beside the first program outlive it, and would inherit
# its output: CTest waits for every holder of a test's output to let go, so each test would last as long
# as they do. Begun here by a small console program, with their output going nowhere, they are shared by
# the programs that follow and leave a few seconds after the last one. (Exit code 2: a server is running.)
if "$wineserver" -p5 </dev/null >/dev/null 2>&1; then
  printf '%s\n' "$display_key" >"$session_file"
  "$wine" hostname.exe </dev/null >/dev/null 2>&1 || true
fi

exec "$wine" "$@"
