#!/usr/bin/env bash
# Settings files the engine must read right and never harm: a log named like
# Zelk.cfg or a named setting goes to Zelk.log instead; a file whose lines end
# with a CR alone reads as one ended by CR LF; piece values beyond the
# editor's range are brought into it, with a warning, and no search sees a
# queen worth a king.
# Usage: settings_kept.sh ZELK
set -euo pipefail
zelk=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/user-config
fail() {
    echo "FAIL (settings kept): $*" >&2
    exit 1
}
run() {
    local folder=$1 input=$2
    (cd "$folder" && printf '%b' "$input" | "$zelk" >output 2>errors) || fail "$folder: zelk ended badly"
}

# The log never writes over the settings it was read from, nor a named setting.
for name in Zelk.cfg Strong.cfg STRONG.CFG; do
    folder=$work/log-$name
    mkdir -p "$folder"
    printf '[Zelk]\nLogging=true\nLogfile=%s\nWhitePawn=150\n' "$name" >"$folder/Zelk.cfg"
    [ "$name" = Zelk.cfg ] || printf '[Zelk]\nWhitePawn=120\n' >"$folder/$name"
    cp "$folder/Zelk.cfg" "$folder/Zelk.cfg.before"
    [ -f "$folder/$name" ] && cp "$folder/$name" "$folder/named.before"
    run "$folder" 'values\nquit\n'
    cmp -s "$folder/Zelk.cfg" "$folder/Zelk.cfg.before" || fail "Logfile=$name changed Zelk.cfg"
    [ "$name" = Zelk.cfg ] || cmp -s "$folder/$name" "$folder/named.before" || fail "Logfile=$name changed $name"
    head -c 6 "$folder/Zelk.log" | grep -q '^date: ' || fail "Logfile=$name: no log in Zelk.log"
    grep -q "would write over settings" "$folder/errors" || fail "Logfile=$name: no warning"
    grep -q 'white pawn: 150' "$folder/output" || fail "Logfile=$name: the settings were not read"
done

# Lines ended by a CR alone.
folder=$work/cr-only
mkdir -p "$folder"
printf '[Zelk]\rWhitePawn=150\rWhiteKnight=310\rBlackQueen=880\r' >"$folder/Zelk.cfg"
run "$folder" 'values\nquit\n'
for value in 'white pawn: 150' 'white knight: 310' 'black queen: 880' 'white bishop: 325'; do
    grep -q "$value" "$folder/output" || fail "CR-only lines: no '$value' in: $(grep -a 'white\|black' "$folder/output")"
done

# Piece values beyond the editor's range.
folder=$work/values
mkdir -p "$folder"
printf '[Zelk]\nWhiteQueen=9999999\nBlackQueen=9999999\nWhiteRook=0\n' >"$folder/Zelk.cfg"
run "$folder" 'values\nquit\n'
grep -q 'white queen: 1000' "$folder/output" || fail "WhiteQueen=9999999 was not brought to 1000"
grep -q 'white rook: 1$' "$folder/output" || fail "WhiteRook=0 was not brought to 1"
grep -q 'WhiteQueen=9999999 of Zelk.cfg is outside 1 to 1000: 1000 is used' "$folder/errors" ||
    fail "no warning for WhiteQueen: $(cat "$folder/errors")"
run "$folder" 'uci\nposition fen 4k3/8/8/8/8/8/8/Q3K3 w - - 0 1\ngo depth 3\nposition startpos\n'
grep -q 'score mate' "$folder/output" && fail "a fake mate with large piece values: $(grep 'score mate' "$folder/output")"
[ -s "$folder/errors" ] && fail "under a GUI the start warned: $(cat "$folder/errors")"
echo "settings kept"
