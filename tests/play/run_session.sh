#!/usr/bin/env bash
# Runs one console session through the real engine and compares what it printed
# (and the log it wrote, where the case has one) with the expected texts.
#
# Usage: run_session.sh <zelk> <case>
#   <case>.in   the lines typed at the prompt
#   <case>.out  the expected standard output, byte for byte after masking
#   <case>.cfg  optional: copied into the working directory as Zelk.cfg
#   <case>.log  optional: the expected log file, its date line left out
#   <case>.code optional: the expected exit code (0 otherwise)
# Masked: the seconds columns of search lines, which depend on the machine.
#
# ZELK_EMULATOR, when set, is a command put before the program (for example
# "wine" for zelk.exe). A Windows program ends its lines with CR LF; for an
# .exe the output and the log are compared with their line ends made LF.
set -u
zelk=$1
# The command that runs the program: the emulator's words, then the program.
read -r -a run <<<"${ZELK_EMULATOR:-}"
run+=("$zelk")
case=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -f "$case.cfg" ] && cp "$case.cfg" "$work/Zelk.cfg"
(cd "$work" && "${run[@]}" < "$case.in" > "$work/stdout")
code=$?
expected_code=0
[ -f "$case.code" ] && expected_code=$(cat "$case.code")
failed=0
if [ "$code" != "$expected_code" ]; then
  echo "exit code $code, expected $expected_code"
  failed=1
fi

# Search lines: depth, nodes, score (a number or a mate), then the seconds.
lineEnds=()
[[ "$zelk" == *.exe ]] && lineEnds=(-e 's/\r$//')
mask() {
  sed -E "${lineEnds[@]}" -e 's/((^|\r) *[0-9]+ +[0-9]+ +(-?[0-9]+\.[0-9]{2}| +[+-]M[0-9]+)) *[0-9]+\.[0-9]{2} /\1 <s> /g'
}

if ! diff <(mask < "$case.out") <(mask < "$work/stdout") > "$work/diff"; then
  echo "standard output differs (expected <, actual >):"
  cat -A "$work/diff" | head -60
  failed=1
fi

if [ -f "$case.log" ]; then
  log=$(sed -n 's/^Logfile=\([^ \r]*\).*/\1/p' "$case.cfg" | tail -1)
  log=${log:-Zelk.log}
  if [ ! -f "$work/$log" ]; then
    echo "no log file $log written"
    failed=1
  else
    head -c 6 "$work/$log" | grep -q '^date: ' || { echo "log does not start with the date"; failed=1; }
    if ! diff <(mask < "$case.log") <(sed '1d' "$work/$log" | mask) > "$work/logdiff"; then
      echo "log differs (expected <, actual >):"
      cat -A "$work/logdiff" | head -60
      failed=1
    fi
  fi
fi
exit $failed
