#!/usr/bin/env bash
# A console game far longer than the undo stack: knight and king moves typed
# at the prompt, thousands of half-moves in all. The engine must stay alive to
# the end (a stray write past an array shows as a crash or, under
# AddressSanitizer, as a report and a failed exit code) and must still take
# commands afterwards.
#
#   long_game.sh <path-to-zelk>
#
# White's knight shuffles a1-b3-a1 beside its king, where nothing can take it
# or block it; the black king shuffles h8-g8-h8. Whether or not the engine
# answers each typed move itself, White's moves stay legal and the game goes on.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <path-to-zelk>" >&2
    exit 2
fi
zelk=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cycles=1100  # four typed moves each

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    echo "sd 2"
    echo "setboard 7k/8/8/8/8/8/K7/N7 w - - 0 1"
    for ((i = 0; i < cycles; i++)); do
        printf 'a1b3\nh8g8\nb3a1\ng8h8\n'
    done
    echo "fen"
    echo "stack"
    echo "new"
    echo "fen"
    echo "quit"
} >"$work/input"

# An empty settings file in zelk's folder: the defaults, without the missing
# file's warning, and nothing read from the user's settings folder.
: >"$work/Zelk.cfg"
status=0
(cd "$work" && "$zelk" <"$work/input" >"$work/output" 2>"$work/errors") || status=$?
if [ "$status" -ne 0 ] || [ -s "$work/errors" ]; then
    echo "FAIL: exit code $status" >&2
    tail -c 2000 "$work/errors" >&2
    exit 1
fi

# The moves of the game as the stack lists them: far more than 250.
plies=$(grep -c '^von: ' "$work/output" || true)
echo "game of $plies half-moves on the stack"
if [ "$plies" -le 250 ]; then
    echo "FAIL: the game should have passed 250 half-moves" >&2
    exit 1
fi

# After the game the console still answers: the last two fen lines are the
# final game position and the new game.
mapfile -t fens < <(grep '^fen: ' "$work/output")
if [ "${#fens[@]}" -ne 2 ]; then
    echo "FAIL: expected two fen lines, got ${#fens[@]}" >&2
    exit 1
fi
case "${fens[0]}" in
    "fen: "*"/K7/"*) ;;
    *)
        echo "FAIL: unexpected final position: ${fens[0]}" >&2
        exit 1
        ;;
esac
if [ "${fens[1]}" != "fen: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" ]; then
    echo "FAIL: new did not set up the start position: ${fens[1]}" >&2
    exit 1
fi
echo "ok long game"
