#!/usr/bin/env bash
# A short match of zelk against fairymax under Debian's xboard, run headless:
# zelk as an xboard engine, or as a UCI engine through polyglot as xboard runs
# UCI engines. Two games start from the start position and two from move 222
# of a long game, each pair with colours reversed. From the saved games and the
# traffic the test checks that every game ended on the board or by
# adjudication, without an illegal move, a time forfeit or a lost connection on
# zelk's side, that zelk answered every request for a move, and that two games
# went on past move 222 without a fault of zelk's.
#
# The opponent's faults are not zelk's: a game that fairymax loses on time, by
# an illegal move or by leaving is no failure. Should such a game cut a long
# game short before it got past move 222, the match is played again, up to
# three times in all, until two long games have been seen.
# Usage: gui_match.sh ZELK xboard|uci
set -uo pipefail
zelk=$1
mode=$2
here=$(cd "$(dirname "$0")" && pwd)
games=4
attempts=${ZELK_MATCH_ATTEMPTS:-3}
longWanted=2
export PATH=$PATH:/usr/games

fail() {
    echo "FAIL ($mode match): $*" >&2
    exit 1
}

for tool in xboard fairymax polyglot xvfb-run xauth; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/deps.sh test installs it"
done
case $mode in xboard | uci) ;; *) fail "unknown protocol" ;; esac

top=$(mktemp -d)
keep() {
    # ZELK_MATCH_KEEP names a folder that receives the games and traffic.
    [ -n "${ZELK_MATCH_KEEP:-}" ] && cp -r "$top"/. "$ZELK_MATCH_KEEP"/
    rm -rf "$top"
}
trap keep EXIT

# Plays one match in the folder $1: games.pgn, xboard.debug and, for UCI,
# polyglot.log end up there.
playMatch() {
    local work=$1 status
    mkdir -p "$work/zelk" "$work/fairymax"
    printf '[Zelk]\nLogging=true\n' >"$work/zelk/Zelk.cfg"
    cp "$here/data/openings.pgn" "$work/"
    local protocol=()
    [ "$mode" = uci ] &&
        protocol=(-fUCI -adapterCommand "polyglot -noini -log true -lf $work/polyglot.log -ec \"%fcp\" -ed \"%fd\"")
    # Ten seconds for zelk's whole game and twenty for fairymax's, each with a
    # tenth of a second more per move; xboard calls the flag itself. fairymax
    # takes the 443 moves of the long game slowly, many seconds on a busy
    # machine, and its clock already runs then: the odds keep it from losing
    # on time at once. Games still running at move 300 are adjudicated drawn.
    # xboard keeps its settings in the home folder; this one is thrown away.
    (cd "$work" && HOME=$work timeout 400 xvfb-run -a -n $((100 + RANDOM % 800)) \
        xboard -noGUI -xexit -saveSettingsOnExit false -xponder \
        -mg "$games" -lgf openings.pgn -lgi -2 -matchPause 300 \
        -tc 0:20 -inc 0.1 -firstTimeOdds 2 -autoCallFlag true -adjudicateDrawMoves 300 \
        -fcp "$zelk" -fd "$work/zelk" -fn zelk "${protocol[@]}" \
        -scp fairymax -sd "$work/fairymax" -sn fairymax \
        -sgf games.pgn -pgnExtendedInfo true -debug -nameOfDebugFile xboard.debug >"$work/xboard.out" 2>&1)
    status=$?
    [ "$status" -eq 0 ] || fail "xboard ended with $status: $(grep -v aplay "$work/xboard.out" | tail -n 5)"
    [ -f "$work/games.pgn" ] || fail "no games saved"
}

# One line per game of games.pgn: zelk's colour, the result, the number of
# moves and the comment that says how the game ended.
summarise() {
    awk -f "$here/pgn_summary.awk" "$1"
}

# Whose fault ended a game: none, zelk or opponent. A loss on time names the
# winner; any other abnormal ending is the fault of the side that lost, or of
# the program it names. An abnormal ending without a loser is held against zelk.
faultOf() {
    local colour=$1 result=$2 ending=$3 loser=""
    shopt -s nocasematch
    if [[ $ending =~ (White|Black)\ wins\ on\ time ]]; then
        [ "${BASH_REMATCH[1]}" = White ] && loser=Black || loser=White
    elif [[ $ending =~ illegal|time|disconnect|exit|crash|abort|false|forfeit|error|unexpected|resign ]]; then
        if [[ $ending =~ fairymax ]]; then
            loser=opponent
        elif [[ ! $ending =~ zelk ]]; then
            case $result in 1-0) loser=Black ;; 0-1) loser=White ;; esac
        fi
        [ -n "$loser" ] || loser=$colour
    fi
    shopt -u nocasematch
    if [ -z "$loser" ]; then
        echo none
    elif [ "$loser" = "$colour" ]; then
        echo zelk
    else
        echo opponent
    fi
}

