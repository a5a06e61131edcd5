# Helpers the perft benchmarks share; sourced, with $runs set by the caller.

# Every timed run goes to one processor (BENCH_CPU, by default the last one),
# so that the two programs compared meet the same one. The processors of a
# shared or virtual machine can run at quite different speeds (a busy sibling
# thread, another guest): left to the scheduler, one program may land on the
# slow one in every run and the other never.
bench_cpu=${BENCH_CPU:-$(($(nproc) - 1))}
on_bench_cpu() {
    if command -v taskset >/dev/null; then
        taskset -c "$bench_cpu" "$@"
    else
        "$@"
    fi
}

# Runs two commands that each print "leaves seconds" in turn, $runs times
# each, the first then the second, so that a change in the machine's speed
# falls on both alike, and prints each one's best (smallest) time with its
# leaf count: "leaves1 seconds1 leaves2 seconds2". The commands are given as
# two function names, each called with the remaining arguments.
best_of_both() {
    local first=$1 second=$2
    shift 2
    local best=("" "" "" "") leaves seconds r k
    for ((r = 0; r < runs; r++)); do
        for k in 0 2; do
            if [ "$k" = 0 ]; then
                read -r leaves seconds < <("$first" "$@")
            else
                read -r leaves seconds < <("$second" "$@")
            fi
            if [ -z "${best[k + 1]}" ] || awk -v a="$seconds" -v b="${best[k + 1]}" 'BEGIN { exit !(a < b) }'; then
                best[k]=$leaves
                best[k + 1]=$seconds
            fi
        done
    done
    echo "${best[*]}"
}

# Millions of leaves a second.
rate() { awk -v n="$1" -v s="$2" 'BEGIN { if (s > 0) printf "%.1f", n / s / 1e6; else print "inf" }'; }
