#!/usr/bin/env bash
# A short match of zelk against fairymax under Debian's xboard, run headless:
# zelk as an xboard engine, or as a UCI engine through polyglot as xboard runs
# UCI engines. Two games start from the start position and two from move 222
# of a long game, each pair with colours reversed. From the saved games and the
# traffic the test checks that every game ended on the board or by
# adjudication, without an illegal move, a time forfeit or a lost connection on
# zelk's side, and that zelk answered every request for a move.
# Usage: gui_match.sh ZELK xboard|uci
set -uo pipefail
zelk=$1
mode=$2
here=$(cd "$(dirname "$0")" && pwd)
games=4
export PATH=$PATH:/usr/games

fail() {
    echo "FAIL ($mode match): $*" >&2
    exit 1
}

for tool in xboard fairymax polyglot xvfb-run xauth; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/deps.sh test installs it"
done

work=$(mktemp -d)
keep() {
    # ZELK_MATCH_KEEP names a folder that receives the games and traffic.
    [ -n "${ZELK_MATCH_KEEP:-}" ] && cp -r "$work"/. "$ZELK_MATCH_KEEP"/
    rm -rf "$work"
}
trap keep EXIT
mkdir "$work/zelk" "$work/fairymax"
printf '[Zelk]\nLogging=true\n' >"$work/zelk/Zelk.cfg"
cp "$here/data/openings.pgn" "$work/"
cd "$work" || exit 1
# xboard keeps its settings in the home folder; this one is thrown away.
export HOME=$work

case $mode in
    xboard) protocol=() ;;
    uci) protocol=(-fUCI -adapterCommand "polyglot -noini -log true -lf $work/polyglot.log -ec \"%fcp\" -ed \"%fd\"") ;;
    *) fail "unknown protocol" ;;
esac

# Ten seconds a side for the whole game; xboard calls the flag itself. Games
# still running at move 300 are adjudicated drawn.
start=$SECONDS
timeout 300 xvfb-run -a -n $((100 + RANDOM % 800)) \
    xboard -noGUI -xexit -saveSettingsOnExit false -xponder \
    -mg "$games" -lgf openings.pgn -lgi -2 -matchPause 300 \
    -tc 0:10 -inc 0 -autoCallFlag true -adjudicateDrawMoves 300 \
    -fcp "$zelk" -fd "$work/zelk" -fn zelk "${protocol[@]}" \
    -scp fairymax -sd "$work/fairymax" -sn fairymax \
    -sgf games.pgn -debug -nameOfDebugFile xboard.debug >xboard.out 2>&1
status=$?
[ "$status" -eq 0 ] || fail "xboard ended with $status: $(grep -v aplay xboard.out | tail -n 5)"
[ -f games.pgn ] || fail "no games saved"

# One line per game: zelk's colour, the result, the number of moves and the
# comment that says how the game ended.
awk '
    function finish() {
        if (result == "") return
        ending = ""
        if (match(text, /\{[^{}]*\}[ \n]*(1-0|0-1|1\/2-1\/2|\*)[ \n]*$/)) {
            ending = substr(text, RSTART + 1, RLENGTH)
            sub(/\}.*/, "", ending)
        }
        moves = 0
        n = split(text, words, /[ \n]+/)
        for (i = 1; i <= n; i++) if (words[i] ~ /^[0-9]+\.$/) moves = words[i] + 0
        print colour "|" result "|" moves "|" ending
        result = ""; text = ""
    }
    /^\[Event / { finish() }
    /^\[White "zelk"\]/ { colour = "White" }
    /^\[Black "zelk"\]/ { colour = "Black" }
    /^\[Result / { result = $2; gsub(/[]"]/, "", result) }
    !/^\[/ { text = text " " $0 }
    END { finish() }
' games.pgn >summary

echo "$mode match in $((SECONDS - start)) s, zelk's colour | result | moves | ending:"
cat summary
[ "$(wc -l <summary)" -eq "$games" ] || fail "$(wc -l <summary) games saved instead of $games"

while IFS='|' read -r colour result moves ending; do
    [ -n "$colour" ] || fail "a game without zelk"
    case $result in 1-0 | 0-1 | 1/2-1/2) ;; *) fail "a game without a result: $result {$ending}" ;; esac
    [ -n "$ending" ] || fail "a game without a comment on its end"
    shopt -s nocasematch
    if [[ $ending =~ (White|Black)\ wins\ on\ time ]]; then
        # Only the opponent may lose on time.
        [ "${BASH_REMATCH[1]}" = "$colour" ] || fail "zelk lost on time: {$ending}"
    elif [[ $ending =~ illegal|time|disconnect|exit|crash|abort|false|forfeit|error|unexpected|resign ]]; then
        fail "a game ended with {$ending}"
    fi
    shopt -u nocasematch
done <summary

# The long games must really have gone past move 222.
longGames=$(awk -F'|' '$3 > 222' summary | wc -l)
[ "$longGames" -eq 2 ] || fail "$longGames games went past move 222 instead of 2"

# zelk's side of the traffic: no move refused, no error, a move in every game.
grep -a -E '^[0-9]+ <first ?: (Illegal move|Error|tellusererror)' xboard.debug &&
    fail "zelk refused a move or reported an error"
moves=$(grep -a -c -E '^[0-9]+ <first ?: move ' xboard.debug)
((moves >= games)) || fail "zelk played only $moves moves"
if [ "$mode" = uci ]; then
    gos=$(grep -a -c 'Adapter->Engine: go' polyglot.log)
    bestmoves=$(grep -a -c 'Engine->Adapter: bestmove' polyglot.log)
    [ "$gos" -eq "$bestmoves" ] || fail "$gos go commands but $bestmoves best moves"
    grep -a 'Engine->Adapter: .*Illegal move' polyglot.log && fail "zelk refused a move of a position line"
    longest=$(grep -a -o 'Adapter->Engine: position startpos moves.*' polyglot.log | awk '{ if (NF > n) n = NF } END { print n - 4 }')
    echo "zelk answered $bestmoves go commands; the longest position line held $longest moves"
fi
echo "$mode match passed"
