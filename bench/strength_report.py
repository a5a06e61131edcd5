#!/usr/bin/env python3
"""One match's lines of bench/strength.sh: reads the games and the xboard
traffic of every shard of the match and prints the games played, the tested
zelk's score, the Elo difference with its 95 % margin, zelk's lowest clock
after a move, and every abnormal ending with the side that caused it. Exit
status 1 when the tested zelk caused an abnormal ending.

Usage: bench/strength_report.py MATCH_FOLDER OPPONENT INCREMENT SECONDS"""
import glob
import math
import os
import re
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
SUMMARY = os.path.join(here, "..", "tests", "protocol", "pgn_summary.awk")
ABNORMAL = re.compile(r"illegal|disconnect|exit|crash|abort|false|forfeit|error|unexpected|stall|connection",
                      re.IGNORECASE)


def elo(p):
    return -400.0 * math.log10(1.0 / p - 1.0)


def elo_with_margin(wins, draws, losses):
    """The Elo difference of the score and half the width of its 95 % interval,
    from the spread of the single games' results; None where the score is 0 or
    everything. The margin is None too when the interval reaches a score of 0
    or 1, whose Elo difference is unbounded: then elo_bounds says how far it
    goes on the other side."""
    low, high = elo_bounds(wins, draws, losses)
    n = wins + draws + losses
    if n == 0 or wins + draws / 2.0 in (0, n):
        return None, None
    difference = elo((wins + draws / 2.0) / n)
    return difference, None if low is None or high is None else (high - low) / 2


def elo_bounds(wins, draws, losses):
    """The Elo differences at the ends of the score's 95 % interval, None for an
    end at a score of 0 or 1 (or beyond)."""
    n = wins + draws + losses
    if n == 0:
        return None, None
    p = (wins + draws / 2.0) / n
    variance = (wins * (1 - p) ** 2 + draws * (0.5 - p) ** 2 + losses * p ** 2) / n
    deviation = 1.96 * math.sqrt(variance / n)
    low, high = p - deviation, p + deviation
    return (elo(low) if 0 < low < 1 else None), (elo(high) if 0 < high < 1 else None)


def culprit(colour, result, ending, rival):
    """Who caused an abnormal ending, from xboard's comment on it: the engine it
    names, else the side that lost by it, else the colour it names."""
    own = {"White": "zelk" if colour == "White" else rival, "Black": "zelk" if colour == "Black" else rival}
    named = re.search(r"\b(%s|zelk)\b" % re.escape(rival), ending, re.IGNORECASE)
    if named:
        return named.group(1).lower()
    wins = re.match(r"(White|Black) wins", ending, re.IGNORECASE)
    if wins:
        return own["Black" if wins.group(1).capitalize() == "White" else "White"]
    side = re.search(r"(White|Black)", ending, re.IGNORECASE)
    return own[side.group(1).capitalize()] if side else "unknown"


def classify(colour, result, ending, rival):
    """An abnormal ending's culprit and what it was, from zelk's colour, the
    result and xboard's comment on the game's end; (None, None) for a game that
    ended by the rules, by adjudication or by a resignation."""
    on_time = re.search(r"(White|Black) wins on time", ending, re.IGNORECASE)
    if on_time:
        who = rival if on_time.group(1).capitalize() == colour else "zelk"
        return who, "time loss by " + who
    if result == "*" or ABNORMAL.search(ending):
        who = culprit(colour, result, ending, rival)
        return who, "%s by %s" % (result, who)
    return None, None


def lowest_clocks(debug, increment):
    """The lowest time, in seconds, that each engine had left after a move:
    xboard sends an engine its clock before each of its moves (the clock after
    its last move plus the increment); the first one of a game is the start."""
    low, started = {}, {}
    pattern = re.compile(r" >(first |second): (new|time (\d+))$")
    try:
        lines = open(debug, errors="replace").read().splitlines()
    except OSError:
        return low
    for line in lines:
        m = pattern.search(line)
        if not m:
            continue
        engine = m.group(1).strip()
        if m.group(2) == "new":
            started[engine] = False
            continue
        if not started.get(engine, True):
            started[engine] = True
            continue
        left = int(m.group(3)) / 100.0 - increment
        low[engine] = min(low.get(engine, left), left)
    return low


