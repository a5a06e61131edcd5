#!/usr/bin/env bash
# Writes openings.pgn, the games the GUI matches start from: the start position,
# and a long legal game without captures, in coordinate notation, from which the
# engines play on after move 222. Stockfish serves as the move generator. In the
# long game no position occurs twice and a pawn moves at least every 40 plies,
# so xboard adjudicates neither a repetition nor a fifty-move draw; it ends right
# after a pawn move, with every piece on the board and no side clearly lost.
# Not run by the tests; run it only to make a new file:
#   make_openings.sh [plies] > openings.pgn      (default 440 plies)
set -euo pipefail
target=${1:-440}
engine=${STOCKFISH:-/usr/games/stockfish}

coproc SF { "$engine"; }
sf() { printf '%s\n' "$@" >&"${SF[1]}"; }

# After the given moves: the FEN, whether the side to move is in check, the
# legal moves, and the board (square name -> piece letter).
declare -A board
files=abcdefgh
query() {
    local line placement rank=8 file=0 c i
    sf "position startpos moves $*" d
    while read -r line <&"${SF[0]}"; do
        case $line in
            Fen:*) fen=${line#Fen: } ;;
            Checkers:*) checkers=${line#Checkers:}; checkers=${checkers// /}; break ;;
        esac
    done
    sf "go perft 1"
    legal=()
    while read -r line <&"${SF[0]}"; do
        case $line in "Nodes searched"*) break ;; ?*:\ 1) legal+=("${line%%:*}") ;; esac
    done
    board=()
    placement=${fen%% *}
    for ((i = 0; i < ${#placement}; ++i)); do
        c=${placement:i:1}
        case $c in
            /) rank=$((rank - 1)); file=0 ;;
            [1-8]) file=$((file + c)) ;;
            *) board[${files:file:1}$rank]=$c; file=$((file + 1)) ;;
        esac
    done
}

# The side to move has no mate within a short search and is not lost either.
balanced() {
    local line score=""
    sf "go depth 10"
    while read -r line <&"${SF[0]}"; do
        case $line in "info depth"*" score "*) score=${line#* score } ;; bestmove*) break ;; esac
    done
    set -- $score
    [ "$1" = cp ] && ((${2#-} < 200))
}

seed=12345
nextRandom() { seed=$(((seed * 1103515245 + 12345) % 2147483648)); random=$((seed / 65536)); }

declare -A seen
moves=()
sincePawn=0
query
seen["${fen% * *}"]=1
while :; do
    n=${#moves[@]}
    ((n >= target && sincePawn == 0)) && balanced && break
    # Quiet moves only, pawn pushes apart: they are spent sparingly.
    pawnMoves=()
    pieceMoves=()
    for m in "${legal[@]}"; do
        [ -z "${board[${m:2:2}]:-}" ] || continue
        p=${board[${m:0:2}]}
        if [[ $p == [Pp] ]]; then
            [ "${m:0:1}" = "${m:2:1}" ] && [ ${#m} -eq 4 ] && pawnMoves+=("$m:$p")
        else
            pieceMoves+=("$m:$p")
        fi
    done
    if (((sincePawn >= 30 || n + 1 >= target) && ${#pawnMoves[@]} > 0)); then
        candidates=("${pawnMoves[@]}")
    elif ((${#pieceMoves[@]} > 0)); then
        candidates=("${pieceMoves[@]}")
    else
        candidates=("${pawnMoves[@]}")
    fi
    count=${#candidates[@]}
    ((count > 0)) || { echo "no quiet move after $n plies" >&2; exit 1; }
    # The first candidate from a random start that leads to a new position
    # without check.
    nextRandom
    start=$((random % count))
    chosen=""
    for ((k = 0; k < count; ++k)); do
        m=${candidates[$(((start + k) % count))]}
        mover=${m#*:}
        m=${m%:*}
        query "${moves[@]}" "$m"
        key=${fen% * *}
        if [ -z "${seen[$key]:-}" ] && [ -z "$checkers" ] && ((${#legal[@]} > 0)); then
            chosen=$m
            break
        fi
    done
    [ -n "$chosen" ] || { echo "no new position after $n plies" >&2; exit 1; }
    seen[$key]=1
    moves+=("$chosen")
    if [[ $mover == [Pp] ]]; then sincePawn=0; else sincePawn=$((sincePawn + 1)); fi
    ((sincePawn < 40)) || { echo "no pawn move for 40 plies at ply $n" >&2; exit 1; }
done
sf quit

tags() {
    printf '[Event "%s"]\n[Site "?"]\n[Date "????.??.??"]\n[Round "-"]\n' "$1"
    printf '[White "?"]\n[Black "?"]\n[Result "*"]\n\n'
}
tags "From the start position"
printf '*\n\n'
tags "A game of $(((${#moves[@]} + 1) / 2)) moves without captures"
for ((i = 0; i < ${#moves[@]}; ++i)); do
    ((i % 2 == 0)) && printf '%d. ' $((i / 2 + 1))
    printf '%s ' "${moves[$i]}"
    ((i % 12 == 11)) && printf '\n'
done
printf '*\n'
