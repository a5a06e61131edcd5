#!/usr/bin/env bash
# Soak: N games of zelk against fairymax, or against a second zelk started in
# the same folder (self-play), under Debian's xboard, run headless, as an xboard
# engine and as a UCI engine through polyglot, at a fast time control with an
# increment, with zelk's logging on. Each pair of games starts from one random
# opening of a few moves, with colours reversed. Prints the score, the lowest
# time each engine had left on its clock after a move, and every abnormal ending
# (time loss, illegal move, crash, disconnect, stalled game, a log lost or
# shared) with the side that caused it. Not a test: it only reports; the exit
# status is 1 when zelk caused an abnormal ending.
# Usage: bench/soak.sh ZELK [GAMES] [xboard|uci|both] [BASE_SECONDS] [INCREMENT] [SEED] [fairymax|self]
#   defaults: 10 games per protocol, both protocols, 5 seconds plus 0.1 a move,
#   against fairymax
#   SOAK_KEEP names a folder that receives the games and the traffic.
set -uo pipefail
zelk=$(realpath "$1")
games=${2:-10}
which=${3:-both}
base=${4:-5}
increment=${5:-0.1}
seed=${6:-1}
opponent=${7:-fairymax}
case $opponent in
    fairymax) rival=fairymax ;;
    self) rival=zelk-2 ;;
    *) echo "unknown opponent $opponent" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
export PATH=$PATH:/usr/games

for tool in xboard fairymax polyglot xvfb-run xauth python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; scripts/deps.sh test installs it" >&2; exit 2; }
done

zelkFaults=0
# An abnormal ending zelk caused: noted in the match's list (the caller's
# abnormal array) and counted.
zelkFault() {
    abnormal+=("$1")
    zelkFaults=$((zelkFaults + 1))
}

