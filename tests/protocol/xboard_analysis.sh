#!/usr/bin/env bash
# Debian's xboard in analysis mode, with its window on a virtual display: it
# sets up a mate in one and asks zelk to analyse it. Every line zelk sends is
# in the form xboard reads (depth, integer score, centiseconds, nodes, line),
# the mate shows as 100001 with its move, and a status request is answered.
# Usage: xboard_analysis.sh ZELK
set -uo pipefail
zelk=$1
export PATH=$PATH:/usr/games

fail() {
    echo "FAIL (xboard analysis): $*" >&2
    exit 1
}

for tool in xboard xvfb-run xauth setsid; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/deps.sh test installs it"
done

work=$(mktemp -d)
pid=
finish() {
    [ -n "$pid" ] && kill -- -"$pid" 2>/dev/null
    [ -n "${ZELK_ANALYSIS_KEEP:-}" ] && cp -r "$work"/. "$ZELK_ANALYSIS_KEEP"/
    rm -rf "$work"
}
trap finish EXIT

# An empty engine folder and no user settings: zelk starts without a settings
# file, and xboard, which reads the engine's standard error with its output,
# must see no warning of it.
mkdir "$work/zelk"
export XDG_CONFIG_HOME=$work/config
echo "6k1/5ppp/8/8/8/8/8/K3R3 w - - 0 1" >"$work/mate.fen"
# xboard keeps its settings in the home folder; this one is thrown away.
(cd "$work" && HOME=$work exec setsid xvfb-run -a -n $((100 + RANDOM % 800)) \
    xboard -saveSettingsOnExit false -fcp "$zelk" -fd "$work/zelk" -lpf mate.fen -mode Analysis \
    -debug -nameOfDebugFile xboard.debug >"$work/xboard.out" 2>&1) &
pid=$!

# Until xboard has asked for a status and zelk has answered it, within a
# generous time for a busy machine.
for ((i = 0; i < 1200; ++i)); do
    grep -a -q '^[0-9]* <first *: stat01: ' "$work/xboard.debug" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || fail "xboard ended: $(tail -n 5 "$work/xboard.out")"
    sleep 0.1
done
grep -a -q '^[0-9]* >first *: analyze' "$work/xboard.debug" || fail "xboard did not start the analysis"
grep -a -E '^[0-9]+ >first ?: rejected' "$work/xboard.debug" && fail "xboard rejected a feature of zelk's"
grep -a -E '^[0-9]+ <first ?: (Illegal move|Error|tellusererror|warning)' "$work/xboard.debug" &&
    fail "zelk refused a command or reported an error"
grep -a -q '^[0-9]* <first *: stat01: [0-9]* [0-9]* [0-9]* [0-9]* 16 [a-h][1-8][a-h][1-8]$' "$work/xboard.debug" ||
    fail "no status line with the position's 16 moves"

# zelk's lines as xboard received them, after the analyze command.
sed -n '/>first *: analyze/,$p' "$work/xboard.debug" | sed -n 's/^[0-9]* <first *: //p' |
    grep -a -E '^[0-9]+ ' >"$work/lines"
awk '
    $0 !~ /^[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ ([a-h][1-8][a-h][1-8][qrbn]? )+$/ { print "not a thinking line: " $0; bad = 1 }
    $1 != 1 && $1 != last + 1 { print "depth " $1 " after " last; bad = 1 }
    { last = $1 }
    $2 == 100001 && $5 == "e1e8" { mate = 1 }
    END { if (!mate) print "no line with the mate in one as 100001"; exit bad || !mate }' "$work/lines" ||
    fail "zelk's analysis lines"
echo "xboard analysis: $(wc -l <"$work/lines") lines, the mate in one as 100001, status answered"
