#!/usr/bin/env bash
# Installs what is missing, builds and runs the unit and widget tests under the sanitizers, then builds
# everything and runs the whole test suite (CMake presets "sanitize" and "test").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer: the tests that need no display server.
cmake --workflow --preset sanitize

# The whole suite: unit, widget, asset, resource and end-to-end tests. An empty run fails.
cmake --workflow --preset test
