#!/usr/bin/env bash
# Installs what is missing, builds the program (with its page, without the tests), and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh vesk
exec build/vesk "$@"
