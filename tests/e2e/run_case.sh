#!/usr/bin/env bash
# Runs one console transcript through the real engine and compares its output
# byte for byte with the expected text.
#
#   run_case.sh <path-to-zelk> <case>
#
# <case>.in is piped to standard input in a fresh, empty working directory and
# the output is compared with <case>.out. Only the seconds of the timing lines
# ("Time: 0.123 s", "Time 0.123 s") vary from run to run; they are written as
# "#.###" in the expected files.
#
# Cases whose name starts with "startup" compare the whole output, banner
# included; every other case compares what follows the first prompt, so the
# start-up text is pinned in one place only.
#
# Optional companions:
#   <case>.setup        bash commands run first in the working directory
#   <case>.epd          copied into the working directory as perftsuite.epd
#   <case>.log_epd.txt  expected content of the log_epd.txt the run writes
#
# ZELK_EMULATOR, when set, is a command put before the program (for example
# "wine" for zelk.exe). A Windows program ends its lines with CR LF; for an
# .exe the output and the log are compared with their line ends made LF.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <path-to-zelk> <case>" >&2
    exit 2
fi
zelk=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# The command that runs the program: the emulator's words, then the program.
read -r -a run <<<"${ZELK_EMULATOR:-}"
run+=("$zelk")
case_base=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
name=$(basename "$case_base")

if [ ! -x "$zelk" ]; then
    echo "no engine program at $zelk" >&2
    exit 2
fi
if [ ! -f "$case_base.in" ] || [ ! -f "$case_base.out" ]; then
    echo "missing $case_base.in or $case_base.out" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
if [ -f "$case_base.setup" ]; then
    (cd "$work/run" && bash "$case_base.setup")
fi
if [ -f "$case_base.epd" ]; then
    cp "$case_base.epd" "$work/run/perftsuite.epd"
fi

status=0
(cd "$work/run" && "${run[@]}" <"$case_base.in" >"$work/output" 2>"$work/errors") || status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL $name: exit code $status" >&2
    cat "$work/errors" >&2
    exit 1
fi
if [ -s "$work/errors" ]; then
    echo "FAIL $name: the engine wrote to standard error:" >&2
    cat "$work/errors" >&2
    exit 1
fi

mask_times() {
    if [[ "$zelk" == *.exe ]]; then
        sed -E 's/\r$//; s/(Time:? )[0-9]+\.[0-9]+ s/\1#.### s/g' "$1"
    else
        sed -E 's/(Time:? )[0-9]+\.[0-9]+ s/\1#.### s/g' "$1"
    fi
}

if [[ "$name" == startup* ]]; then
    mask_times "$work/output" >"$work/actual"
else
    # Everything after the first prompt. The sentinel keeps trailing line breaks.
    text=$(cat "$work/output"; printf x)
    text=${text%x}
    prompt=$'\nzelk: '
    if [[ "$text" != *"$prompt"* ]]; then
        echo "FAIL $name: no prompt in the output" >&2
        exit 1
    fi
    printf '%s' "${text#*"$prompt"}" >"$work/after-startup"
    mask_times "$work/after-startup" >"$work/actual"
fi

failed=0
if ! cmp -s "$case_base.out" "$work/actual"; then
    echo "FAIL $name: output differs from $case_base.out (- expected, + actual; cat -A form)" >&2
    diff -u --label expected --label actual <(cat -A "$case_base.out") <(cat -A "$work/actual") >&2 || true
    failed=1
fi

if [ -f "$case_base.log_epd.txt" ]; then
    if [ ! -f "$work/run/log_epd.txt" ]; then
        echo "FAIL $name: no log_epd.txt written" >&2
        failed=1
    else
        mask_times "$work/run/log_epd.txt" >"$work/log_epd.actual"
        if ! cmp -s "$case_base.log_epd.txt" "$work/log_epd.actual"; then
            echo "FAIL $name: log_epd.txt differs from $case_base.log_epd.txt" >&2
            diff -u --label expected --label actual <(cat -A "$case_base.log_epd.txt") \
                <(cat -A "$work/log_epd.actual") >&2 || true
            failed=1
        fi
    fi
fi

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "ok $name"
