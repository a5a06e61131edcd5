#!/usr/bin/env bash
# Input at its limits, in cases that session files cannot hold: thousands of
# lines sent while a UCI search runs and one line of 70 KB during xboard
# analysis, after which stop and exit must still be seen; thousands of engine
# moves in a row, which must stop at the undo stack's bound like the GUI's
# moves do; and the end of input during the console's searches: it ends an
# analysis (how many iterations come before depends on when the end is
# noticed, so only the shape of the output is checked) and waits for a reply.
# Usage: input_limits.sh ZELK
set -euo pipefail
zelk=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL (input limits): $*" >&2
    exit 1
}

whiteFirstMoves='a2a3|a2a4|b2b3|b2b4|c2c3|c2c4|d2d3|d2d4|e2e3|e2e4|f2f3|f2f4|g2g3|g2g4|h2h3|h2h4|b1a3|b1c3|g1f3|g1h3'

# UCI: five thousand lines (over 100 KB) come while the search runs: isready,
# answered at once, and words that name no command, passed over; the stop
# after them still ends the search, and then the loop answers the words. The
# position line behind the stop waits for the loop too.
{
    echo "#drop-thinking"
    echo '#compare-after uciok\n'
    echo uci
    echo "position startpos"
    echo "go infinite"
    echo "#wait info depth 2 seldepth"
    for ((i = 0; i < 2500; ++i)); do
        echo isready
        echo "  nocommand with some words after it"
    done
    echo stop
    echo "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5"
    echo "#wait bestmove"
    echo show
    echo isready
} >"$work/uci_lines.in"
{
    for ((i = 0; i < 2500; ++i)); do echo readyok; done
    echo "~ bestmove ($whiteFirstMoves)"
    for ((i = 0; i < 2500; ++i)); do printf '\nIllegal move: nocommand\n'; done
    printf '\n30 legal moves:\n\n'
    printf 'ke7 rb8 qe7 qf6 qg5 qh4 be7 bd6 bc5 bb4 ba3 nf6 ne7 nh6 a6 a5 b6 d6 d5 f6 f5 g6 g5 h6 h5 nb4 na5 ne7 nd4 nb8 \n'
    echo readyok
} >"$work/uci_lines.out"
bash "$here/../run_session.sh" "$zelk" "$work/uci_lines.in"

# xboard: a line of 70 KB arrives during analysis. It is cut at the loop's
# limit, the rest dropped, and the exit after it ends the analysis.
{
    echo "#drop-thinking"
    echo xboard
    echo analyze
    echo "#wait 3 "
    head -c 70000 /dev/zero | tr '\0' a
    echo
    echo exit
    echo "ping 1"
    echo "#wait pong 1"
} >"$work/xboard_line.in"
{
    printf '\n\nIllegal move: %s\n' "$(head -c 199 /dev/zero | tr '\0' a)"
    echo "pong 1"
} >"$work/xboard_line.out"
bash "$here/../run_session.sh" "$zelk" "$work/xboard_line.in"

# xboard: a game of bare kings filled up to one move below the undo stack's
# bound in force mode. The engine's move takes the last place; a GUI move that
# would leave the engine no room for its answer is refused, and so is a go
# when the stack is full. The kings shuffle a1-a2 and h8-h7.
plies=3838
shuffle=(a1a2 h8h7 a2a1 h7h8)
{
    echo "#drop-thinking"
    echo xboard
    echo "setboard 7k/8/8/8/8/8/8/K7 w - - 0 1"
    echo force
    for ((i = 0; i < plies; ++i)); do echo "${shuffle[i % 4]}"; done
    echo go
    echo "#wait move"
    echo h7h8
    echo go
    echo "#wait move"
    echo go
    echo "ping 1"
} >"$work/xboard_bound.in"
{
    echo
    echo "~ move a2(a1|a3|b1|b2|b3)"
    echo "Error (game too long): h7h8"
    echo "~ move h7(h8|g8|g7|g6|h6)"
    echo "Error (game too long): go"
    echo "pong 1"
} >"$work/xboard_bound.out"
bash "$here/../run_session.sh" "$zelk" "$work/xboard_bound.in"

