#!/usr/bin/env bash
# The tournament soak: a gauntlet of zelk against fairymax and against itself
# (two zelk engines in one folder), as an xboard engine and as a UCI engine
# through polyglot, all under xboard at an increment control with zelk's logging
# on; bench/soak.sh plays and reports each of the four matches. Exit status 1
# when zelk caused any abnormal ending.
# Usage: bench/gauntlet.sh ZELK [GAMES_PER_MATCH] [BASE_SECONDS] [INCREMENT] [SEED]
#   defaults: 50 games a match (200 in all) at 1 second plus 0.1 a move
set -uo pipefail
zelk=$1
games=${2:-50}
base=${3:-1}
increment=${4:-0.1}
seed=${5:-1}
here=$(cd "$(dirname "$0")" && pwd)
status=0
for opponent in fairymax self; do
    echo "against $opponent:"
    bash "$here/soak.sh" "$zelk" "$games" both "$base" "$increment" "$seed" "$opponent" || status=1
done
[ "$status" -eq 0 ] && echo "gauntlet: no abnormal ending caused by zelk" || echo "gauntlet: zelk caused abnormal endings"
exit "$status"
