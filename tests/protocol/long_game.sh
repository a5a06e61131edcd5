#!/usr/bin/env bash
# Games of 400 moves: a UCI position line with 800 plies (close to the line
# limit) and an xboard game of 800 plies in force mode, both followed by a
# search, an engine move and, for xboard, taking moves back. The knights leave
# and come back, so the expected boards are the start position.
# Usage: long_game.sh ZELK
set -euo pipefail
zelk=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap "rm -rf \"$work\"" EXIT

plies=800
shuffle=(g1f3 g8f6 f3g1 f6g8)
moveList=""
for ((i = 0; i < plies; ++i)); do moveList+=" ${shuffle[i % 4]}"; done

board() {
    printf '\n\n8   {r}{n}{b}{q}{k}{b}%s{r}\n\n7   {p}{p}{p}{p}{p}{p}{p}{p}\n\n' "$1"
    printf '6    .  .  .  .  . %s .  . \n\n5    .  .  .  .  .  .  .  . \n\n' "$2"
    printf '4    .  .  .  .  .  .  .  . \n\n3    .  .  .  .  .  .  .  . \n\n'
    printf '2   [P][P][P][P][P][P][P][P]\n\n1   [R][N][B][Q][K][B][N][R]\n\n'
    printf '     a  b  c  d  e  f  g  h \n\nply: %s\ncastling: QKqk\nwhite king: e1 black king: e8\n' "$3"
}

# UCI: the line is taken whole, the position is the start position again with
# White to move at move 401, a search from there plays normally, and one more
# move on top still works.
{
    echo "#compare-after uciok\\n"
    echo "#config Logging=true"
    echo uci
    echo "position startpos moves$moveList"
    echo b_ausgabe
    echo isready
    echo go
    echo "#wait bestmove"
    echo "position startpos moves$moveList e2e4"
    echo show
    echo isready
} >"$work/uci_long.in"
{
    printf 'fuer Debug-Zwecke\n'
    board '{n}' ' . ' '401, turn: white'
    printf 'readyok\n'
    printf 'info depth 1 seldepth 2 nodes 20 nps N score cp 25 time T pv b1c3 \n'
    printf 'info depth 2 seldepth 4 nodes 79 nps N score cp 0 time T pv b1c3 g8f6 \n'
    printf 'bestmove b1c3\n\n20 legal moves:\n\n'
    printf 'na6 nc6 nf6 nh6 a6 a5 b6 b5 c6 c5 d6 d5 e6 e5 f6 f5 g6 g5 h6 h5 \nreadyok\n'
} >"$work/uci_long.out"
# The log's position record ends with the fen, the fifty-move count and the
# move number.
{
    printf 'uci\n'
    printf '>>> RECEIVED FROM GUI >>> position startpos moves%s\n' "$moveList"
    board '{n}' ' . ' x | sed -n '1,/^     a/p'
    printf '\n\nfen: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 800 401\n'
} >"$work/uci_long.log.head"

# xboard: the moves one per line in force mode, then the engine plays from
# move 401, and remove takes back two moves.
{
    echo xboard
    echo post
    echo force
    for ((i = 0; i < plies; ++i)); do echo "${shuffle[i % 4]}"; done
    echo ausgabe
    echo "ping 1"
    echo "time 0"
    echo go
    echo "#wait move"
    echo remove
    echo ausgabe
    echo "ping 2"
} >"$work/xboard_long.in"
{
    printf '\n'
    board '{n}' ' . ' '401, turn: white'
    printf 'pong 1\n'
    printf '1 25 T 20 b1c3 \n2 0 T 79 b1c3 g8f6 \n3 25 T 243 b1c3 g8f6 e2e4 \n'
    printf '4 0 T 1066 b1c3 g8f6 g1f3 d7d5 \n5 25 T 2284 b1c3 g8f6 g1f3 b8c6 e2e4 \n'
    printf 'move b1c3\n'
    board ' . ' '{n}' '400, turn: black'
    printf 'pong 2\n'
} >"$work/xboard_long.out"

bash "$here/../run_session.sh" "$zelk" "$work/xboard_long.in"

# The UCI log holds the whole game; only its first records are compared.
mkdir "$work/dump"
ZELK_SESSION_DUMP=$work/dump bash "$here/../run_session.sh" "$zelk" "$work/uci_long.in"
lines=$(wc -l <"$work/uci_long.log.head")
head -n "$lines" "$work/dump/uci_long.log" | cmp -s "$work/uci_long.log.head" - ||
    { echo "FAIL: the log's position record after $plies plies" >&2; exit 1; }
echo "long games passed"
