#!/usr/bin/env bash
# Plays one session into the real zelk binary, in a fresh working folder, and
# compares what it prints (and, where the case has them, its log and result
# file) with the expected texts. Every end-to-end case runs through here:
# console transcripts, console play with settings and logs, UCI and xboard.
#
# Usage: run_session.sh ZELK CASE.in
#
# CASE.in holds the lines sent to zelk. Its first line that is not a directive
# says what kind of session it is: "uci" or "xboard" make a protocol session,
# anything else a console session. Plain lines are sent as they stand;
# consecutive plain lines go out in one write, and a last line without a line
# break is sent without one. Lines starting with '#' steer the session:
#   # ...               a comment
#   #config LINE        a line of the Zelk.cfg written before zelk starts
#   #wait TEXT          send what is pending, then wait until TEXT shows up in
#                       the output after the point the previous wait matched
#   #sleep SECONDS      send what is pending, then pause
#   #signal NAME        send what is pending, then send the signal to zelk
#   #compare-after TEXT compare the output that follows the first TEXT (printf
#                       escapes allowed)
#   #compare-all        compare the whole output, start-up text included
#   #drop-thinking      the session's searches are timed: their search lines
#                       are checked for their form and then left out
#   #crlf on|off        send the following lines ended by CR LF, as some GUIs
#                       do, or again by a line break alone
# The end of the file closes zelk's input; zelk must then end with the expected
# exit code (0 unless CASE.code says otherwise) and write to standard error
# what CASE.err holds: when there is no CASE.err, nothing, or, for a console
# session, only the missing settings file's warning when neither the working
# folder nor the user's settings folder holds a Zelk.cfg.
#
# zelk never sees the settings of the machine it runs on: its user settings
# folder ($XDG_CONFIG_HOME/zelk) is in the session's own folder, empty unless
# the case's setup puts a file there.
#
# What is compared by default: a console session's output after its first
# prompt ("\nzelk: "), so that the start-up text is pinned by the cases that ask
# for it; a protocol session's output after the console's "zelk: ".
#
# Companion files, all optional:
#   CASE.out      the expected output. Console sessions: byte for byte, after
#                 the seconds of timing lines ("Time: 0.123 s" as "Time: #.### s")
#                 and the seconds column of search lines are masked on both
#                 sides. Protocol sessions: line by line, search lines' times
#                 and speeds masked as N and T, and a line "~ REGEX" matches any
#                 whole line that the extended regular expression matches.
#   CASE.err      the expected standard error, compared byte for byte
#   CASE.log      the expected log (the file Logfile= names, Zelk.log when none,
#                 in the folder of the settings file that zelk read):
#                 console sessions from its second line on (the first is the
#                 date), protocol sessions from the console's "zelk: " record
#                 on, masked as the output (or the iteration records left out,
#                 for timed sessions); the session's folder, which the log
#                 names when the settings came from outside the working
#                 folder, is written <session> there.
#   CASE.cfg      copied into the working folder as Zelk.cfg
#   CASE.setup    bash commands run first in the working folder
#   CASE.epd      copied into the working folder as perftsuite.epd
#   CASE.log_epd.txt  the expected result file of a suite run, masked as above
#   CASE.code     the expected exit code
#
# ZELK_EMULATOR, when set, is a command put before the program (for example
# "wine" for zelk.exe). A Windows program ends its lines with CR LF; for an
# .exe the output and the logs are compared with their line ends made LF.
set -uo pipefail

zelk=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# The command that runs the program: the emulator's words, then the program.
read -r -a run <<<"${ZELK_EMULATOR:-}"
run+=("$zelk")
session=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
base=${session%.in}
expected=$base.out
expectedLog=$base.log
waitLimit=${ZELK_WAIT_SECONDS:-60}

fail() {
    echo "FAIL ($(basename "$session")): $*" >&2
    exit 1
}

work=$(mktemp -d)
# What is pending goes out through this file, outside zelk's folder.
sendFile=$(mktemp)
# What zelk must write to standard error.
wantedErrors=$(mktemp)
pid=""
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    rm -rf "$work" "$sendFile" "$wantedErrors"
}
trap cleanup EXIT

[ -f "$session" ] || fail "no such session"
mode=$(grep -a -v '^#' "$session" | head -n 1)
mode=${mode%$'\r'}
case $mode in uci | xboard) ;; *) mode=console ;; esac

cd "$work" || exit 1
export XDG_CONFIG_HOME=$work/user-config
userSettings=$XDG_CONFIG_HOME/zelk/Zelk.cfg
# A write after zelk has ended fails instead of ending this script.
trap '' PIPE
[ -f "$base.cfg" ] && cp "$base.cfg" Zelk.cfg
if grep -q '^#config ' "$session"; then
    sed -n 's/^#config //p' "$session" >Zelk.cfg
