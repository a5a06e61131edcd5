#!/usr/bin/env bash
# Runs a perft suite file through the real engine's testmovegen
# command and checks its summary: no failed check, every line read and every
# depth of every line checked.
#
#   perftsuite.sh <path-to-zelk> <suite.epd>
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <path-to-zelk> <suite.epd>" >&2
    exit 2
fi
zelk=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
suite=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$suite" "$work/perftsuite.epd"

# What the summary must say, counted from the file: one position per line, and
# one check for each depth from 1 up to the line's last field (none for a line
# whose last field is depth 1).
read -r lines checks < <(awk '
    { n++; last = 0
      for (i = 1; i <= NF; i++) if ($i ~ /^;D[1-9]$/) last = substr($i, 3) + 0
      if (last > 1) c += last }
    END { print n, c }' "$suite")

# An empty settings file in zelk's folder: the defaults, without the missing
# file's warning, and nothing read from the user's settings folder.
: >"$work/Zelk.cfg"
start=$(date +%s)
status=0
(cd "$work" && printf 'testmovegen\nquit\n' | "$zelk" >"$work/output" 2>"$work/errors") || status=$?
seconds=$(($(date +%s) - start))
if [ "$status" -ne 0 ] || [ -s "$work/errors" ]; then
    echo "FAIL: exit code $status" >&2
    cat "$work/errors" >&2
    exit 1
fi

failed=0
expect() {
    if ! grep -qxF -- "$1" "$2"; then
        echo "FAIL: no line \"$1\" in $(basename "$2")" >&2
        failed=1
    fi
}
expect "tested $lines different position(s) and made $checks perft call(s)" "$work/output"
expect "0 position(s) failed" "$work/output"
expect "tested $lines different position(s) and made $checks perft call(s)" "$work/log_epd.txt"
if [ "$(tail -n 1 "$work/log_epd.txt")" != "0 position(s) failed" ]; then
    echo "FAIL: log_epd.txt does not end with its failure count" >&2
    failed=1
fi
if grep -q 'FALSE' "$work/output"; then
    echo "FAIL: failed checks:" >&2
    grep -B3 'FALSE' "$work/output" >&2
    failed=1
fi
if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "ok: $lines positions, $checks perft calls, ${seconds}s"
