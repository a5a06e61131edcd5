#!/usr/bin/env bash
# Builds the engine (Release) and starts its console.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target zelk
cd build/bin
exec ./zelk
