#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (build-fuzz/) and runs every fuzzer:
# first the regression inputs kept in fuzz/regressions, then each harness from
# the seed corpus for a fixed time and seed, then the session fuzzer against the
# engine's sanitizer build. Any failure ends the run with a non-zero status and
# names the input to replay; failing inputs are kept in build-fuzz/failures.
# Usage: fuzz/run.sh ZELK [SECONDS_PER_HARNESS] [SESSIONS] [SEED]
#   ZELK     the engine's sanitizer build, as scripts/test.sh makes it
#   FUZZ_CORPUS_DIR  (optional) folder that keeps the grown corpora between runs
set -euo pipefail
cd "$(dirname "$0")/.."
zelk=$(realpath "$1")
seconds=${2:-10}
sessions=${3:-60}
seed=${4:-1}
root=$PWD

known=$({ grep -v '^#' fuzz/known-faults || true; } | awk 'NF { print $1 }' | paste -sd, -)
export ZELK_FUZZ_KNOWN=$known
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
[ -n "$known" ] && echo "fuzz: stepping around the known faults $known"

cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fen_fuzzer move_fuzzer settings_fuzzer >/dev/null
failures=$root/build-fuzz/failures
mkdir -p "$failures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The regression files of a folder, less those of faults still open.
regressions() {
    local file name fault skip
    for file in "$root/fuzz/regressions/$1"/*; do
        [ -f "$file" ] || continue
        case $file in *.cfg | *.md) continue ;; esac
        name=$(basename "$file")
        skip=0
        for fault in ${known//,/ }; do
            [[ $name == "$fault"-* ]] && skip=1
        done
        [ $skip -eq 0 ] && echo "$file"
    done
}

status=0
for harness in fen move settings; do
    program=$root/build-fuzz/bin/${harness}_fuzzer
    mapfile -t cases < <(regressions "$harness")
    if [ ${#cases[@]} -gt 0 ]; then
        if ! "$program" "${cases[@]}" >"$work/$harness.replay" 2>&1; then
            echo "FAIL: a $harness regression input fails again:" >&2
            grep -a -E '====|ERROR|SUMMARY|Running:' "$work/$harness.replay" | tail -n 8 >&2
            status=1
            continue
        fi
    fi
    corpus=${FUZZ_CORPUS_DIR:-$work/corpus}/$harness
    mkdir -p "$corpus"
    # The settings harness works in a folder of its own, so every path is absolute.
    if ! "$program" -seed="$seed" -max_total_time="$seconds" -timeout=20 -max_len=4096 \
        -artifact_prefix="$failures/$harness-" -print_final_stats=1 \
        "$corpus" "$root/fuzz/corpus/$harness" >"$work/$harness.log" 2>&1; then
        echo "FAIL: the $harness harness found a fault; replay with $program $failures/$harness-*" >&2
        grep -a -E '====|ERROR|SUMMARY|runtime error|#[0-9] ' "$work/$harness.log" | head -n 20 >&2
        status=1
        continue
    fi
    runs=$(grep -a -o 'stat::number_of_executed_units: [0-9]*' "$work/$harness.log" | awk '{ print $2 }')
    echo "fuzz: $harness harness: ${#cases[@]} regression inputs, $runs runs in ${seconds} s, no fault"
done

# The session fuzzer's judge is only as good as its rules.
python3 fuzz/rules_check.py || status=1
mapfile -t sessions_kept < <(regressions session | grep -E '\.in$' || true)
session_args=(--zelk "$zelk" --jobs "$(nproc)" --keep "$failures" --known "$known")
if [ ${#sessions_kept[@]} -gt 0 ]; then
    python3 fuzz/session_fuzz.py "${session_args[@]}" --replay "${sessions_kept[@]}" || status=1
fi
python3 fuzz/session_fuzz.py "${session_args[@]}" --seed "$seed" --sessions "$sessions" || status=1
exit $status
