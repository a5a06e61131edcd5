#!/usr/bin/env bash
# The strength gauntlet: a zelk binary with the settings given (by default
# Classic=false, the modern search) plays each opponent under Debian's xboard,
# run headless, at 10 s + 0.1 s a game, from the balanced openings of
# bench/strength_openings.txt (each opening twice, colours reversed), several
# games at once. Prints per opponent the games, the score, the Elo difference
# with its 95 % margin, zelk's lowest clock after a move, and every abnormal
# ending (time loss, illegal move, crash, disconnect, stalled game) with the
# side that caused it. Exit status 1 when the tested zelk caused one.
#
# Usage: bench/strength.sh [options] ZELK
#   -g GAMES   games against each opponent (rounded up to even; default 100)
#   -j JOBS    games at once (default: the number of cores / 2)
#   -t BASE    seconds on each clock at the start (whole seconds; default 10)
#   -i INC     seconds added after each move (default 0.1)
#   -s SEED    which openings come first (default 1)
#   -c LINE    a Zelk.cfg line for the tested zelk, repeatable (default Classic=false)
#   -C FILE    a settings file whose lines the tested zelk's Zelk.cfg holds
#              (before the -c lines); a named setting such as Strong.cfg
#   -z LINE    a Zelk.cfg line for the opponent "zelk", repeatable
#   -Z FILE    a settings file whose lines the opponent "zelk" holds (before the -z lines)
#   -x CMD     an xboard command sent to the tested zelk at the start of each
#              game, after "new" (e.g. "cores 2", "memory 64"), repeatable
#   -X CMD     the same for the opponent "zelk"
#   -o LIST    opponents, comma-separated, from: classic (the same binary with
#              its default settings), zelk (the same binary with the -z lines),
#              fairymax, hoichess, phalanx, stockfish0 (Skill Level 0 through
#              polyglot); default classic,fairymax,hoichess,phalanx
#   -m MODE    a preset, applied before the other options:
#                gauntlet  the defaults above
#                smoke     classic zelk against classic zelk
#                threads   Classic=false on two threads (cores 2) against one
#                named     the -C file with Classic=false against Classic=false
#                          with the built-in tables
#   -k DIR     keeps each match's games, traffic and settings in DIR
# Install what it needs as root (xboard, xvfb, fairymax, hoichess, phalanx,
# polyglot, stockfish) with: bench/strength.sh -I
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export PATH=$PATH:/usr/games

games=100
jobs=$(($(nproc) / 2))
[ "$jobs" -ge 1 ] || jobs=1
base=10
increment=0.1
seed=1
zelkLines=()
settingsFile=""
opponentFile=""
opponentLines=()
zelkCommands=()
opponentCommands=()
opponents=""
keep=""
mode=gauntlet

usage() { sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2; }

install_tools() {
    local missing=() p
    for p in xboard xvfb xauth fairymax hoichess phalanx polyglot stockfish python3; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing: ${missing[*]}; as root: apt-get install ${missing[*]}" >&2
        return 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The preset first, so that the options after it can change what it set.
args=("$@")
for ((n = 0; n < ${#args[@]}; n++)); do
    [ "${args[n]}" = -m ] && mode=${args[n + 1]:-}
done
case $mode in
    gauntlet) ;;
    smoke) zelkLines=(Classic=true); opponents=classic ;;
    threads)
        zelkLines=(Classic=false); opponentLines=(Classic=false); opponents=zelk
        zelkCommands=("cores 2"); opponentCommands=("cores 1") ;;
    named) zelkLines=(Classic=false); opponentLines=(Classic=false); opponents=zelk ;;
    *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

while getopts "g:j:t:i:s:c:C:z:Z:x:X:o:m:k:Ih" flag; do
    case $flag in
        g) games=$OPTARG ;;
        j) jobs=$OPTARG ;;
        t) base=$OPTARG ;;
        i) increment=$OPTARG ;;
        s) seed=$OPTARG ;;
        c) zelkLines+=("$OPTARG") ;;
        C) settingsFile=$(realpath "$OPTARG") ;;
        z) opponentLines+=("$OPTARG") ;;
        Z) opponentFile=$(realpath "$OPTARG") ;;
        x) zelkCommands+=("$OPTARG") ;;
        X) opponentCommands+=("$OPTARG") ;;
        o) opponents=$OPTARG ;;
        m) ;;
        k) keep=$(realpath -m "$OPTARG") ;;
        I) install_tools; exit $? ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || usage
