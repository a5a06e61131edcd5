#!/usr/bin/env bash
# Debian's xboard on a virtual display takes zelk's option features and sets
# two of them as its engine settings dialog does (-firstOptions): Classic off
# and MultiPV 2. xboard must accept every feature, send both options, and then
# read two analysis lines of different first moves at one depth, which only the
# modern search gives. With ZELK_SCREENSHOTS set to a folder, the screen (the
# engine output window with its Multi-PV setting) is saved there, to be looked at.
# Usage: xboard_options.sh ZELK
set -uo pipefail
zelk=$1
export PATH=$PATH:/usr/games

fail() {
    echo "FAIL (xboard options): $*" >&2
    exit 1
}

for tool in xboard xvfb-run xauth setsid; do
    command -v "$tool" >/dev/null || fail "$tool is missing; scripts/deps.sh test installs it"
done

work=$(mktemp -d)
pid=
finish() {
    [ -n "$pid" ] && kill -- -"$pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

mkdir "$work/zelk"
printf '[Zelk]\n' >"$work/zelk/Zelk.cfg"
display=$((100 + RANDOM % 800))
# xboard keeps its settings in the home folder; this one is thrown away.
(cd "$work" && HOME=$work exec setsid xvfb-run -a -n $display -s "-screen 0 1024x768x24" \
    xboard -saveSettingsOnExit false -fcp "$zelk" -fd "$work/zelk" -firstOptions "Classic=0,MultiPV=2" \
    -mode Analysis -debug -nameOfDebugFile xboard.debug >"$work/xboard.out" 2>&1) &
pid=$!

# Two lines of one depth whose first moves differ, within a generous time.
twoLines() {
    grep -a -E '^[0-9]+ <first ?: [0-9]+ -?[0-9]+ [0-9]+ [0-9]+ ' "$work/xboard.debug" 2>/dev/null |
        awk '{ key = $4; first = $8; if (key in seen && seen[key] != first) found = 1; seen[key] = first }
             END { exit !found }'
}
for ((i = 0; i < 1200; ++i)); do
    twoLines && break
    kill -0 "$pid" 2>/dev/null || fail "xboard ended: $(tail -n 5 "$work/xboard.out")"
    sleep 0.1
done
twoLines || fail "no two analysis lines of one depth: $(grep -a '<first' "$work/xboard.debug" | tail -n 5)"
grep -a -E '^[0-9]+ >first ?: rejected' "$work/xboard.debug" && fail "xboard rejected a feature of zelk's"
for option in "option Classic=0" "option MultiPV=2"; do
    grep -a -q -E "^[0-9]+ >first ?: $option\$" "$work/xboard.debug" || fail "xboard did not send $option"
done
grep -a -E '^[0-9]+ <first ?: (Illegal move|Error|tellusererror|# no such option)' "$work/xboard.debug" &&
    fail "zelk refused a command"

if [ -n "${ZELK_SCREENSHOTS:-}" ] && command -v import >/dev/null; then
    DISPLAY=:$display XAUTHORITY=$(ls -t /tmp/xvfb-run.*/Xauthority 2>/dev/null | head -n 1) \
        import -window root "$ZELK_SCREENSHOTS/xboard_multipv.png"
fi
echo "xboard took zelk's options, and Classic off with MultiPV 2 gave two lines a depth"
