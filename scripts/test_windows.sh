#!/usr/bin/env bash
# Cross-builds zelk.exe for 64-bit Windows with mingw-w64 and runs under Wine the
# tests that need no Linux-only tool: the unit tests, the console transcripts,
# the play sessions with their settings and log files, and the UCI and xboard
# sessions, against the same expected texts as the Linux build; and drives the
# settings editor ZelkConfig.exe through its window messages on a virtual display;
# the editor core's unit tests, one run of them under a file size limit (a full
# disk) with the Wine server started outside it; and the installer made from
# these programs, installed, used and uninstalled (test_windows_installer.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started=$(date +%s)

# The editor's windows need a display: a virtual one of its own, on a free
# number, started before Wine so that all of Wine's programs share it.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
read -r -t 60 -u "$displayfd" display_number
exec {displayfd}<&-
export DISPLAY=:$display_number

source scripts/wine_prefix.sh
stopWindowsTests() {
    cleanupWinePrefix
    kill "$xvfb" 2>/dev/null || true
}
trap stopWindowsTests EXIT
# A program that crashes ends its test at once instead of waiting in a box on
# the virtual display.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine
cmake --build build-windows -j"$jobs"

(cd build-windows && ctest --output-on-failure -j"$jobs" --timeout 300 \
    -R '^(console|play|protocol\.(uci|xboard))\.|_tests$|^config_unit_tests\.full_disk$|^config_win32_gui$' -E "long_game")
scripts/test_windows_installer.sh build-windows
echo "Windows build under Wine: passed in $(($(date +%s) - started)) s."
