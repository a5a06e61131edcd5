#!/usr/bin/env bash
# Search speed: fixed-depth searches on a handful of positions (nodes per second
# and total time), then how long a console reply under "st 1" really takes.
# Usage: bench/search_bench.sh [build-folder] [depth]
set -euo pipefail
build=${1:-build}
depth=${2:-8}
"$build/bin/search_bench" "$depth"

echo
echo "console reply under st 1 (budget 1000 ms), wall time of the whole reply:"
for move in e2e4 d2d4 g1f3; do
  start=$(date +%s%N)
  printf 'st 1\n%s\nquit\n' "$move" | "$build/bin/zelk" > /dev/null
  end=$(date +%s%N)
  echo "  $move: $(( (end - start) / 1000000 )) ms"
done
