#!/usr/bin/env bash
# The fuzzers for longer than CI runs them, from a fresh seed each time, with the
# grown corpora kept in build-fuzz/corpus for the next run.
# Usage: fuzz/run_long.sh ZELK [MINUTES_PER_HARNESS] [SESSIONS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${2:-10}
sessions=${3:-3000}
seed=${4:-$(date +%s)}
echo "fuzz: seed $seed"
FUZZ_CORPUS_DIR=$PWD/build-fuzz/corpus exec bash fuzz/run.sh "$1" $((minutes * 60)) "$sessions" "$seed"
