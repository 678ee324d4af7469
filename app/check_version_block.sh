#!/usr/bin/env bash
# Reads the version block and the resources' language back out of a built Windows program with windres,
# and compares them as text with what they must be: the block as windres writes it (fields that are zero,
# FILEFLAGS and FILESUBTYPE here, it leaves out), with the version of project(VERSION) filled in.
# Usage: check_version_block.sh WINDRES PROGRAM.exe EXPECTED.rc
set -euo pipefail
windres=${1:?usage: check_version_block.sh WINDRES PROGRAM.exe EXPECTED.rc}
program=${2:?usage: check_version_block.sh WINDRES PROGRAM.exe EXPECTED.rc}
expected=${3:?usage: check_version_block.sh WINDRES PROGRAM.exe EXPECTED.rc}
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v "$windres" >/dev/null ||
  fail "$windres is missing, so the version block cannot be read (Debian package binutils-mingw-w64-x86-64)"

dump=$("$windres" -i "$program" -O rc) || fail "windres could not read the resources of $program"
block=$(sed -n '/^1 VERSIONINFO$/,/^END$/p' <<<"$dump")
[ -n "$block" ] || fail "$program has no version block"
diff -u --label expected --label "$program" "$expected" - <<<"$block" >&2 ||
  fail "the version block of $program is not the one expected (above: - expected, + found)"

# windres names the language before the first resource and again wherever it changes: one line, Czech
# (LANG_CZECH 5, SUBLANG_DEFAULT 1), means every resource is Czech.
languages=$(grep '^LANGUAGE ' <<<"$dump" | sort -u | tr '\n' ';')
[ "$languages" = "LANGUAGE 5, 1;" ] || fail "the resources are not all Czech: $languages"
echo "version block of $program: as expected; every resource Czech"
