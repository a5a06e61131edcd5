#!/usr/bin/env bash
# Runs the Windows build's sessions under Wine round after round, four at a
# time on a busy machine, and prints each round's failures and the total: a
# check for faults too rare to show in one test run, such as a race at the
# program's exit. It is not one of the tests.
# Usage: scripts/wine_soak.sh [ROUNDS]   (default 4; build-windows must be built,
# as scripts/test_windows.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-4}
[ -x build-windows/bin/zelk.exe ] || { echo "build-windows/bin/zelk.exe is missing: run scripts/test_windows.sh" >&2; exit 1; }

source scripts/wine_prefix.sh

cd build-windows
runs=0
failures=0
for ((round = 1; round <= rounds; ++round)); do
    # Every session up to four times in a round; a failed one is not repeated.
    ctest -j4 --timeout 300 -R '^(console|play|protocol\.(uci|xboard))\.' -E long_game \
        --repeat until-fail:4 >"$wine_home/round.txt" 2>&1 || true
    ran=$(grep -c '^ *Start ' "$wine_home/round.txt" || true)
    failed=$(grep -h '^FAIL (' Testing/Temporary/LastTest.log || true)
    count=$(printf '%s' "$failed" | grep -c . || true)
    runs=$((runs + ran))
    failures=$((failures + count))
    echo "round $round: $count of $ran session runs failed"
    [ -n "$failed" ] && printf '%s\n' "$failed" | sed 's/^/  /'
done
echo "in all: $failures of $runs session runs failed"
[ "$failures" -eq 0 ]