zelk=$(realpath "$1")
[ -x "$zelk" ] || { echo "$1 is not a program" >&2; exit 2; }
[ "${#zelkLines[@]}" -gt 0 ] || zelkLines=(Classic=false)
[ -z "$opponents" ] && opponents=classic,fairymax,hoichess,phalanx
[ "$mode" = named ] && [ -z "$settingsFile" ] && { echo "mode named needs -C FILE" >&2; exit 2; }
[[ $games =~ ^[0-9]+$ ]] && [ "$games" -gt 0 ] || { echo "bad game count $games" >&2; exit 2; }
[[ $base =~ ^[0-9]+$ ]] && [ "$base" -gt 0 ] || { echo "the base time is whole seconds" >&2; exit 2; }
games=$(((games + 1) / 2 * 2))

install_tools || exit 2
for tool in xboard xvfb-run xauth python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

# One settings file for a zelk: the named setting's lines (if any), then the
# given lines.
write_cfg() {
    local file=$1 from=$2
    shift 2
    {
        echo "[Zelk]"
        [ -n "$from" ] && grep -v '^\[' "$from" | tr -d '\r'
        local line
        for line in "$@"; do echo "$line"; done
    } >"$file"
}

# xboard's string at the start of each game: its own, then the given commands.
init_string() {
    local text='new\nrandom\n' command
    for command in "$@"; do text+="$command\\n"; done
    echo "$text"
}

# The opponent's xboard arguments: command, folder, name, protocol.
opponent_args() {
    local name=$1 dir=$2
    case $name in
        classic)
            write_cfg "$dir/Zelk.cfg" ""
            echo "-scp|$zelk|-sd|$dir|-sn|classic" ;;
        zelk)
            write_cfg "$dir/Zelk.cfg" "$opponentFile" "${opponentLines[@]}"
            echo "-scp|$zelk|-sd|$dir|-sn|zelk-base|-secondInitString|$(init_string "${opponentCommands[@]}")" ;;
        fairymax) echo "-scp|fairymax|-sd|$dir|-sn|fairymax" ;;
        hoichess) echo "-scp|hoichess -x|-sd|$dir|-sn|hoichess" ;;
        # Learning off, so that each game starts from the same engine.
        phalanx) echo "-scp|phalanx -l-|-sd|$dir|-sn|phalanx" ;;
        stockfish0)
            printf '[PolyGlot]\nEngineCommand = stockfish\nEngineDir = %s\n[Engine]\nSkill Level = 0\nThreads = 1\n' \
                "$dir" >"$dir/polyglot.ini"
            echo "-scp|polyglot $dir/polyglot.ini|-sd|$dir|-sn|stockfish0" ;;
        *) return 1 ;;
    esac
}

