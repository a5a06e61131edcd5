#!/usr/bin/env bash
# Search speed against a baseline build, through the real programs, in one run
# so that the machine's load falls on both alike:
#  1. both programs answer the same fixed-depth console replies and must print
#     the same iteration lines (depth, nodes, score and line of every
#     iteration; the time column masked) and play the same move;
#  2. then they play timed UCI searches (go movetime) on positions of every
#     phase, baseline and new in turn, round after round, as in a game: per
#     position the nodes per second over the whole search, the time to reach
#     the position's fixed depth and the new/baseline ratios, then the medians;
#     the completed iteration lines that both reach must match there too;
#  3. the engine's resident memory during a search.
#
#   bench/search_compare.sh [build-folder] [baseline] [movetime-ms] [rounds] [depth]
#
# The baseline is a zelk program, or a commit (default 90f8fea) whose zelk is
# built from its own sources in a scratch folder that later runs reuse. Build
# the new one first (cmake --build build --target zelk).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
baseline=${2:-90f8fea}
movetime=${3:-2000}
rounds=${4:-3}
depth=${5:-8}

new_zelk=$(realpath "$build/bin/zelk" 2>/dev/null || true)
if [ ! -x "$new_zelk" ]; then
    echo "no zelk at $build/bin/zelk (build it first, or pass the build folder)" >&2
    exit 2
fi

if [ -x "$baseline" ] && [ ! -d "$baseline" ]; then
    base_zelk=$(realpath "$baseline")
else
    commit=$(git rev-parse --short "$baseline^{commit}")
    scratch=${TMPDIR:-/tmp}/zelk-baseline-$commit
    base_zelk=$scratch/build/bin/zelk
    if [ ! -x "$base_zelk" ]; then
        echo "building the baseline $commit in $scratch ..."
        rm -rf "$scratch"
        mkdir -p "$scratch/src"
        git archive "$commit" | tar -x -C "$scratch/src"
        cmake -S "$scratch/src" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
        cmake --build "$scratch/build" -j2 --target zelk >/dev/null
    fi
fi
echo "baseline: $base_zelk"
echo "new:      $new_zelk"

# Positions of every phase: a set-up, a move played on it (the console reply
# answers a typed move), and the depth whose time the timed searches report.
positions=(
    "opening|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1|e2e4|9"
    "open game|r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4|e1g1|8"
    "middle game|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1|e2a6|8"
    "closed|2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1|f6f5|8"
    "queens off|r1b2rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1B2RK1 w - - 0 9|f3e5|7"
    "attack|r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1 b - - 0 1|d7f5|8"
    "rook ending|8/5pk1/6p1/R7/5P2/6P1/r5K1/8 w - - 0 40|g2f3|9"
    "bishop ending|8/8/4kpp1/3p1b2/p6P/2B5/6P1/6K1 b - - 0 1|f5e4|8"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Both engines run with their default settings: from a folder whose Zelk.cfg is
# empty, and with no user settings folder to fall back on.
mkdir "$work/engines"
: >"$work/engines/Zelk.cfg"
export XDG_CONFIG_HOME=$work/engines/user-config
cd "$work/engines"

# 1. Same searches: the console reply to the move, depths 1 to $depth. Input
# stays open until the reply is out (an end of input would stop the search). A
# progress line ends in a carriage return and the iteration line overwrites it.
console_lines() {
    local zelk=$1 fen=$2 move=$3 line
    coproc ENGINE { "$zelk" 2>&1; }
    printf 'setboard %s\nsd %d\n%s\n' "$fen" "$depth" "$move" >&"${ENGINE[1]}"
    while IFS= read -r line <&"${ENGINE[0]}"; do
        line=${line##*$'\r'}
        if [[ $line =~ ^\ *[0-9]+\ +[0-9]+\  ]]; then
            awk '{ $4 = "-"; print }' <<<"$line"
        elif [[ $line == "Zelk moves:"* ]]; then
            echo "$line"
            break
        elif [[ $line == *"input correct"* ]]; then
            echo "$line"
            break
        fi
    done
    printf 'quit\n' >&"${ENGINE[1]}"
    wait "$ENGINE_PID" 2>/dev/null || true
}

echo
echo "fixed-depth console replies, depths 1 to $depth:"
same=1
for entry in "${positions[@]}"; do
    IFS='|' read -r name fen move _ <<<"$entry"
    console_lines "$base_zelk" "$fen" "$move" >"$work/base"
    console_lines "$new_zelk" "$fen" "$move" >"$work/new"
    iterations=$(grep -c -v '^Zelk' "$work/new" || true)
    if [ "$iterations" -lt "$depth" ] || ! diff -q "$work/base" "$work/new" >/dev/null; then
        echo "  $name: the lines differ (baseline <, new >):"
        diff "$work/base" "$work/new" | head -10 | sed 's/^/    /'
        same=0
    else
        printf '  %-14s %2d iterations identical, %s\n' "$name:" "$iterations" "$(grep '^Zelk' "$work/new")"
    fi
done
if [ "$same" != 1 ]; then
    echo "the fixed-depth searches differ: no speed figures" >&2
    exit 1
fi

# 2. Timed searches through UCI. Prints the session's info lines.
uci_search() {
    local zelk=$1 fen=$2 move=$3 line
    coproc ENGINE { "$zelk" 2>/dev/null; }
    printf 'uci\nisready\n' >&"${ENGINE[1]}"
    while read -r line <&"${ENGINE[0]}"; do [ "$line" = readyok ] && break; done
    printf 'position fen %s moves %s\ngo movetime %d\n' "$fen" "$move" "$movetime" >&"${ENGINE[1]}"
    while read -r line <&"${ENGINE[0]}"; do
        case $line in
            info*) echo "$line" ;;
            bestmove*) echo "$line" && break ;;
        esac
    done
    printf 'quit\n' >&"${ENGINE[1]}"
    wait "$ENGINE_PID" 2>/dev/null || true
}