# Checks one played match; adds the long games it proves to longSeen and the
# opponent's faults to opponentFaults.
judge() {
    local work=$1 colour result moves ending fault
    summarise "$work/games.pgn" >"$work/summary"
    echo "$mode match in $work: zelk's colour | result | moves | ending | fault:"
    while IFS='|' read -r colour result moves ending; do
        echo "$colour|$result|$moves|$ending|$(faultOf "$colour" "$result" "$ending")"
    done <"$work/summary"
    [ "$(wc -l <"$work/summary")" -eq "$games" ] || fail "$(wc -l <"$work/summary") games saved instead of $games"

    while IFS='|' read -r colour result moves ending; do
        [ -n "$colour" ] || fail "a game without zelk"
        case $result in 1-0 | 0-1 | 1/2-1/2) ;; *) fail "a game without a result: $result {$ending}" ;; esac
        [ -n "$ending" ] || fail "a game without a comment on its end"
        fault=$(faultOf "$colour" "$result" "$ending")
        case $fault in
            zelk) fail "zelk's fault ended a game: {$ending}" ;;
            opponent) opponentFaults=$((opponentFaults + 1)) ;;
        esac
        # A game that went on past move 222 shows zelk playing a long game.
        ((moves > 222)) && longSeen=$((longSeen + 1))
    done <"$work/summary"

    # zelk's side of the traffic: no move refused, no error, a move in every game.
    grep -a -E '^[0-9]+ <first ?: (Illegal move|Error|tellusererror|warning)' "$work/xboard.debug" &&
        fail "zelk refused a move or reported an error"
    local moveCount
    moveCount=$(grep -a -c -E '^[0-9]+ <first ?: move ' "$work/xboard.debug")
    ((moveCount >= games)) || fail "zelk played only $moveCount moves"
    if [ "$mode" = xboard ]; then
        # Every feature zelk announces is accepted, its name among them.
        grep -a -E '^[0-9]+ >first ?: rejected' "$work/xboard.debug" && fail "xboard rejected a feature of zelk's"
        grep -a -q -E '^[0-9]+ >first ?: accepted myname' "$work/xboard.debug" || fail "xboard did not take zelk's name"
        # zelk's thinking reaches the saved games: each of its moves that it
        # searched carries the depth and time of its last finished iteration.
        local thought
        thought=$(grep -a -o -E '\{[-+]?[0-9]+\.[0-9]+/[1-9][0-9]* [0-9.]+s?\}' "$work/games.pgn" | wc -l)
        ((thought >= moveCount / 2)) || fail "only $thought move comments with a depth and a time for $moveCount moves"
        echo "$thought moves with depth and time in the saved games"
    fi
    if [ "$mode" = uci ]; then
        local gos bestmoves longest
        gos=$(grep -a -c 'Adapter->Engine: go' "$work/polyglot.log")
        bestmoves=$(grep -a -c 'Engine->Adapter: bestmove' "$work/polyglot.log")
        [ "$gos" -eq "$bestmoves" ] || fail "$gos go commands but $bestmoves best moves"
        grep -a 'Engine->Adapter: .*Illegal move' "$work/polyglot.log" && fail "zelk refused a move of a position line"
        longest=$(grep -a -o 'Adapter->Engine: position startpos moves.*' "$work/polyglot.log" |
            awk '{ if (NF > n) n = NF } END { print n - 4 }')
        echo "zelk answered $bestmoves go commands; the longest position line held $longest moves"
    fi
}

start=$SECONDS
longSeen=0
opponentFaults=0
for ((attempt = 1; ; ++attempt)); do
    playMatch "$top/match$attempt"
    judge "$top/match$attempt"
    ((longSeen >= longWanted)) && break
    # Only the opponent's faults earn another match.
    ((opponentFaults > 0 && attempt < attempts)) || break
    echo "fairymax's faults cut the long games short; playing the match again"
done
echo "$mode match: $attempt match(es) in $((SECONDS - start)) s, $opponentFaults game(s) ended by fairymax's fault"
((longSeen >= longWanted)) || fail "$longSeen games went past move 222 instead of $longWanted"
echo "$mode match passed"
