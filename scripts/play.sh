#!/usr/bin/env bash
# Builds the engine (Release, built on a profile of its own play) and starts its console.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
scripts/build_profiled.sh build >/dev/null
cmake --build build -j"$(nproc)" --target zelk
cd build/bin
exec ./zelk