# "nps time-to-depth deepest": the engine's own nodes per second over the whole
# search (its last report), the time of the iteration at the given depth (-
# when not reached) and the deepest completed iteration.
uci_figures() {
    awk -v want="$1" '
        / nps / { for (i = 1; i < NF; ++i) if ($i == "nps") nps = $(i + 1) }
        / pv / {
            for (i = 1; i < NF; ++i) {
                if ($i == "depth") d = $(i + 1)
                if ($i == "time") t = $(i + 1)
            }
            if (d == want) reached = t
            deepest = d
        }
        END { printf "%s %s %s\n", nps, reached == "" ? "-" : reached, deepest }'
}

# The completed iteration lines without their times, to the given depth.
uci_iterations() {
    awk -v last="$1" '/ pv / {
        for (i = 1; i < NF; ++i) if ($i == "depth") d = $(i + 1)
        if (d > last) exit
        out = ""
        for (i = 1; i <= NF; ++i) {
            if ($i == "nps" || $i == "time") { ++i; continue }
            out = out " " $i
        }
        print out
    }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f\n", a / b }'; }

echo
: >"$work/ratios"
echo "timed UCI searches, go movetime $movetime, $rounds rounds, builds in turn:"
printf '%-14s %5s %12s %12s %6s %6s %9s %9s %6s\n' position round "base nps" "new nps" ratio depth "base ms" "new ms" ratio
for ((r = 1; r <= rounds; r++)); do
    for entry in "${positions[@]}"; do
        IFS='|' read -r name fen move fixed <<<"$entry"
        uci_search "$base_zelk" "$fen" "$move" >"$work/base.uci"
        uci_search "$new_zelk" "$fen" "$move" >"$work/new.uci"
        read -r b_nps b_ms b_deep < <(uci_figures "$fixed" <"$work/base.uci")
        read -r n_nps n_ms n_deep < <(uci_figures "$fixed" <"$work/new.uci")
        common=$((b_deep < n_deep ? b_deep : n_deep))
        if ! diff -q <(uci_iterations "$common" <"$work/base.uci") <(uci_iterations "$common" <"$work/new.uci") >/dev/null; then
            echo "  $name: the UCI iteration lines differ up to depth $common" >&2
            same=0
        fi
        nps_ratio=$(ratio "$n_nps" "$b_nps")
        time_ratio=$(ratio "$b_ms" "$n_ms")
        printf '%-14s %5d %12s %12s %6s %6s %9s %9s %6s\n' "$name" "$r" "$b_nps" "$n_nps" "$nps_ratio" "$fixed" \
            "$b_ms" "$n_ms" "$time_ratio"
        echo "$name|$nps_ratio|$time_ratio" >>"$work/ratios"
    done
done

echo
echo "medians per position (nodes per second new/baseline, time to depth baseline/new):"
for entry in "${positions[@]}"; do
    IFS='|' read -r name _ <<<"$entry"
    nps_median=$(awk -F'|' -v n="$name" '$1 == n && $2 != "-" { print $2 }' "$work/ratios" | median)
    time_median=$(awk -F'|' -v n="$name" '$1 == n && $3 != "-" { print $3 }' "$work/ratios" | median)
    printf '  %-14s %6s %6s\n' "$name" "$nps_median" "$time_median"
    echo "$nps_median" >>"$work/nps_medians"
    echo "$time_median" >>"$work/time_medians"
done
echo "median over positions: nodes per second ratio $(grep -v '^-$' "$work/nps_medians" | median)," \
    "time-to-depth ratio $(grep -v '^-$' "$work/time_medians" | median)"
if [ "$same" != 1 ]; then
    echo "the timed searches' iteration lines differ" >&2
    exit 1
fi

# 3. Memory of the engine while it searches.
fifo=$work/fifo
mkfifo "$fifo"
"$new_zelk" <"$fifo" >/dev/null &
pid=$!
exec 3>"$fifo"
printf 'uci\nposition startpos\ngo movetime 3000\n' >&3
sleep 1.5
rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
printf 'quit\n' >&3
exec 3>&-
wait "$pid" || true
echo
echo "zelk resident memory during a search: $rss kB (peak so far $peak kB)"
