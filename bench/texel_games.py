#!/usr/bin/env python3
"""Labelled positions for the table tuner (bench/texel_tune.cpp): stockfish
plays itself at a small node count from varied openings, and every quiet
position of each game is written as one line "FEN;R", R being the game's result
for White (1, 0.5 or 0).

A position counts as quiet when the side to move is not in check and the move
stockfish chose there is neither a capture nor a promotion: the static score
of such a position is what a quiescence search of it would return, which is
where the modern search calls the evaluation.

Usage: bench/texel_games.py GAMES OUT [WORKERS] [NODES] [SEED]
  defaults: 8 workers, 3000 nodes a move, seed 1
The games end by mate, stalemate, repetition, the fifty-move rule, bare
material, or by adjudication on stockfish's score (a side a rook or more ahead
by both engines' counts for several plies wins; a long quiet equality is a
draw)."""
import multiprocessing
import os
import random
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "fuzz"))
from chess_rules import Board  # noqa: E402

STOCKFISH = os.environ.get("STOCKFISH", "stockfish")
WIN_SCORE = 1000     # centipawns, for the side to move
WIN_PLIES = 6        # consecutive plies beyond WIN_SCORE
DRAW_SCORE = 10
DRAW_PLIES = 16
DRAW_FROM_PLY = 80
MAX_PLIES = 400
FIRST_KEPT_PLY = 8   # the random opening moves are not play


class Engine:
    def __init__(self):
        path = STOCKFISH
        if not os.path.exists(path) and os.path.exists("/usr/games/" + path):
            path = "/usr/games/" + path
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send("setoption name Threads value 1")
        self.send("setoption name Hash value 16")
        self.send("isready")
        self.wait("readyok")

    def send(self, line):
        self.proc.stdin.write(line + "\n")

    def wait(self, word):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("stockfish ended")
            if line.split() and line.split()[0] == word:
                return line

    def best(self, moves, nodes):
        """The move and its score (centipawns for the side to move; mates as
        +-100000)."""
        self.send("position startpos moves " + " ".join(moves) if moves else "position startpos")
        self.send("go nodes %d" % nodes)
        score = 0
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("stockfish ended")
            words = line.split()
            if not words:
                continue
            if words[0] == "info" and "score" in words:
                kind, value = words[words.index("score") + 1], int(words[words.index("score") + 2])
                score = value if kind == "cp" else (100000 if value > 0 else -100000)
            if words[0] == "bestmove":
                return words[1], score

    def close(self):
        self.send("quit")
        self.proc.wait()


def bare(board):
    """No side has mating material: kings with at most one minor piece in all."""
    pieces = [p for col in board.board for p in col if p not in ".Kk"]
    return len(pieces) == 0 or (len(pieces) == 1 and pieces[0] in "NBnb")


def play(engine, rng, nodes):
    board, moves, kept = Board(), [], []
    for _ in range(rng.randint(FIRST_KEPT_PLY - 2, FIRST_KEPT_PLY + 1)):
        legal = board.legal_moves()
        move = rng.choice(legal)
        moves.append(move)
        board.apply(move)
    seen = {}
    winning = drawn = 0
    result = None
    while result is None:
        key = " ".join(board.fen().split()[:4])
        seen[key] = seen.get(key, 0) + 1
        legal = board.legal_moves()
        if not legal:
            result = 0.5 if not board.in_check(board.white) else (0.0 if board.white else 1.0)
            break
        if seen[key] >= 3 or board.halfmove >= 100 or bare(board) or len(moves) >= MAX_PLIES:
            result = 0.5
            break
        move, score = engine.best(moves, nodes)
        if move not in legal:
            raise RuntimeError("stockfish played %s in %s" % (move, board.fen()))
        white_score = score if board.white else -score
        winning = winning + 1 if abs(score) >= WIN_SCORE and (winning == 0 or (white_score > 0) == last_sign) else (
            1 if abs(score) >= WIN_SCORE else 0)
        last_sign = white_score > 0
        drawn = drawn + 1 if abs(score) <= DRAW_SCORE and len(moves) >= DRAW_FROM_PLY else 0
        (tf, tr) = "abcdefgh".index(move[2]), int(move[3]) - 1
        capture = board.board[tf][tr] != "." or (board.board["abcdefgh".index(move[0])][int(move[1]) - 1] in "Pp"
                                                 and move[0] != move[2])
        if not board.in_check(board.white) and not capture and len(move) == 4 and abs(score) < WIN_SCORE:
            kept.append(board.fen())
        board.apply(move)
        moves.append(move)
        if winning >= WIN_PLIES:
            result = 1.0 if last_sign else 0.0
        elif drawn >= DRAW_PLIES:
            result = 0.5
    return kept, result


def worker(args):
    first, count, nodes, seed, out = args
    engine = Engine()
    lines = 0
    with open(out, "w") as f:
        for n in range(first, first + count):
            rng = random.Random(seed * 1000003 + n)
            engine.send("ucinewgame")
            kept, result = play(engine, rng, rng.randint(nodes // 2, nodes * 3 // 2))
            for fen in kept:
                f.write("%s;%g\n" % (fen, result))
            lines += len(kept)
    engine.close()
    return lines


def main():
    games = int(sys.argv[1])
    out = sys.argv[2]
    workers = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    nodes = int(sys.argv[4]) if len(sys.argv) > 4 else 3000
    seed = int(sys.argv[5]) if len(sys.argv) > 5 else 1
    share = (games + workers - 1) // workers
    jobs = [(i * share, min(share, games - i * share), nodes, seed, "%s.part%d" % (out, i))
            for i in range(workers) if games - i * share > 0]
    with multiprocessing.Pool(len(jobs)) as pool:
        counts = pool.map(worker, jobs)
    with open(out, "w") as f:
        for job in jobs:
            with open(job[4]) as part:
                f.write(part.read())
            os.remove(job[4])
    print("%d games, %d positions in %s" % (games, sum(counts), out))


if __name__ == "__main__":
    main()
