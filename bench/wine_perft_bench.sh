#!/usr/bin/env bash
# The Windows build beside the Linux build: perft 6 from the start position by
# the native zelk and by zelk.exe under Wine, from the same run, side by side.
# Builds nothing: pass both programs (Release builds; scripts/test_windows.sh
# or the README's command builds zelk.exe).
#
#   bench/wine_perft_bench.sh [path-to-zelk] [path-to-zelk.exe] [runs]
#
# Each figure is the best of the given number of runs (default 3), the two in
# turn on one processor (bench/timing.sh), timed by the
# engine's own perft command, so Wine's start-up is not counted.
set -euo pipefail

zelk=${1:-build/bin/zelk}
zelk_exe=${2:-build-windows/bin/zelk.exe}
runs=${3:-3}

for program in "$zelk" "$zelk_exe"; do
    if [ ! -f "$program" ]; then
        echo "no engine program at $program (build it first, or pass its path)" >&2
        exit 2
    fi
done
command -v wine >/dev/null || { echo "no wine (apt-get install wine wine64)" >&2; exit 2; }

export WINEDEBUG=-all
# A prefix of its own unless one is given, made before the first timed run.
if [ -z "${WINEPREFIX:-}" ]; then
    wine_home=$(mktemp -d)
    export WINEPREFIX=$wine_home/prefix
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$wine_home"' EXIT
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1
fi

source "$(dirname "$0")/timing.sh"

# Prints "leaves seconds" of one perft 6 from the start position.
perft6() {
    printf 'perft 6\nquit\n' | on_bench_cpu "$@" 2>/dev/null |
        sed -nE 's/.*Perft \(6\): ([0-9]+) nodes, Time: ([0-9.]+) s.*/\1 \2/p'
}
native_perft6() { perft6 "$zelk"; }
wine_perft6() { perft6 wine "$zelk_exe"; }

read -r n_leaves n_time w_leaves w_time < <(best_of_both native_perft6 wine_perft6)
printf '%-36s %12s %8s %10s\n' "" "leaves" "seconds" "M leaves/s"
printf '%-36s %12s %8s %10s\n' "zelk (Linux), perft 6" "$n_leaves" "$n_time" "$(rate "$n_leaves" "$n_time")"
printf '%-36s %12s %8s %10s\n' "zelk.exe under Wine, perft 6" "$w_leaves" "$w_time" "$(rate "$w_leaves" "$w_time")"
if [ "$n_leaves" != "$w_leaves" ]; then
    echo "  leaf counts differ: Linux $n_leaves, Windows $w_leaves" >&2
    exit 1
fi
echo "perft 6, start position: Linux $n_time s, Wine $w_time s ($(awk -v a="$w_time" -v b="$n_time" 'BEGIN { printf "%.2f", a / b }') x)"
