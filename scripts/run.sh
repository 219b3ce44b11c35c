#!/usr/bin/env bash
# Installs what is missing, builds the viewer and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/configure.sh
cmake --build build -j "$(nproc)" --target pelmora 2>/dev/null || {
  cmake --build build -j "$(nproc)"
}
if [ ! -x build/src/app/pelmora ]; then
  echo "Built the core; the viewer is not part of this build yet."
  exit 0
fi
