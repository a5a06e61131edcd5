#!/usr/bin/env bash
# Compares the engine's move-tree counts with an independent program on
# positions that no other test knows: from a few start positions, walks of
# pseudo-random legal moves (with a fixed seed) lead to new positions; for each,
# the engine's "divide" counts per root move must equal stockfish's "go perft"
# counts, and the engine's "fen" must read back stockfish's FEN unchanged.
#
#   oracle.sh <path-to-zelk> [depth] [walks per start position]
#
# Needs stockfish (the Debian package installs /usr/games/stockfish; STOCKFISH
# may name another binary). ORACLE_SEED varies the walks.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 <path-to-zelk> [depth] [walks]" >&2
    exit 2
fi
zelk=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
depth=${2:-4}
walks=${3:-5}
seed=${ORACLE_SEED:-20240611}
stockfish=${STOCKFISH:-/usr/games/stockfish}

if [ ! -x "$stockfish" ]; then
    echo "FAIL: the oracle needs stockfish at $stockfish (apt-get install stockfish)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

starts=(
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1"
    "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq - 7 20"
    "rnbqkbnr/pp1ppppp/8/2pP4/8/8/PPP1PPPP/RNBQKBNR b KQkq - 0 2"
)

# A linear congruential generator, so that the walks are the same on every run.
next_random() {
    seed=$(((seed * 1103515245 + 12345) % 2147483648))
}

# Walk i starts from starts[i % count] and is given a length of its own.
count=${#starts[@]}
total=$((count * walks))
declare -a base moves length
for ((i = 0; i < total; i++)); do
    base[i]=${starts[i % count]}
    moves[i]=""
    next_random
    length[i]=$((1 + seed % 40))
done

# One stockfish run per step of all walks: the legal moves of every current
# position, of which each walk takes one at random.
longest=40
for ((step = 0; step < longest; step++)); do
    : >"$work/commands"
    for ((i = 0; i < total; i++)); do
        printf 'position fen %s moves%s\ngo perft 1\n' "${base[i]}" "${moves[i]}" >>"$work/commands"
    done
    echo quit >>"$work/commands"
    "$stockfish" <"$work/commands" 2>/dev/null |
        awk '/^[a-h][1-8][a-h][1-8][qrbn]?: / { list = list " " substr($1, 1, length($1) - 1) }
             /^Nodes searched:/ { print list; list = "" }' >"$work/lists"
    mapfile -t lists <"$work/lists"
    if [ "${#lists[@]}" -ne "$total" ]; then
        echo "FAIL: stockfish answered ${#lists[@]} of $total move lists" >&2
        exit 1
    fi
    for ((i = 0; i < total; i++)); do
        [ "$step" -lt "${length[i]}" ] || continue
        read -r -a legal <<<"${lists[i]}"
        [ "${#legal[@]}" -gt 0 ] || continue
        next_random
        moves[i]="${moves[i]} ${legal[seed % ${#legal[@]}]}"
    done
done

# The positions reached, as stockfish writes their FEN.
: >"$work/commands"
for ((i = 0; i < total; i++)); do
    printf 'position fen %s moves%s\nd\n' "${base[i]}" "${moves[i]}" >>"$work/commands"
done
echo quit >>"$work/commands"
"$stockfish" <"$work/commands" 2>/dev/null | sed -n 's/^Fen: //p' >"$work/fens"
mapfile -t fens <"$work/fens"
if [ "${#fens[@]}" -ne "$total" ]; then
    echo "FAIL: stockfish gave ${#fens[@]} of $total FENs" >&2
    exit 1
fi

# Stockfish's counts per root move, one block per position.
{
    echo "setoption name Threads value 1"
    for fen in "${fens[@]}"; do printf 'position fen %s\ngo perft %d\n' "$fen" "$depth"; done
    echo quit
} >"$work/commands"
"$stockfish" <"$work/commands" 2>/dev/null |
    awk -v dir="$work" -v n=0 '
        /^[a-h][1-8][a-h][1-8][qrbn]?: / { sub(":", ""); print > (dir "/sf." n) }
        /^Nodes searched:/ { print "total " $3 > (dir "/sf." n); close(dir "/sf." n); n++ }'

# The engine's counts: its FEN, then divide. Promotions come as four lines with
# the same squares, always queen, rook, bishop, knight, which names them.
{
    for fen in "${fens[@]}"; do printf 'setboard %s\nfen\ndivide %d\n' "$fen" "$depth"; done
    echo quit
} >"$work/input"
# An empty settings file in zelk's folder: the defaults, without the missing
# file's warning, and nothing read from the user's settings folder.
: >"$work/Zelk.cfg"
status=0
(cd "$work" && "$zelk" <"$work/input" >"$work/output" 2>"$work/errors") || status=$?
if [ "$status" -ne 0 ] || [ -s "$work/errors" ]; then
    echo "FAIL: the engine ended with exit code $status" >&2
    cat "$work/errors" >&2
    exit 1
fi
awk -v dir="$work" -v n=-1 '
    # Runs of lines with equal squares are the four promotions of one pawn move:
    # queen, rook, bishop, knight.
    function finish(   k, run, j) {
        for (k = 1; k <= m; k += run) {
            run = 1
            while (k + run <= m && squares[k + run] == squares[k]) run++
            for (j = 0; j < run; j++)
                print squares[k + j] (run > 1 ? substr("qrbn", j + 1, 1) : "") " " counts[k + j] > file
        }
        print "total " nodes > file
        close(file)
        m = 0
        nodes = ""
    }
    /^fen: / {
        if (n >= 0) finish()
        n++
        file = dir "/zelk." n
        fen = $0
        sub(/^fen: /, "", fen)
        print fen > (dir "/zelkfen." n)
        close(dir "/zelkfen." n)
        next
    }
    /^[a-h][1-8][a-h][1-8] [0-9]+$/ { m++; squares[m] = $1; counts[m] = $2; next }
    /^Nodes: / { nodes = $2 }
    END { if (n >= 0) finish() }' "$work/output"

failed=0
for ((i = 0; i < total; i++)); do
    fen=${fens[i]}
    zelk_fen=$(cat "$work/zelkfen.$i" 2>/dev/null || true)
    if [ "$zelk_fen" != "$fen" ]; then
        echo "FAIL: the engine reads \"$fen\" back as \"$zelk_fen\"" >&2
        failed=1
    fi
    sort "$work/zelk.$i" >"$work/zelk.sorted" 2>/dev/null || : >"$work/zelk.sorted"
    sort "$work/sf.$i" >"$work/sf.sorted"
    if ! cmp -s "$work/zelk.sorted" "$work/sf.sorted"; then
        echo "FAIL: divide $depth differs from stockfish for $fen (reached by:${moves[i]})" >&2
        diff -u --label stockfish --label zelk "$work/sf.sorted" "$work/zelk.sorted" >&2 || true
        failed=1
    fi
done
if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "ok: $total positions agree with stockfish at depth $depth (seed ${ORACLE_SEED:-20240611})"
