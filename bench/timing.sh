# Helpers the perft benchmarks share; sourced, with $runs set by the caller.

# Runs a command that prints "leaves seconds" $runs times and prints the best
# (smallest) time with its leaf count.
best_of() {
    local best_leaves="" best_time="" leaves seconds
    for ((r = 0; r < runs; r++)); do
        read -r leaves seconds < <("$@")
        if [ -z "$best_time" ] || awk -v a="$seconds" -v b="$best_time" 'BEGIN { exit !(a < b) }'; then
            best_leaves=$leaves
            best_time=$seconds
        fi
    done
    echo "$best_leaves $best_time"
}

# Millions of leaves a second.
rate() { awk -v n="$1" -v s="$2" 'BEGIN { if (s > 0) printf "%.1f", n / s / 1e6; else print "inf" }'; }
