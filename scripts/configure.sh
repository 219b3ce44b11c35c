#!/usr/bin/env bash
# One build tree for everything: the viewer, the tools, the tests, their sanitized twins, the
# fuzzers and the benchmarks. Configured once; later calls only build.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DPELMORA_SANITIZED_CORE_TESTS=ON -DPELMORA_BUILD_FUZZ=ON
fi
