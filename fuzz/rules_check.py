#!/usr/bin/env python3
"""Checks the session fuzzer's own rules against stockfish: perft counts of
positions that hold castling, en passant, promotions, checks and pins, plus
positions reached by random moves, must agree. Without this the judge of the
engine's moves could be wrong itself.
Usage: rules_check.py [STOCKFISH]"""

import random
import subprocess
import sys

from chess_rules import START, Board, perft

POSITIONS = [
    (START, 3),
    ("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2),
    ("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3),
    ("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3),
    ("rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2),
    ("8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", 3),
    ("n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 2),
]


def stockfish_perft(engine, fen, depth):
    engine.stdin.write("position fen %s\ngo perft %d\n" % (fen, depth))
    engine.stdin.flush()
    for line in engine.stdout:
        if line.startswith("Nodes searched:"):
            return int(line.split(":")[1])
    raise RuntimeError("stockfish ended")


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "/usr/games/stockfish"
    engine = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    rng = random.Random(1)
    cases = list(POSITIONS)
    for _ in range(12):
        board = Board(rng.choice(POSITIONS)[0])
        for _ in range(rng.randint(1, 40)):
            moves = board.legal_moves()
            if not moves:
                break
            board.apply(rng.choice(moves))
        cases.append((board.fen(), 2))
    wrong = 0
    for fen, depth in cases:
        ours = perft(Board(fen), depth)
        theirs = stockfish_perft(engine, fen, depth)
        if ours != theirs:
            print("rules check: perft %d of %s is %d here, %d by stockfish" % (depth, fen, ours, theirs))
            wrong += 1
    engine.stdin.write("quit\n")
    engine.stdin.close()
    engine.wait()
    print("rules check: %d positions, %d disagree with stockfish" % (len(cases), wrong))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
