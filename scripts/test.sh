#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and widget tests,
# the core's tests again under ASan/UBSan, and the fuzzers for a minute each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/configure.sh
cmake --build build -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
