#!/usr/bin/env bash
# Several engines with logging on in one working folder, as a tournament
# manager runs self-play: each running engine writes a log of its own
# (Zelk.log, Zelk-2.log, ...), every log holds its engine's whole header and
# every search record of its engine, whole, and once they have ended the next
# engine takes Zelk.log again.
# Usage: shared_folder.sh ZELK
set -uo pipefail
zelk=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
engines=3
searches=12
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/user-config

fail() {
    echo "FAIL (shared folder): $*" >&2
    exit 1
}

printf '[Zelk]\r\nLogging=true\r\n' >"$work/Zelk.cfg"
# Each engine plays its searches while the others play theirs: an engine sends
# the next position only after its last answer, so they overlap in time. The
# engines end together, after all have answered, through one shared signal.
play() {
    local n=$1 i
    mkfifo "$work/in.$n"
    (cd "$work" && exec "$zelk" <"in.$n" >"out.$n" 2>"err.$n") &
    local pid=$!
    exec {to}>"$work/in.$n"
    printf 'uci\n' >&$to
    for ((i = 1; i <= searches; ++i)); do
        printf 'position startpos moves e2e4 e7e5 g1f3\ngo movetime 40\n' >&$to
        until [ "$(grep -c '^bestmove ' "$work/out.$n")" -ge "$i" ]; do
            kill -0 "$pid" 2>/dev/null || { echo "engine $n ended early" >"$work/fault.$n"; return; }
            sleep 0.02
        done
    done
    touch "$work/done.$n"
    until [ "$(ls "$work"/done.* | wc -l)" -ge "$engines" ]; do sleep 0.05; done
    printf 'quit\n' >&$to
    exec {to}>&-
    wait "$pid" || echo "engine $n ended with $?" >"$work/fault.$n"
}

for ((n = 1; n <= engines; ++n)); do play "$n" & done
wait
cat "$work"/fault.* 2>/dev/null && fail "an engine failed"
for ((n = 1; n <= engines; ++n)); do
    [ -s "$work/err.$n" ] && fail "engine $n wrote to its error stream: $(cat "$work/err.$n")"
done

logs=("$work/Zelk.log")
for ((n = 2; n <= engines; ++n)); do logs+=("$work/Zelk-$n.log"); done
for log in "${logs[@]}"; do
    name=$(basename "$log")
    [ -f "$log" ] || fail "no $name: $(ls "$work")"
    # One header, and each search's records whole: the go, the time settings,
    # and the best move as a line of its own.
    [ "$(grep -c '^date: ' "$log")" -eq 1 ] || fail "$name holds $(grep -c '^date: ' "$log") headers"
    [ "$(grep -c '^>>> RECEIVED FROM GUI >>> go movetime 40$' "$log")" -eq "$searches" ] ||
        fail "$name holds $(grep -c 'go movetime' "$log") go records instead of $searches"
    [ "$(grep -c '^calctime: 40$' "$log")" -eq "$searches" ] || fail "$name: time settings records lost"
    [ "$(grep -c '^<<< SENT TO GUI <<< bestmove [a-h][1-8][a-h][1-8]$' "$log")" -eq "$searches" ] ||
        fail "$name holds $(grep -c 'bestmove' "$log") best-move records instead of $searches whole ones"
    [ "$(grep -c 'bestmove' "$log")" -eq "$searches" ] || fail "$name holds a best-move record spliced into another"
done
[ -e "$work/Zelk-$((engines + 1)).log" ] && fail "more logs than engines"

# The logs are free again: the next engine writes Zelk.log, emptied.
(cd "$work" && printf 'uci\nquit\n' | "$zelk" >/dev/null 2>"$work/err.last") || fail "the last engine failed"
[ "$(grep -c 'go movetime' "$work/Zelk.log")" -eq 0 ] || fail "the next engine did not start Zelk.log afresh"
[ "$(grep -c '^date: ' "$work/Zelk.log")" -eq 1 ] || fail "the next engine's Zelk.log holds other headers"
[ -e "$work/Zelk-2.log" ] && [ "$(grep -c 'go movetime' "$work/Zelk-2.log")" -ne "$searches" ] &&
    fail "the next engine wrote Zelk-2.log"
echo "shared folder: $engines engines, $searches searches each, one whole log each"
