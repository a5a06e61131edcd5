#!/usr/bin/env bash
# Cross-builds zelk.exe for 64-bit Windows with mingw-w64 and runs under Wine the
# tests that need no Linux-only tool: the unit tests, the console transcripts,
# the play sessions with their settings and log files, and the UCI and xboard
# sessions, against the same expected texts as the Linux build.
# Wine runs headless in a throw-away prefix made once before the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started=$(date +%s)

export WINEDEBUG=-all
# No .NET or HTML runtime is wanted, so the first start installs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine_home=$(mktemp -d)
export WINEPREFIX=$wine_home/prefix
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$wine_home"
}
trap cleanup EXIT

# One server, kept running, serves all the tests' starts of Wine. The first
# start creates the prefix and starts Wine's own background programs, which
# stay for the whole run; they keep the standard error of the program that
# started them, so that is a file here and never a test's output pipe, which
# ctest would wait on for ever. The first start takes seconds and prints to
# standard error; what it printed is shown only when it fails.
mkdir "$WINEPREFIX"
wineserver -p
if ! wineboot --init >"$wine_home/first-start.txt" 2>&1; then
    cat "$wine_home/first-start.txt" >&2
    exit 1
fi

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine
cmake --build build-windows -j"$jobs"

(cd build-windows && ctest --output-on-failure -j"$jobs" --timeout 300 \
    -R '^(console|play|protocol\.(uci|xboard))\.|_tests$' -E "long_game")
echo "Windows build under Wine: passed in $(($(date +%s) - started)) s."