fi
[ -f "$base.setup" ] && { bash "$base.setup" || fail "the setup failed"; }
[ -f "$base.epd" ] && cp "$base.epd" perftsuite.epd
# What zelk must write to standard error.
if [ -f "$base.err" ]; then
    cp "$base.err" "$wantedErrors"
elif [ -f Zelk.cfg ] || [ -f "$userSettings" ] || [ "$mode" != console ]; then
    # A GUI (the first command xboard or uci) is told nothing at the start.
    : >"$wantedErrors"
else
    printf "warning: couldn't open Zelk.cfg\n" >"$wantedErrors"
fi
expectedCode=0
[ -f "$base.code" ] && expectedCode=$(cat "$base.code")
mkfifo input
# Started with the interrupt signal at its default, as a GUI starts its engine:
# a shell that runs a job in the background would have it ignored already.
(trap - INT; exec "${run[@]}" <input >output 2>errors) &
pid=$!
exec 3>input

pending=""
inputClosed=0
# Sends what is pending in one write. The shell's own printf would write each
# line on its own, and zelk could then see a line before the ones sent with it.
# A write fails only once zelk has ended, which some cases expect (an error at
# start-up); nothing more is sent then, and its output and exit code judge it.
flushPending() {
    if [ -n "$pending" ] && [ "$inputClosed" = 0 ]; then
        printf '%s' "$pending" >"$sendFile"
        cat "$sendFile" >&3 2>/dev/null || inputClosed=1
    fi
    pending=""
}

# Byte offset in the output up to which earlier waits have matched.
matched=0
waitFor() {
    local text=$1 waited=0 hit running
    while :; do
        # Whether zelk runs is asked before its output is read: once it has
        # ended, everything it printed is in the file being read.
        running=1
        kill -0 "$pid" 2>/dev/null || running=0
        hit=$(tail -c +$((matched + 1)) output | grep -a -F -b -o -m 1 -- "$text" | head -n 1)
        if [ -n "$hit" ]; then
            matched=$((matched + ${hit%%:*} + ${#text}))
            return
        fi
        [ "$running" = 1 ] || fail "zelk ended while waiting for '$text'"
        ((waited++ < waitLimit * 20)) || fail "no '$text' within ${waitLimit}s; output was:$(printf '\n')$(cat output)"
        sleep 0.05
    done
}

compareAfter="zelk: "
[ "$mode" = console ] && compareAfter=$'\nzelk: '
compareAll=0
dropThinking=0
lineEnd=$'\n'
while :; do
    # A last line without a line break (read fails on it) is sent without one.
    if IFS= read -r line; then
        end=$lineEnd
    elif [ -n "$line" ]; then
        end=""
    else
        break
    fi
    case $line in
        "#config "* | "# "* | "#") ;;
        "#wait "*) flushPending; waitFor "${line#\#wait }" ;;
        "#sleep "*) flushPending; sleep "${line#\#sleep }" ;;
        "#signal "*) flushPending; kill -s "${line#\#signal }" "$pid" ;;
        "#compare-after "*) compareAfter=$(printf '%b' "${line#\#compare-after }x"); compareAfter=${compareAfter%x} ;;
        "#compare-all") compareAll=1 ;;
        "#drop-thinking") dropThinking=1 ;;
        "#crlf on") lineEnd=$'\r\n' ;;
        "#crlf off") lineEnd=$'\n' ;;
        "#"*) fail "unknown directive: $line" ;;
        *) pending+="$line$end" ;;
    esac
    [ -n "$end" ] || break
done <"$session"
flushPending
exec 3>&-