def main():
    folder, rival, increment, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
    rival_name = {"zelk": "zelk-base"}.get(rival, rival)
    wins = draws = losses = played = expected = 0
    abnormal, zelk_faults, low = [], 0, {}
    for shard in sorted(glob.glob(os.path.join(folder, "shard*"))):
        games = os.path.join(shard, "games.pgn")
        rows = []
        if os.path.exists(games):
            rows = subprocess.run(["awk", "-f", SUMMARY, games], capture_output=True, text=True).stdout.splitlines()
        try:
            count, status = open(os.path.join(shard, "status")).read().split()
        except (OSError, ValueError):
            count, status = "0", "?"
        expected += int(count)
        for row in rows:
            colour, result, moves, ending = (row.split("|", 3) + ["", "", "", ""])[:4]
            played += 1
            if result == "1/2-1/2":
                draws += 1
            elif result in ("1-0", "0-1"):
                if (result == "1-0") == (colour == "White"):
                    wins += 1
                else:
                    losses += 1
            who, text = classify(colour, result, ending, rival_name)
            if who:
                abnormal.append("%s (zelk %s, move %s): {%s}" % (text, colour, moves, ending))
            if who in ("zelk", "unknown"):
                zelk_faults += 1
        if len(rows) < int(count):
            abnormal.append("stalled: %d of %s games of %s finished (xboard status %s)"
                            % (len(rows), count, os.path.basename(shard), status))
            zelk_faults += 1
        debug = os.path.join(shard, "xboard.debug")
        try:
            traffic = open(debug, errors="replace").read()
        except OSError:
            traffic = ""
        # Either engine refusing a move the other played; zelk also answering
        # anything with an error. The opponents' complaints about commands
        # they do not know ("computer", "result") are no fault.
        for engine, name in (("first ", "zelk"), ("second", rival_name)):
            said = r"(Illegal move: *\(?[a-hO]\S*[1-8O]|Error|tellusererror)" if name == "zelk" else \
                r"Illegal move: *\(?[a-hKQRBNO]\S*[1-8O]"
            refused = len(re.findall(r"^\d+ <%s: %s" % (re.escape(engine), said), traffic, re.MULTILINE))
            if refused:
                abnormal.append("%s refused a move or reported an error %d times (%s)"
                                % (name, refused, os.path.basename(shard)))
                if name == "zelk":
                    zelk_faults += 1
        for engine, left in lowest_clocks(debug, increment).items():
            key = "zelk" if engine == "first" else rival_name
            low[key] = min(low.get(key, left), left)

    score = wins + draws / 2.0
    difference, margin = elo_with_margin(wins, draws, losses)
    bottom, top = elo_bounds(wins, draws, losses)
    if difference is None:
        rating = "Elo difference: out of reach (a score of none or all)" if played else "Elo difference: no games"
    elif margin is not None:
        rating = "Elo difference %+.0f +- %.0f (95 %%)" % (difference, margin)
    elif bottom is not None:
        rating = "Elo difference %+.0f (95 %%: at least %+.0f)" % (difference, bottom)
    elif top is not None:
        rating = "Elo difference %+.0f (95 %%: at most %+.0f)" % (difference, top)
    else:
        rating = "Elo difference %+.0f (95 %%: unbounded)" % difference
    print("%s: %d of %d games in %s s: zelk %.1f - %.1f (+%d =%d -%d), %s, abnormal endings: %d"
          % (rival, played, expected, seconds, score, played - score, wins, draws, losses, rating, len(abnormal)))
    if low:
        print("  lowest clock after a move: " + ", ".join("%s %.2f s" % (k, v) for k, v in sorted(low.items())))
    for line in abnormal:
        print("  " + line)
    return 1 if zelk_faults else 0


if __name__ == "__main__":
    sys.exit(main())
