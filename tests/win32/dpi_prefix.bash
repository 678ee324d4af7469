# A Wine prefix whose screen has another DPI than the build's shared one, for scripts that source this file.
# Wine reads the DPI from LogPixels in its registry when a session of the prefix begins, so the value is set
# with no display, and that session has ended, before the program's own session begins on the display.

# dpi_prefix LAUNCHER PREFIX DPI: sets PREFIX up through the build's Wine launcher (cmake/wine-run.sh) unless
# it is, and gives its screen DPI dots per inch.
dpi_prefix() {
  local launcher=$1 prefix=$2 dpi=$3
  "$launcher" --prefix "$prefix" --boot >/dev/null || { echo "the Wine prefix $prefix could not be set up" >&2; return 1; }
  env -u DISPLAY "$launcher" --prefix "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$dpi" /f >/dev/null 2>&1 || { echo "LogPixels could not be set in $prefix" >&2; return 1; }
  dpi_prefix_server "$prefix" -w 2>/dev/null || true
}

# dpi_prefix_server PREFIX ARGS...: the prefix's Wine server with ARGS (-w waits for it to end, -k ends it).
dpi_prefix_server() {
  local prefix=$1 server
  shift
  server=$(dirname "$(command -v wine64 || echo /usr/lib/wine/wine64)")/wineserver
  [ -x "$server" ] || server=wineserver
  WINEPREFIX=$prefix "$server" "$@"
}