# End of input ends the program.
for ((i = 0; i < waitLimit * 20; ++i)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "zelk still runs ${waitLimit}s after the end of its input"
wait "$pid"
status=$?
pid=""
[ "$status" -eq "$expectedCode" ] || fail "exit code $status, expected $expectedCode; errors: $(cat errors)"
[[ "$zelk" == *.exe ]] && sed -i 's/\r$//' errors
cmp -s errors "$wantedErrors" ||
    fail "standard error differs; expected: '$(cat "$wantedErrors")', written: '$(cat errors)'"

# The log is the file the settings name, Zelk.log when they name none, in the
# folder of the settings file read: the working folder's, else the user's.
logName=Zelk.log
settingsRead=Zelk.cfg
[ -f Zelk.cfg ] || settingsRead=$userSettings
if [ -f "$settingsRead" ]; then
    named=$(sed -n 's/^Logfile=\([^ \r]*\).*/\1/p' "$settingsRead" | tail -n 1)
    logName=${named:-Zelk.log}
    [[ "$logName" == /* ]] || logName=$(dirname "$settingsRead")/$logName
fi
if [[ "$zelk" == *.exe ]]; then
    sed -i 's/\r$//' output
    [ -f "$logName" ] && sed -i 's/\r$//' "$logName"
    [ -f log_epd.txt ] && sed -i 's/\r$//' log_epd.txt
fi

# The text after the first occurrence of a marker (the whole of a file that
# lacks it is an error).
textAfter() {
    perl -0777 -ne 'BEGIN { $marker = shift } $at = index($_, $marker); exit 1 if $at < 0;
        print substr($_, $at + length $marker)' -- "$1" "$2" || fail "'$1' not found in $2"
}

# Every search line must have its proper form, whether it is compared or not.
# UCI: iteration lines (seldepth twice the depth, a principal variation), the
# modern search's lines (one per depth and MultiPV line) and progress lines; each best move after iteration lines is the first move of the
# last of them; info string lines are free text. xboard: thinking and analysis
# lines, status and progress lines.
checkUciLines() {
    awk '
    function bad(why) { print "line " NR ": " why ": " $0; failed = 1 }
    /^info string / { next }
    /^info / {
        if ($0 ~ /^info depth [0-9]+ seldepth [0-9]+ nodes [0-9]+ nps [0-9]+ score (cp -?[0-9]+|mate -?[0-9]+) time [0-9]+ pv ([a-h][1-8][a-h][1-8][qrbn]? )+$/) {
            if ($5 != 2 * $3) bad("seldepth is not twice the depth")
            if ($3 != lastDepth + 1) bad("depth does not follow " lastDepth)
            lastDepth = $3
            for (i = 1; i <= NF; i++) if ($i == "pv") pv = $(i + 1)
        } else if ($0 ~ /^info depth [0-9]+ seldepth [0-9]+ multipv [0-9]+ score (cp -?[0-9]+|mate -?[0-9]+) nodes [0-9]+ nps [0-9]+ hashfull [0-9]+ time [0-9]+ pv ([a-h][1-8][a-h][1-8][qrbn]? )+$/) {
            # With Classic off: each finished depth once per line, the best line first.
            if ($7 == 1) {
                if ($3 != lastDepth + 1) bad("depth does not follow " lastDepth)
                lastDepth = $3
                for (i = 1; i <= NF; i++) if ($i == "pv") pv = $(i + 1)
            } else if ($3 != lastDepth) {
                bad("line " $7 " is not of the depth of the best line")
            }
        } else if ($0 !~ /^info depth [0-9]+ nodes [0-9]+ score (cp -?[0-9]+|mate -?[0-9]+) nps [0-9]+ time [0-9]+ currmove [a-h][1-8][a-h][1-8][qrbn]? currmovenumber [0-9]+$/) {
            bad("not a search line")
        }
        next
    }
    /^bestmove / {
        if (pv != "" && $2 != pv) bad("best move is not the first move of the last iteration, " pv)
        pv = ""; lastDepth = 0
    }
    END { exit failed }' "$1"
}

checkXboardLines() {
    # Progress and status lines stand on lines of their own.
    grep -a -E '^(var:curmov|stat01)' "$1" |
        grep -a -v -E '^var:curmov=[0-9]+ [a-h][1-8]-[a-h][1-8][qrbn]?$|^stat01: [0-9]+ [0-9]+ [0-9]+ [0-9]+ [0-9]+ [a-h][1-8][a-h][1-8][qrbn]?$' &&
        return 1
    # Thinking and analysis lines: depth, score in centipawns, centiseconds,
    # nodes and the line, whole; each search's depths count up from 1.
    grep -a -v -E '^(var:curmov|stat01)' "$1" |
        awk '
        /^[0-9]+ [-+0-9]/ {
            if ($0 !~ /^[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ ([a-h][1-8][a-h][1-8][qrbn]? )*$/) {
                print "line " NR ": not a search line: " $0; failed = 1
            } else if ($1 != 1 && $1 != lastDepth + 1) {
                print "line " NR ": depth does not follow " lastDepth ": " $0; failed = 1
            }
            lastDepth = $1
        }
        END { exit failed }'
}

# Output as compared: search lines with their times and speeds masked, or left
# out for timed sessions.
normaliseUci() {
    if [ "$dropThinking" = 1 ]; then
        grep -a -v '^info ' "$1"
    else
        sed -E '/^info depth [0-9]+ seldepth/ { s/ nps [0-9]+ / nps N /; s/ time [0-9]+ / time T / }' "$1"
    fi
}

normaliseXboard() {
    if [ "$dropThinking" = 1 ]; then
        grep -a -v -E '^(var:curmov=|stat01: )|^[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ ' "$1"
    else
        # The thinking line's elapsed time and the status line's centiseconds.
        grep -a -v '^var:curmov=' "$1" |
            sed -E 's/^([0-9]+ -?[0-9]+) [0-9]+ ([0-9]+ )/\1 T \2/; s/^stat01: [0-9]+ /stat01: T /'
    fi
}

# Compares a text with its expected lines; "~ " lines are regular expressions.
compareLines() {
    local actual=$1 wanted=$2 what=$3 i a e
    local -a actualLines wantedLines
    mapfile -t actualLines <"$actual"
    mapfile -t wantedLines <"$wanted"
    [ -n "$(tail -c 1 "$actual")" ] && actualLines+=("<no line break at the end>")
    for ((i = 0; i < ${#actualLines[@]} || i < ${#wantedLines[@]}; ++i)); do
        a=${actualLines[i]-<missing>}
        e=${wantedLines[i]-<missing>}
        if [[ $e == "~ "* ]]; then
            [[ $a =~ ^(${e#\~ })$ ]] && continue
        elif [ "$a" == "$e" ]; then
            continue
        fi
        echo "FAIL ($(basename "$session")): $what differs at line $((i + 1))" >&2
        echo "  expected: $e" >&2
        echo "  actual:   $a" >&2
        diff -u "$wanted" "$actual" | head -n 80 >&2
        exit 1
    done
}

# The session's folder, a new one each run, as the expected logs write it.
nameSessionFolder() { perl -pe 'BEGIN { $folder = shift } s/\Q$folder\E/<session>/g' -- "$work"; }

# Console texts: the seconds of timing lines and the seconds column of search
# lines depend on the machine.
maskConsole() {
    sed -E -e 's/(Time:? )[0-9]+\.[0-9]+ s/\1#.### s/g' \
        -e 's/((^|\r) *[0-9]+ +[0-9]+ +(-?[0-9]+\.[0-9]{2}| +[+-]M[0-9]+)) *[0-9]+\.[0-9]{2} /\1 <s> /g' "$1"
}

# Compares two console texts byte for byte after masking; a difference is shown
# in cat -A form, so that line ends and blanks can be seen.
compareBytes() {
    local actual=$1 wanted=$2 what=$3
    maskConsole "$actual" >"$actual.masked"
    maskConsole "$wanted" >"$actual.wanted"
    cmp -s "$actual.masked" "$actual.wanted" && return
    echo "FAIL ($(basename "$session")): $what differs from $wanted (- expected, + actual; cat -A form)" >&2
    diff -u --label expected --label actual <(cat -A "$actual.wanted") <(cat -A "$actual.masked") | head -n 80 >&2
    exit 1
}

if [ "$compareAll" = 1 ]; then
    cp output seen
else
    textAfter "$compareAfter" output >seen
fi
# ZELK_SESSION_DUMP names a folder that receives the output and the log, for
# writing a new session's expected files (read them before taking them over).
dump=${ZELK_SESSION_DUMP:-}
if [ -n "$dump" ]; then
    cp seen "$dump/$(basename "$base").seen"
    if [ -f "$logName" ]; then
        if [ "$mode" = console ]; then
            cp "$logName" "$dump/$(basename "$base").log"
        else
            textAfter "zelk: " "$logName" >"$dump/$(basename "$base").log"
        fi
    fi
fi
[ -f "$expected" ] || fail "no expected output $expected"

if [ "$mode" = console ]; then
    compareBytes seen "$expected" output
    if [ -f "$expectedLog" ]; then
        [ -f "$logName" ] || fail "no log file $logName written"
        head -c 6 "$logName" | grep -q '^date: ' || fail "the log does not start with the date"
        sed '1d' "$logName" | nameSessionFolder >log
        compareBytes log "$expectedLog" log
    fi
    if [ -f "$base.log_epd.txt" ]; then
        [ -f log_epd.txt ] || fail "no log_epd.txt written"
        compareBytes log_epd.txt "$base.log_epd.txt" log_epd.txt
    fi
    exit 0
fi

if [ "$mode" = uci ]; then
    problems=$(checkUciLines seen) || fail "search lines: $problems"
    normaliseUci seen >compared
else
    problems=$(checkXboardLines seen) || fail "search lines: $problems"
    normaliseXboard seen >compared
fi
[ -n "$dump" ] && cp compared "$dump/$(basename "$base").out"
compareLines compared "$expected" output

if [ -f "$expectedLog" ]; then
    [ -f "$logName" ] || fail "no log written"
    if [ "$dropThinking" = 1 ]; then
        textAfter "zelk: " "$logName" | nameSessionFolder |
            grep -a -v -E '^<<< SENT TO GUI <<< depth |^\{additional infos\} infos alpha beta: ' >log
    else
        textAfter "zelk: " "$logName" | nameSessionFolder |
            sed -E '/^<<< SENT TO GUI <<< depth / { s/ nps [0-9]+ / nps N /; s/ time [0-9]+ / time T / }' >log
    fi
    compareLines log "$expectedLog" log
fi
exit 0
