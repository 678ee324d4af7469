#!/usr/bin/env bash
# Unpacks Debian's own FreeType source, with Debian's patches, of the release the desktop build links, into
# the folder given (the web build compiles it to WebAssembly). Uses apt-get with a private list of source
# archives taken from the machine's own package archives, so the machine's apt settings stay untouched.
set -euo pipefail
dest=${1:?usage: $0 DEST_DIR}
[ -f "$dest/include/freetype/freetype.h" ] && exit 0

version=$(dpkg-query -W -f='${Version}' libfreetype6 2>/dev/null || true)
if [ -z "$version" ]; then
  echo "libfreetype6 is not installed: the web build takes the FreeType release the desktop build links" >&2
  exit 1
fi
for tool in apt-get dpkg-source; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (packages dpkg-dev and apt)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/parts" "$work/src"
# The same archives as the binary packages come from, asked for their sources (apt has checked the
# signature of their index, which holds the hashes of the files fetched).
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*$/Types: deb-src/' "$f" > "$work/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && { grep -E '^deb ' "$f" | sed 's/^deb /deb-src /' > "$work/parts/$(basename "$f").list" || true; }
done
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts" -o Dir::State::Lists="$work/lists"
          -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
echo "Fetching Debian's FreeType $version source"
apt-get "${apt_opts[@]}" -qq update
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source --download-only "freetype=$version" >/dev/null)
dpkg-source --no-check -x "$work"/src/freetype_*.dsc "$work/freetype" >/dev/null
mkdir -p "$(dirname "$dest")"
rm -rf "$dest"
mv "$work/freetype" "$dest"
