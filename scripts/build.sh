#!/usr/bin/env bash
# Configures and builds into build/: everything (the page first, then the program and the tests),
# or only the targets named.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE="${VESK_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build -j "$(nproc)" ${1:+--target "$@"}