# The openings, in coordinate moves, turned into one games file per shard of
# the match: shard k gets openings k, k + jobs, ... so that every shard plays
# each of its openings twice, with colours reversed (xboard alternates the
# colours between the games of a match).
write_openings() {
    python3 - "$here/strength_openings.txt" "$1" "$2" "$3" "$4" "$here/../fuzz" <<'EOF'
import random, sys
sys.path.insert(0, sys.argv[6])
from chess_rules import Board
source, pairs, shards, seed, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
lines = [l.split() for l in open(source) if l.strip() and not l.startswith("#")]
for moves in lines:
    board = Board()
    for m in moves:
        if m not in board.legal_moves():
            sys.exit("illegal opening move %s in %s" % (m, " ".join(moves)))
        board.apply(m)
random.Random(seed).shuffle(lines)
chosen = [lines[i % len(lines)] for i in range(pairs)]
for shard in range(shards):
    with open("%s/openings.%d.pgn" % (out, shard), "w") as f:
        for n, moves in enumerate(chosen[shard::shards]):
            text = " ".join(("%d. " % (i // 2 + 1) if i % 2 == 0 else "") + m for i, m in enumerate(moves))
            f.write('[Event "Strength opening %d"]\n[Site "?"]\n[Date "????.??.??"]\n[Round "-"]\n'
                    '[White "?"]\n[Black "?"]\n[Result "*"]\n\n%s *\n\n' % (n + 1, text))
EOF
}

# A game may run to move 300 (then adjudicated drawn); allow each one its two
# full clocks and a margin before a shard counts as stalled.
perGame=$(awk -v b="$base" -v i="$increment" 'BEGIN { printf "%d", 2 * (b + 300 * i) + 30 }')
tc=$(printf '%d:%02d' $((base / 60)) $((base % 60)))

run_match() {
    local opponent=$1 work=$2 shards shard
    local pairs=$((games / 2))
    shards=$((jobs < pairs ? jobs : pairs))
    write_openings "$pairs" "$shards" "$seed" "$work" || return 2
    shardPids=()
    for ((shard = 0; shard < shards; shard++)); do
        local dir=$work/shard$shard
        mkdir -p "$dir/zelk" "$dir/opponent"
        write_cfg "$dir/zelk/Zelk.cfg" "$settingsFile" "${zelkLines[@]}"
        local second
        IFS='|' read -r -a second <<<"$(opponent_args "$opponent" "$dir/opponent")" ||
            { echo "unknown opponent $opponent" >&2; return 2; }
        local count
        count=$(($(grep -c '^\[Event' "$work/openings.$shard.pgn") * 2))
        mv "$work/openings.$shard.pgn" "$dir/openings.pgn"
        (
            cd "$dir" && HOME=$dir timeout $((count * perGame + 60)) xvfb-run -a -n $((100 + (RANDOM % 200) * 4 + shard)) \
                xboard -noGUI -xexit -saveSettingsOnExit false -xponder \
                -mg "$count" -lgf openings.pgn -lgi -2 -matchPause 300 \
                -tc "$tc" -inc "$increment" -autoCallFlag true -adjudicateDrawMoves 300 \
                -fcp "$zelk" -fd "$dir/zelk" -fn zelk -firstInitString "$(init_string "${zelkCommands[@]}")" "${second[@]}" \
                -sgf games.pgn -debug -nameOfDebugFile xboard.debug >xboard.out 2>&1
            echo "$count $?" >"$dir/status"
        ) &
        shardPids+=($!)
    done
    wait "${shardPids[@]}"
    shardPids=()
}

start=$SECONDS
work=$(mktemp -d)
shardPids=()
# Stopped early, the script ends the games it started: every process below
# each shard (timeout, xvfb-run, the X server, xboard and the engines).
kill_tree() {
    local child
    for child in $(pgrep -P "$1"); do kill_tree "$child"; done
    kill "$1" 2>/dev/null
}
stop_shards() {
    local pid
    for pid in "${shardPids[@]}"; do kill_tree "$pid"; done
    exit 130
}
trap stop_shards INT TERM
trap 'rm -rf "$work"' EXIT
echo "zelk: $zelk"
echo "  settings: ${settingsFile:+lines of $settingsFile, then }${zelkLines[*]}${zelkCommands[*]:+; at each game: ${zelkCommands[*]}}"
echo "control: $base s + $increment s a game; $games games an opponent, $jobs at once"
status=0
IFS=',' read -r -a list <<<"$opponents"
for opponent in "${list[@]}"; do
    matchStart=$SECONDS
    mkdir -p "$work/$opponent"
    run_match "$opponent" "$work/$opponent" || { status=2; continue; }
    python3 "$here/strength_report.py" "$work/$opponent" "$opponent" "$increment" $((SECONDS - matchStart)) || status=1
    [ -n "$keep" ] && mkdir -p "$keep" && cp -r "$work/$opponent" "$keep/"
done
echo "gauntlet: $((SECONDS - start)) s"
exit "$status"
