#!/usr/bin/env python3
"""Whole games on the clock, kept as a GUI keeps them: two zelk engines over
UCI, each side's clock charged the wall time from sending its go to reading
its best move, the increment added after each move, as UCI GUIs do. No side
may ever run out of time. Prints, for each control, the plies played and the
lowest time either clock showed after a move (before its increment).

A game that ends on the board (mate, stalemate, 100 plies without capture or
pawn move, or a repetition) is followed by another from a different opening
until the control has its plies.

Usage: clock_games.py ZELK PLIES BASE+INC [BASE+INC ...]   (seconds)
"""
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz"))
from chess_rules import Board  # noqa: E402

# A best move that takes this long past the clock's end is an engine that hangs.
READ_LIMIT = 120.0


class Engine:
    def __init__(self, zelk, folder):
        self.proc = subprocess.Popen([zelk], cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, bufsize=0)
        self.buffer = b""
        self.send("uci")
        self.wait_for(lambda line: line == "uciok")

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

    def wait_for(self, done):
        while True:
            line = self.read_line()
            if done(line):
                return line

    def close(self):
        try:
            self.send("quit")
            self.proc.stdin.close()
            self.proc.wait(timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()


def game_over(board, history, quiet):
    if not board.legal_moves():
        return "mate" if board.in_check(board.white) else "stalemate"
    if quiet >= 100:
        return "fifty moves"
    if history.count(history[-1]) >= 3:
        return "repetition"
    return None


def play_control(zelk, folder, base, inc, plies, rng):
    """Plays games at base + inc seconds until plies plies are played; returns
    the plies, the games, the lowest clock seen (ms) and the faults."""
    engines = [Engine(zelk, folder), Engine(zelk, folder)]
    faults, played, games, lowest = [], 0, 0, float("inf")
    try:
        while played < plies and not faults:
            games += 1
            board = Board()
            moves = []
            # A few random opening moves, so that the games differ.
            for _ in range(rng.randint(2, 6)):
                move = rng.choice(board.legal_moves())
                board.apply(move)
                moves.append(move)
            clocks = {True: base * 1000.0, False: base * 1000.0}
            history = [board.fen().rsplit(" ", 2)[0]]
            quiet = 0
            for engine in engines:
                engine.send("ucinewgame")
            # The engine playing White in odd games plays Black in even ones.
            white = engines[games % 2]
            black = engines[1 - games % 2]
            while played < plies and game_over(board, history, quiet) is None:
                side = board.white
                engine = white if side else black
                engine.send("position startpos moves " + " ".join(moves))
                started = time.monotonic()
                engine.send("go wtime %d btime %d winc %d binc %d" %
                            (clocks[True], clocks[False], inc * 1000, inc * 1000))
                line = engine.wait_for(lambda l: l.startswith("bestmove"))
                clocks[side] -= (time.monotonic() - started) * 1000.0
                lowest = min(lowest, clocks[side])
                if clocks[side] <= 0:
                    faults.append("game %d ply %d: %s ran out of time (%.0f ms)" %
                                  (games, len(moves) + 1, "White" if side else "Black", clocks[side]))
                    break
                clocks[side] += inc * 1000.0
                move = line.split()[1]
                if move not in board.legal_moves():
                    faults.append("game %d ply %d: illegal move %s" % (games, len(moves) + 1, move))
                    break
                capture_or_pawn = board.at(*divmod_square(move[2:4])) != "." or \
                    board.at(*divmod_square(move[0:2])).lower() == "p"
                board.apply(move)
                moves.append(move)
                quiet = 0 if capture_or_pawn else quiet + 1
                history.append(board.fen().rsplit(" ", 2)[0])
                played += 1
    except RuntimeError as error:
        faults.append(str(error))
    finally:
        for engine in engines:
            engine.close()
    return played, games, lowest, faults


def divmod_square(text):
    return "abcdefgh".index(text[0]), int(text[1]) - 1


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    zelk = os.path.abspath(sys.argv[1])
    plies = int(sys.argv[2])
    rng = random.Random(int(os.environ.get("ZELK_CLOCK_SEED", "1")))
    failed = False
    with tempfile.TemporaryDirectory() as folder:
        os.environ["XDG_CONFIG_HOME"] = os.path.join(folder, "user-config")
        # Empty settings: the defaults, and nothing on standard error.
        open(os.path.join(folder, "Zelk.cfg"), "w").close()
        for control in sys.argv[3:]:
            base, inc = (float(x) for x in control.split("+"))
            started = time.monotonic()
            played, games, lowest, faults = play_control(zelk, folder, base, inc, plies, rng)
            print("%gs+%gs: %d plies in %d game(s), %.0f s; lowest clock after a move %.0f ms" %
                  (base, inc, played, games, time.monotonic() - started, lowest), flush=True)
            for fault in faults:
                print("FAIL (clock games %s): %s" % (control, fault), file=sys.stderr)
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
