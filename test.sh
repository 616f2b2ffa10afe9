#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; the exit status is the tests'.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
scripts/install-deps
scripts/build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
