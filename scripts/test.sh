#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (C++, page and end-to-end) through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
cd build
# A test that fails is run once more before the run counts it as failed: the window
# tests share the machine with everything else and a loaded machine can starve one of them.
ctest --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@"
