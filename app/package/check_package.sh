#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch root and checks what it
# installs, its declared dependencies, and what desktop-file-validate, appstreamcli and lintian say.
# Usage: check_package.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
deb=$(ls "$work"/out/*.deb)
root="$work/root"
dpkg-deb -x "$deb" "$root"

for f in usr/bin/smiralum usr/share/applications/smiralum.desktop usr/share/metainfo/example.smiralum.Smiralum.metainfo.xml \
         usr/share/man/man6/smiralum.6.gz usr/share/doc/smiralum/copyright \
         usr/share/icons/hicolor/16x16/apps/smiralum.png usr/share/icons/hicolor/32x32/apps/smiralum.png \
         usr/share/icons/hicolor/48x48/apps/smiralum.png; do
  [ -f "$root/$f" ] || fail "the package does not install /$f"
done
[ -x "$root/usr/bin/smiralum" ] || fail "/usr/bin/smiralum is not executable"
for png in "$root"/usr/share/icons/hicolor/*/apps/smiralum.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  actual=$(/usr/bin/identify -format '%wx%h' "$png")
  [ "$actual" = "$size" ] || fail "$png is $actual, not $size"
done

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libxcb1 fonts-liberation2; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# In a Wayland session the program runs natively only with Qt's Wayland plugin.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q '\bqt6-wayland\b' <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"

desktop-file-validate "$root/usr/share/applications/smiralum.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.smiralum.Smiralum.metainfo.xml" || fail "appstreamcli validate"
man -l "$root/usr/share/man/man6/smiralum.6.gz" >/dev/null 2>"$work/man.log" || fail "the manual page does not format"
[ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "the manual page formats with warnings"; }

# lintian's errors fail the check; its warnings are printed for the reader.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E:' "$work/lintian.log"; then fail "lintian reports errors"; fi
echo "package ok: $(basename "$deb"), Depends: $depends; Recommends: $recommends"
