#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite (with sanitizers, then plain).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
jobs=$(nproc)

# Address and undefined-behaviour sanitizers: a build of its own for the tests that need no display server.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSMIRALUM_SANITIZE=ON -DSMIRALUM_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs" --target unit_tests widget_tests
build-sanitize/tests/unit_tests --gtest_brief=1
QT_QPA_PLATFORM=offscreen build-sanitize/tests/widget_tests --gtest_brief=1

# The whole suite through CTest: unit, widget, asset and end-to-end tests.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cd build && ctest --output-on-failure -j "$jobs"
