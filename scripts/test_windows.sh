#!/usr/bin/env bash
# Cross-builds zelk.exe for 64-bit Windows with mingw-w64 and runs under Wine the
# tests that need no Linux-only tool: the unit tests, the console transcripts,
# the play sessions with their settings and log files, and the UCI and xboard
# sessions, against the same expected texts as the Linux build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started=$(date +%s)

source scripts/wine_prefix.sh

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine
cmake --build build-windows -j"$jobs"

(cd build-windows && ctest --output-on-failure -j"$jobs" --timeout 300 \
    -R '^(console|play|protocol\.(uci|xboard))\.|_tests$' -E "long_game")
echo "Windows build under Wine: passed in $(($(date +%s) - started)) s."
