#!/usr/bin/env bash
# Builds the web edition and its yardstick (preset "web"), then prints its figures: the site's size compressed and
# bench/web/measure.mjs (start-up, renderer CPU at rest and busy, memory). Needs tests/web's npm ci.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset web >/dev/null
cmake --build --preset web
cmake --build --preset web --target bare_web_page
echo "site compressed (tar, gzip -9): $(tar -C build/web/site -cf - . | gzip -9 | wc -c) bytes;" \
     "module $(stat -c %s build/web/site/smiralum.wasm) bytes, $(gzip -9c build/web/site/smiralum.wasm | wc -c) compressed"
node bench/web/measure.mjs build/web/site build/web/bench-bare "${1:-11}"