# UCI: go after go from one position of bare kings. go searches the position
# that position set and leaves it as it was, so every answer is a move of the
# white king from a1, however many come.
# An empty settings file in zelk's folder: the defaults, without the missing
# file's warning, and nothing read from the user's settings folder.
: >"$work/Zelk.cfg"
gos=4200
{
    echo uci
    echo "position fen 7k/8/8/8/8/8/8/K7 w - - 0 1"
    for ((i = 0; i < gos; ++i)); do echo go; done
    echo isready
} >"$work/uci_bound.in"
status=0
(cd "$work" && "$zelk" <uci_bound.in >uci_bound.output 2>uci_bound.errors) || status=$?
[ "$status" -eq 0 ] || fail "zelk ended with $status after $gos go commands: $(tail -c 1000 "$work/uci_bound.errors")"
[ -s "$work/uci_bound.errors" ] && fail "zelk wrote to its error stream: $(tail -c 1000 "$work/uci_bound.errors")"
answers=$(grep -c '^bestmove a1\(a2\|b1\|b2\)$' "$work/uci_bound.output" || true)
echo "$gos go commands: $answers moves of the white king from a1"
[ "$answers" -eq "$gos" ] || fail "$answers white king moves from a1 for $gos go commands"
[ "$(grep -c '^readyok$' "$work/uci_bound.output")" -eq 1 ] || fail "isready was not answered once"

# UCI: a game longer than the undo stack holds is still set up in full, so the
# answer is a move of the side to move: after 3,901 plies of knight moves from
# the start, Black's.
knights=(g1f3 g8f6 f3g1 f6g8)
{
    echo uci
    printf 'position startpos moves'
    for ((i = 0; i < 3901; ++i)); do printf ' %s' "${knights[i % 4]}"; done
    printf '\n'
    echo "go depth 2"
    echo isready
} >"$work/uci_long_game.in"
status=0
(cd "$work" && "$zelk" <uci_long_game.in >uci_long_game.output 2>uci_long_game.errors) || status=$?
[ "$status" -eq 0 ] || fail "zelk ended with $status after a game of 3901 plies"
grep -q '^bestmove [a-h][78][a-h][1-8]$' "$work/uci_long_game.output" ||
    fail "after 3901 plies the answer is not Black's: $(grep '^bestmove' "$work/uci_long_game.output")"
grep -q 'Illegal move' "$work/uci_long_game.output" && fail "a move of the long game was refused"

# UCI with a log: a line that starts with a zero byte, and one longer than the
# reader keeps, are each logged as a record of its own, so the isready after
# each is logged on a line of its own too.
mkdir "$work/logged"
printf 'Logging=true\n' >"$work/logged/Zelk.cfg"
{
    printf 'uci\n'
    printf '\0isready\n'
    printf 'isready\n'
    head -c 40000 /dev/zero | tr '\0' a
    printf '\nisready\n'
} >"$work/logged/lines.in"
(cd "$work/logged" && "$zelk" <lines.in >lines.output 2>lines.errors) || fail "zelk ended badly with a log"
[ "$(grep -c '^readyok$' "$work/logged/lines.output")" -eq 2 ] || fail "the two isready lines were not answered"
records=$(grep -a -c '^>>> RECEIVED FROM GUI >>> isready$' "$work/logged/Zelk.log" || true)
[ "$records" -eq 2 ] || fail "$records isready records on lines of their own in the log instead of 2"

# The console: the end of input during analysis, and during the reply to a
# typed move with a depth the search would need many seconds for.
console() {
    local name=$1 input=$2 status=0
    printf '%b' "$input" >"$work/$name.in"
    (cd "$work" && "$zelk" <"$name.in" >"$name.output" 2>"$name.errors") || status=$?
    [ "$status" -eq 0 ] || fail "console $name: exit code $status"
    [ -s "$work/$name.errors" ] && fail "console $name: $(cat "$work/$name.errors")"
    return 0
}
console analysis 'analyze\n'
grep -q -E '^  1 +0 +0\.00 +0\.00 ' "$work/analysis.output" || fail "console analysis: no first iteration"
[ "$(tail -c 7 "$work/analysis.output")" = $'\nzelk: ' ] || fail "console analysis: no prompt after it"
console reply 'sd 6\ne2e4\n'
grep -q -E '^Zelk moves: (a7a6|a7a5|b7b6|b7b5|c7c6|c7c5|d7d6|d7d5|e7e6|e7e5|f7f6|f7f5|g7g6|g7g5|h7h6|h7h5|b8a6|b8c6|g8f6|g8h6)$' \
    "$work/reply.output" || fail "console reply: no move"
grep -q -E '^  6 ' "$work/reply.output" || fail "console reply: not searched to its depth"
# A reply that the clock cuts short shows no score of its stopped iteration:
# never a mate where there is none.
console timed_reply 'st 1\ne2e4\n'
grep -q -E '^Zelk moves: ' "$work/timed_reply.output" || fail "console timed reply: no move"
grep -a -E '[-+]M[0-9]' "$work/timed_reply.output" &&
    fail "console timed reply: a mate in a position without one"
echo "input limits passed"