# Openings: a few random legal moves from the start, one per pair of games.
make_openings() {
    python3 - "$1" "$2" "$here/../fuzz" <<'EOF'
import random, sys
sys.path.insert(0, sys.argv[3])
from chess_rules import Board
rng = random.Random(int(sys.argv[2]))
out = []
for n in range(int(sys.argv[1])):
    board, moves = Board(), []
    for _ in range(rng.randint(4, 8)):
        legal = board.legal_moves()
        move = rng.choice(legal)
        moves.append(move)
        board.apply(move)
    text = " ".join(("%d. " % (i // 2 + 1) if i % 2 == 0 else "") + m for i, m in enumerate(moves))
    out.append('[Event "Soak opening %d"]\n[Site "?"]\n[Date "????.??.??"]\n[Round "-"]\n'
               '[White "?"]\n[Black "?"]\n[Result "*"]\n\n%s *\n' % (n + 1, text))
print("\n".join(out))
EOF
}

soak() {
    local mode=$1 work status start
    work=$(mktemp -d)
    mkdir "$work/zelk" "$work/fairymax"
    printf '[Zelk]\nLogging=true\n' >"$work/zelk/Zelk.cfg"
    make_openings $(((games + 1) / 2)) "$seed" >"$work/openings.pgn"
    local protocol=() second=(-scp fairymax -sd "$work/fairymax" -sn fairymax)
    # Each adapter logs to a file named after its engine: %fn and %fd stand for
    # the second engine's name and folder when xboard starts the second one.
    [ "$mode" = uci ] && protocol=(-fUCI -adapterCommand "polyglot -noini -log true -lf \"$work/polyglot.%fn.log\" -ec \"%fcp\" -ed \"%fd\"")
    if [ "$opponent" = self ]; then
        # Both engines in one folder, as tournament managers run self-play.
        second=(-scp "$zelk" -sd "$work/zelk" -sn "$rival")
        [ "$mode" = uci ] && second+=(-sUCI)
    fi

    # A game may run to move 300 (then adjudicated drawn); allow each one its
    # two full clocks and a margin before the whole match counts as stalled.
    local perGame limit
    perGame=$(awk -v b="$base" -v i="$increment" 'BEGIN { printf "%d", 2 * (b + 300 * i) + 30 }')
    limit=$((games * perGame + 60))
    start=$SECONDS
    (
        cd "$work" && HOME=$work timeout "$limit" xvfb-run -a -n $((100 + RANDOM % 800)) \
            xboard -noGUI -xexit -saveSettingsOnExit false -xponder \
            -mg "$games" -lgf openings.pgn -lgi -2 -matchPause 300 \
            -tc "0:$(printf '%02d' "$base")" -inc "$increment" -autoCallFlag true -adjudicateDrawMoves 300 \
            -fcp "$zelk" -fd "$work/zelk" -fn zelk "${protocol[@]}" "${second[@]}" \
            -sgf games.pgn -debug -nameOfDebugFile xboard.debug >xboard.out 2>&1
    )
    status=$?
    local elapsed=$((SECONDS - start))

    # One line per game: zelk's colour, the result, the number of moves and the
    # comment on how it ended.
    touch "$work/games.pgn"
    awk -f "$here/../tests/protocol/pgn_summary.awk" "$work/games.pgn" >"$work/summary"

    local wins=0 draws=0 losses=0 played abnormal=()
    played=$(wc -l <"$work/summary")
    while IFS='|' read -r colour result moves ending; do
        case $result in
            1-0) [ "$colour" = White ] && wins=$((wins + 1)) || losses=$((losses + 1)) ;;
            0-1) [ "$colour" = Black ] && wins=$((wins + 1)) || losses=$((losses + 1)) ;;
            1/2-1/2) draws=$((draws + 1)) ;;
        esac
        local culprit=""
        shopt -s nocasematch
        if [[ $ending =~ (White|Black)\ wins\ on\ time ]]; then
            [ "${BASH_REMATCH[1]}" = "$colour" ] && culprit=$rival || culprit=zelk
            abnormal+=("time loss by $culprit (zelk $colour, move $moves): {$ending}")
        elif [[ $result = '*' ]] || [[ $ending =~ illegal|disconnect|exit|crash|abort|false|forfeit|error|unexpected|resign|stall ]]; then
            # The side named in the comment caused it; "xboard exit" or no result is a stalled game.
            if [[ $ending =~ ($rival|zelk) ]]; then culprit=${BASH_REMATCH[1],,}
            elif [[ $ending =~ (White|Black) ]]; then
                # "Black's connection/illegal move/...": the side that lost by it.
                if [[ $ending =~ ^(White|Black)\ wins ]]; then
                    [ "${BASH_REMATCH[1]}" = "$colour" ] && culprit=$rival || culprit=zelk
                else
                    [[ $ending =~ (White|Black) ]] && { [ "${BASH_REMATCH[1]}" = "$colour" ] && culprit=zelk || culprit=$rival; }
                fi
            else culprit=unknown
            fi
            abnormal+=("$result by $culprit (zelk $colour, move $moves): {$ending}")
        fi
        shopt -u nocasematch
        [ "$culprit" = zelk ] || [ "$culprit" = zelk-2 ] && zelkFaults=$((zelkFaults + 1))
    done <"$work/summary"

    if [ "$played" -lt "$games" ]; then
        zelkFault "stalled: $played of $games games finished (xboard status $status after ${elapsed} s)"
    fi
    # zelk's side of the traffic.
    local refused bestmoves=0
    local engines='first ?'
    [ "$opponent" = self ] && engines='first ?|second'
    refused=$(grep -a -c -E "^[0-9]+ <($engines): (Illegal move|Error|tellusererror)" "$work/xboard.debug" 2>/dev/null)
    if [ "${refused:-0}" -gt 0 ]; then
        zelkFault "zelk refused a move or reported an error $refused times"
    fi
    if [ "$mode" = uci ]; then
        local gos
        gos=$(cat "$work"/polyglot.*.log 2>/dev/null | grep -a -c 'Adapter->Engine: go')
        bestmoves=$(cat "$work"/polyglot.*.log 2>/dev/null | grep -a -c 'Engine->Adapter: bestmove')
        if [ "$gos" -ne "$bestmoves" ]; then
            zelkFault "$gos go commands but $bestmoves best moves from zelk"
        fi
    fi

    # Logging is on: each zelk writes a log of its own, with one header, and over
    # UCI the logs together hold every best move the adapters read, each whole.
    local logs=("$work/zelk/Zelk.log") log name
    [ "$opponent" = self ] && logs+=("$work/zelk/Zelk-2.log")
    for log in "${logs[@]}"; do
        name=$(basename "$log")
        if [ ! -f "$log" ]; then
            zelkFault "no $name in the engines' folder"
        elif [ "$(grep -a -c '^date: ' "$log")" -ne 1 ]; then
            zelkFault "$name holds $(grep -a -c '^date: ' "$log") headers instead of one"
        fi
    done
    if [ -e "$work/zelk/Zelk-$((${#logs[@]} + 1)).log" ]; then
        zelkFault "more logs than engines: $(ls "$work/zelk")"
    fi
    if [ "$mode" = uci ]; then
        local logged whole
        logged=$(cat "${logs[@]}" 2>/dev/null | grep -a -c 'bestmove')
        whole=$(cat "${logs[@]}" 2>/dev/null | grep -a -c -E '^<<< SENT TO GUI <<< bestmove [a-h][1-8][a-h][1-8][qrbn]?$')
        if [ "$logged" -ne "$bestmoves" ] || [ "$whole" -ne "$bestmoves" ]; then
            zelkFault "the logs hold $whole whole best-move records ($logged in all) for $bestmoves best moves"
        fi
    fi

    # The lowest time each zelk had left after a move, before its increment:
    # xboard sends an engine its clock (time, in centiseconds) before each of
    # its moves, which is the clock after its last move plus the increment.
    local lowest
    lowest=$(awk -v self="$opponent" -v inc="$increment" '
        function seen(engine, n) {
            if (started[engine]++ == 0) return
            n = n - inc * 100
            if (!(engine in low) || n < low[engine]) low[engine] = n
        }
        / >first : new$/ { started["zelk"] = 0 }
        self == "self" && / >second: new$/ { started["zelk-2"] = 0 }
        / >first : time [0-9]+$/ { seen("zelk", $NF) }
        self == "self" && / >second: time [0-9]+$/ { seen("zelk-2", $NF) }
        END { for (e in low) { printf "%s%s %.2f s", sep, e, low[e] / 100; sep = ", " } }' "$work/xboard.debug" 2>/dev/null)

    local score
    score=$(awk -v w="$wins" -v d="$draws" 'BEGIN { printf "%.1f", w + d / 2 }')
    echo "$mode: $played games in ${elapsed} s at $base s + $increment s: zelk $score - $rival" \
         "$(awk -v l="$losses" -v d="$draws" 'BEGIN { printf "%.1f", l + d / 2 }')" \
         "(+$wins =$draws -$losses), abnormal endings: ${#abnormal[@]}"
    echo "  lowest clock after a move: ${lowest:-none seen}"
    # polyglot reads xboard's increment as whole seconds: a smaller one reaches
    # the UCI engine as none, though xboard still adds it to the clocks.
    [ "$mode" = uci ] && [[ $increment =~ ^0*\. ]] && echo "  (polyglot passed no increment to zelk: below one second)"
    local line
    for line in "${abnormal[@]}"; do echo "  $line"; done
    [ -n "${SOAK_KEEP:-}" ] && mkdir -p "$SOAK_KEEP/$mode" && cp -r "$work"/. "$SOAK_KEEP/$mode"/
    rm -rf "$work"
}

case $which in
    both) soak xboard; soak uci ;;
    xboard | uci) soak "$which" ;;
    *) echo "unknown protocol $which" >&2; exit 2 ;;
esac
[ "$zelkFaults" -eq 0 ]
