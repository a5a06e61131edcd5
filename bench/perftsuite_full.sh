#!/usr/bin/env bash
# The long benchmark: the whole public perft suite, every line to its deepest
# published depth (6 for most), through the engine's testmovegen command.
# Prints the engine's summary, the time taken, and the slowest checks.
#
#   bench/perftsuite_full.sh <suite.epd> [path-to-zelk]
#
# Exits with 1 when a check fails.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 <suite.epd> [path-to-zelk]" >&2
    exit 2
fi
suite=$1
zelk=${2:-build/bin/zelk}
if [ ! -f "$suite" ]; then
    echo "no suite file $suite" >&2
    exit 2
fi
if [ ! -x "$zelk" ]; then
    echo "no engine program at $zelk (build it first, or pass its path)" >&2
    exit 2
fi
zelk=$(cd "$(dirname "$zelk")" && pwd)/$(basename "$zelk")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$suite" "$work/perftsuite.epd"

t0=$(date +%s%N)
(cd "$work" && printf 'testmovegen\nquit\n' | "$zelk" >"$work/output")
t1=$(date +%s%N)

sed -n '/^summary:/,/position(s) failed/p' "$work/output"
awk -v ns=$((t1 - t0)) 'BEGIN { printf "wall time: %.1f s\n", ns / 1e9 }'

# Leaves per second over all checks, from the times the engine reports.
sed -nE 's/^Perft \(([0-9])\): ([0-9]+) nodes, Time:? ([0-9.]+) s.*/\1 \2 \3/p' "$work/output" |
    awk '{ leaves += $2; seconds += $3 } END { if (seconds > 0) printf "%.1f M leaves/s over all checks\n", leaves / seconds / 1e6 }'

echo "slowest checks:"
awk '/^fen: / { fen = substr($0, 6) } /^Perft / { t = $0; sub(/.*Time:? /, "", t); sub(/ s.*/, "", t); print t "\t" fen "\t" $0 }' \
    "$work/output" | sort -g -r | head -5 | cut -f1,2 | sed 's/^/  /'

grep -q '^0 position(s) failed$' "$work/output"
