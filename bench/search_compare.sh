#!/usr/bin/env bash
# Search speed against a baseline build, in one run so that the machine's load
# falls on both alike:
#  1. both programs run the fixed-depth searches of search_bench and must print
#     the same iteration lines (nodes, score and line of every iteration);
#  2. then they run in turn, baseline and new, round after round; each round's
#     nodes per second are printed with their ratio, and the median ratio last;
#  3. the engine's resident memory during a search.
#
#   bench/search_compare.sh [build-folder] [baseline] [depth] [rounds]
#
# The baseline is a search_bench program, or a commit (default 90f8fea) whose
# engine is built, with this checkout's bench driver, in a scratch folder that
# later runs reuse. Build the new one first (cmake --build build --target
# search_bench zelk).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
baseline=${2:-90f8fea}
depth=${3:-8}
rounds=${4:-5}

new_bench=$build/bin/search_bench
if [ ! -x "$new_bench" ]; then
    echo "no search_bench at $new_bench (build it first, or pass the build folder)" >&2
    exit 2
fi

if [ -x "$baseline" ] && [ ! -d "$baseline" ]; then
    base_bench=$baseline
else
    commit=$(git rev-parse --short "$baseline^{commit}")
    scratch=${TMPDIR:-/tmp}/zelk-baseline-$commit
    base_bench=$scratch/build/bin/search_bench
    if [ ! -x "$base_bench" ]; then
        echo "building the baseline $commit in $scratch ..."
        rm -rf "$scratch"
        mkdir -p "$scratch/src"
        git archive "$commit" | tar -x -C "$scratch/src"
        cp bench/search_bench.cpp "$scratch/src/bench/search_bench.cpp"
        cmake -S "$scratch/src" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
        cmake --build "$scratch/build" -j2 --target search_bench >/dev/null
    fi
fi
echo "baseline: $base_bench"
echo "new:      $new_bench"

# 1. Same searches.
base_lines=$(mktemp)
new_lines=$(mktemp)
trap 'rm -f "$base_lines" "$new_lines"' EXIT
"$base_bench" "$depth" lines | grep '^  depth' >"$base_lines"
"$new_bench" "$depth" lines | grep '^  depth' >"$new_lines"
if ! diff "$base_lines" "$new_lines" >/dev/null; then
    echo "the iteration lines differ (baseline <, new >):"
    diff "$base_lines" "$new_lines" | head -20
    exit 1
fi
echo "iteration lines identical: $(wc -l <"$new_lines") iterations, five positions to depth $depth"

# 2. Speed, in turns.
rate() { "$1" "$depth" | awk '$1 == "total" { print $4 }'; }
nodes=$("$new_bench" "$depth" | awk '$1 == "total" { print $2 }')
echo
echo "nodes per second, processor time, $nodes nodes a run:"
printf '%-8s %12s %12s %8s\n' round baseline new ratio
ratios=()
for ((r = 1; r <= rounds; r++)); do
    b=$(rate "$base_bench")
    n=$(rate "$new_bench")
    ratio=$(awk -v a="$n" -v b="$b" 'BEGIN { printf "%.2f", a / b }')
    ratios+=("$ratio")
    printf '%-8s %12s %12s %8s\n' "$r" "$b" "$n" "$ratio"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "median speed ratio new/baseline: $median"

# 3. Memory of the engine while it searches.
zelk=$build/bin/zelk
if [ -x "$zelk" ]; then
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    "$zelk" <"$fifo" >/dev/null &
    pid=$!
    exec 3>"$fifo"
    printf 'uci\nposition startpos\ngo movetime 3000\n' >&3
    sleep 1.5
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
    peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
    printf 'quit\n' >&3
    exec 3>&-
    wait "$pid" || true
    rm -f "$fifo"
    echo
    echo "zelk resident memory during a search: $rss kB (peak so far $peak kB)"
fi
