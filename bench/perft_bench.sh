#!/usr/bin/env bash
# Move-generator speed: leaf nodes per second of perft 6 from the start position
# and perft 5 from the middle-game reference position, for the engine and for
# stockfish (one thread) in the same run, and the engine's share of stockfish's
# speed. Builds nothing: pass the engine program (a Release build).
#
#   bench/perft_bench.sh [path-to-zelk] [runs]
#
# Each figure is the best of the given number of runs (default 3), the two
# programs in turn, both on one processor (bench/timing.sh). The engine's
# time is the one its perft command reports; stockfish reports no time, so its
# go perft is timed from outside, from the command to the line with its count,
# once it has answered isready: its start-up is not part of the figure.
set -euo pipefail

zelk=${1:-build/bin/zelk}
runs=${2:-3}
stockfish=${STOCKFISH:-/usr/games/stockfish}

if [ ! -x "$zelk" ]; then
    echo "no engine program at $zelk (build it first, or pass its path)" >&2
    exit 2
fi
if [ ! -x "$stockfish" ]; then
    echo "no stockfish at $stockfish (apt-get install stockfish, or set STOCKFISH)" >&2
    exit 2
fi

start_fen="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
middle_fen="r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"

now_ns() { date +%s%N; }

source "$(dirname "$0")/timing.sh"

# Prints "leaves seconds" of the engine's perft. The input stays open until the
# count has been printed: a waiting quit, or the end of input, stops the count.
zelk_perft() {
    local fen=$1 depth=$2 out
    out=$(mktemp)
    {
        printf 'setboard %s\nperft %d\n' "$fen" "$depth"
        for _ in $(seq 1 6000); do
            grep -qa 'Perft (' "$out" && break
            sleep 0.05
        done
        printf 'quit\n'
    } | on_bench_cpu "$zelk" >"$out" 2>/dev/null
    grep -ao 'Perft ([0-9]*): [0-9]* nodes, Time: [0-9.]* s' "$out" |
        sed -nE 's/.*Perft \([0-9]+\): ([0-9]+) nodes, Time: ([0-9.]+) s.*/\1 \2/p'
    rm -f "$out"
}

# Prints "leaves seconds" of stockfish's go perft.
stockfish_perft() {
    local fen=$1 depth=$2 t0 t1 leaves="" line
    coproc SF { on_bench_cpu "$stockfish" 2>/dev/null; }
    printf 'uci\nsetoption name Threads value 1\nposition fen %s\nisready\n' "$fen" >&"${SF[1]}"
    while read -r line <&"${SF[0]}"; do [ "$line" = readyok ] && break; done
    t0=$(now_ns)
    printf 'go perft %d\n' "$depth" >&"${SF[1]}"
    while read -r line <&"${SF[0]}"; do
        case $line in "Nodes searched: "*) leaves=${line#Nodes searched: } && break ;; esac
    done
    t1=$(now_ns)
    printf 'quit\n' >&"${SF[1]}"
    wait "$SF_PID" 2>/dev/null || true
    echo "$leaves $(awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.3f", ns / 1e9 }')"
}

printf '%-42s %12s %8s %10s\n' "" "leaves" "seconds" "M leaves/s"
ratios=()
for entry in "start position, perft 6|$start_fen|6" "middle-game position, perft 5|$middle_fen|5"; do
    IFS='|' read -r label fen depth <<<"$entry"
    read -r z_leaves z_time s_leaves s_time < <(best_of_both zelk_perft stockfish_perft "$fen" "$depth")
    z_rate=$(rate "$z_leaves" "$z_time")
    s_rate=$(rate "$s_leaves" "$s_time")
    printf '%-42s %12s %8s %10s\n' "zelk, $label" "$z_leaves" "$z_time" "$z_rate"
    printf '%-42s %12s %8s %10s\n' "stockfish, $label" "$s_leaves" "$s_time" "$s_rate"
    if [ "$z_leaves" != "$s_leaves" ]; then
        echo "  leaf counts differ: zelk $z_leaves, stockfish $s_leaves" >&2
    fi
    ratio=$(awk -v a="$z_rate" -v b="$s_rate" 'BEGIN { printf "%.2f", a / b }')
    ratios+=("$ratio")
    echo "  zelk / stockfish: $ratio"
done
echo "speed ratio zelk/stockfish: start ${ratios[0]}, middle game ${ratios[1]}"
