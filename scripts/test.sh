#!/usr/bin/env bash
# Installs what is missing, runs the whole test suite under the sanitizers and then on the plain build
# (CMake presets "sanitize" and "test"), gives the bitmap reader's fuzzer a minute (preset "fuzz"), builds the
# web edition and tests it in headless Chromium (preset "web"), and last cross-builds the Windows program and
# its tests and runs them under Wine (preset "windows").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh test
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# Every build below, and the fresh clone the suite makes under build/, compiles through one ccache: paths
# under the top of this repository count as the same wherever the tree lies, so the clone's build is mostly
# found in the cache. A build folder made before keeps the launcher it was configured with.
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer: every test that runs our code, the
# end-to-end tests driving the sanitizer build of the program included (the pictures' comparisons with their
# generators and the package's validators are left to the plain build). Each workflow runs its end-to-end
# tests last, in a step of their own that gives a failure a second try.
cmake --workflow --preset sanitize

# The same suite on the optimised build, where the memory and golden-picture checks mean what they say.
cmake --workflow --preset test

# The bitmap reader's fuzzer, for a bounded time over a scratch copy of the corpus: the source tree is
# never written here. By hand, SMIRALUM_FUZZ_MERGE=1 scripts/test.sh merges the inputs that reached new
# code back into tests/fuzz/corpus (review and commit them like any other change).
# clang and libFuzzer come with the test packages (scripts/packages.sh).
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
fuzzer=build/fuzz/tests/fuzz/dib_fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp tests/fuzz/corpus/* "$scratch"/
mkdir -p build/fuzz/artifacts
"$fuzzer" -max_total_time=60 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ "$scratch"
if [ "${SMIRALUM_FUZZ_MERGE:-0}" = 1 ] && [ -z "${CI:-}" ]; then
  "$fuzzer" -merge=1 -artifact_prefix=build/fuzz/artifacts/ tests/fuzz/corpus "$scratch"
fi

# The web edition: built with Debian's emscripten and tested in Debian's Chromium, headless, driven by the
# playwright-core that tests/web/package-lock.json pins.
cmake --workflow --preset web
npm ci --prefix tests/web --no-audit --no-fund
ctest --preset web

# Smiralum.exe and the Windows tests, cross-built with mingw-w64 and run under Wine.
cmake --workflow --preset windows
