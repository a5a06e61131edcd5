#!/usr/bin/env bash
# Configures a Release build folder whose engine is built on a profile of its
# own play (GCC's profile-guided optimisation): an instrumented engine is
# built there first and plays a training session, fixed-depth searches on
# positions of every phase and move counts, and the folder is then configured
# to build on the counts it left. Build the targets you want afterwards.
#
#   scripts/build_profiled.sh [build-folder] [more cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true

profile=$(realpath -m "$build/engine-profile")
rm -rf "$profile"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELK_PROFILE=generate "-DZELK_PROFILE_DIR=$profile" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)" --target zelk >/dev/null

# The training session, in a scratch folder with an empty settings file and
# no user settings folder, so that it plays with the built-in settings.
zelk=$(realpath "$build/bin/zelk")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/Zelk.cfg"
export XDG_CONFIG_HOME=$work/no-user-settings

# Positions of every phase (none of them the benchmarks' own), each with the
# depth its search goes to.
positions=(
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 6 5|8"
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9|7"
    "r2q1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/R2Q1RK1 w - - 0 10|7"
    "2r2rk1/pp1bqppp/2n1pn2/3p4/2PP4/2N1PN2/PQ3PPP/R3KB1R w KQ - 0 12|7"
    "r4rk1/1pp2ppp/p1np1q2/4p3/2B1P1b1/2NP1N2/PPP2PPP/R2Q1RK1 b - - 0 10|7"
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1|10"
    "8/2k5/3p4/p2P1p2/P2P1P2/8/8/4K3 w - - 0 1|12"
    "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1|12"
)
coproc ENGINE { cd "$work" && exec "$zelk" 2>/dev/null; }
send() { printf '%s\n' "$1" >&"${ENGINE[1]}"; }
# Waits for the engine's line that starts so; a silent minute is a failure.
await() {
    local line
    while IFS= read -r -t 60 line <&"${ENGINE[0]}"; do [[ $line == "$1"* ]] && return 0; done
    echo "the training engine stopped or went silent before \"$1\"" >&2
    exit 1
}
send uci
await uciok
for entry in "${positions[@]}"; do
    IFS='|' read -r fen depth <<<"$entry"
    send "position fen $fen"
    send "go depth $depth"
    await bestmove
done
send quit
wait "$ENGINE_PID" || true
# Move counts, on a middle game with every kind of move and on an ending.
printf 'setboard %s\nperft 3\nsetboard %s\nperft 5\nquit\n' \
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1" "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1" |
    (cd "$work" && "$zelk" >/dev/null 2>&1)

if ! compgen -G "$profile/*.gcda" >/dev/null; then
    echo "the training session left no counts in $profile" >&2
    exit 1
fi
cmake -S . -B "$build" -DZELK_PROFILE=use >/dev/null
echo "configured $build for a profile-guided engine (counts in $profile)"
