#!/usr/bin/env python3
"""The bullet clock simulation: one engine plays many moves in a row on one
clock, charged the wall time from sending its go (or xboard's go) to reading
its move, the increment added after each move, against an opponent that moves
at random without a clock. A game that ends on the board starts the next one,
on the same clock. Prints, per protocol and control, the lowest clock after a
move (before its increment), the time used as a share of all the time the
control gave (base plus every increment), and any time loss.

Usage: bench/bullet_clock.py ZELK [MOVES] [PROTOCOL:BASE+INC ...]   (seconds)
  defaults: 1000 moves at uci:1+0.01, xboard:1+0.01 and xboard:10+0.1
"""
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz"))
from chess_rules import Board  # noqa: E402


class Engine:
    def __init__(self, zelk, folder, protocol):
        self.proc = subprocess.Popen([zelk], cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, bufsize=0)
        self.buffer = b""
        self.protocol = protocol
        if protocol == "uci":
            self.send("uci")
            self.wait_for("uciok")
        else:
            self.send("xboard\nprotover 2")
            self.send("ping 0")
            self.wait_for("pong 0")

    def send(self, text):
        self.proc.stdin.write((text + "\n").encode())

    def read_line(self):
        while b"\n" not in self.buffer:
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                raise RuntimeError("the engine ended")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode("latin-1").rstrip("\r")

    def wait_for(self, start):
        while True:
            line = self.read_line()
            if line.startswith(start):
                return line

    def close(self):
        try:
            self.send("quit")
            self.proc.stdin.close()
            self.proc.wait(timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()


def level_text(base, inc):
    minutes, seconds = divmod(base, 60)
    return "level 0 %d:%02d %g" % (minutes, seconds, inc) if seconds else "level 0 %d %g" % (minutes, inc)


def simulate(zelk, folder, protocol, base, inc, moves, rng):
    engine = Engine(zelk, folder, protocol)
    clock = base * 1000.0
    lowest, used, losses, games = float("inf"), 0.0, 0, 0
    try:
        made = 0
        while made < moves:
            games += 1
            board, history = Board(), []
            if protocol == "uci":
                engine.send("ucinewgame")
            else:
                engine.send("new\n" + level_text(base, inc) + "\nforce")
            # Zelk plays White; Black's moves are random.
            while made < moves and board.legal_moves():
                if protocol == "uci":
                    engine.send("position startpos moves " + " ".join(history))
                    started = time.monotonic()
                    engine.send("go wtime %d btime %d winc %d binc %d" %
                                (max(clock, 0), base * 1000, inc * 1000, inc * 1000))
                    move = engine.wait_for("bestmove").split()[1]
                else:
                    started = time.monotonic()
                    engine.send("time %d\notim %d\ngo" % (max(clock, 0) / 10, base * 100))
                    move = engine.wait_for("move ").split()[1]
                spent = (time.monotonic() - started) * 1000.0
                clock -= spent
                used += spent
                lowest = min(lowest, clock)
                if clock <= 0:
                    losses += 1
                    clock = base * 1000.0
                clock += inc * 1000.0
                made += 1
                if move not in board.legal_moves():
                    raise RuntimeError("illegal move %s" % move)
                board.apply(move)
                history.append(move)
                replies = board.legal_moves()
                if not replies or len(history) > 300:
                    break
                reply = rng.choice(replies)
                board.apply(reply)
                history.append(reply)
                if protocol == "xboard":
                    engine.send("force\n" + reply)
    finally:
        engine.close()
    share = used / (base * 1000.0 + moves * inc * 1000.0)
    return lowest, share, losses, games


def main():
    zelk = os.path.abspath(sys.argv[1])
    moves = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    controls = sys.argv[3:] or ["uci:1+0.01", "xboard:1+0.01", "xboard:10+0.1"]
    rng = random.Random(int(os.environ.get("ZELK_CLOCK_SEED", "1")))
    failed = False
    with tempfile.TemporaryDirectory() as folder:
        os.environ["XDG_CONFIG_HOME"] = os.path.join(folder, "user-config")
        open(os.path.join(folder, "Zelk.cfg"), "w").close()
        for control in controls:
            protocol, clock = control.split(":")
            base, inc = (float(x) for x in clock.split("+"))
            lowest, share, losses, games = simulate(zelk, folder, protocol, base, inc, moves, rng)
            print("%s %gs+%gs: %d moves in %d game(s); lowest clock after a move %.0f ms; "
                  "time used %.0f%% of the control's; %d time losses" %
                  (protocol, base, inc, moves, games, lowest, share * 100, losses), flush=True)
            failed = failed or losses > 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
