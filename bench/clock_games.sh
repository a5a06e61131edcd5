#!/usr/bin/env bash
# The clock test's longer form: whole self-play games over UCI with the clocks
# kept from the wall time, at bullet, increment-heavy and rapid-style controls,
# more plies than the CI test plays. Prints, per control, the plies and games
# played and the lowest time left on a clock after a move; a time loss, an
# illegal move or a hang is printed and makes the exit status 1.
# Usage: bench/clock_games.sh ZELK [PLIES] [BASE+INC ...]
#   defaults: 240 plies at each of 1+0.1, 2+3, 0.5+1 and 10+0.2 (seconds)
set -euo pipefail
zelk=$(realpath "$1")
plies=${2:-240}
shift $(($# < 2 ? $# : 2))
controls=("$@")
[ ${#controls[@]} -gt 0 ] || controls=(1+0.1 2+3 0.5+1 10+0.2)
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/../tests/protocol/clock_games.py" "$zelk" "$plies" "${controls[@]}"
