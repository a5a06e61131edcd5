#!/usr/bin/env python3
"""Session fuzzer: pipes random command streams into the real engine and judges
what comes back.

Each session is a console, UCI or xboard stream of valid commands mixed with
mutated FENs and moves, huge and negative numbers, empty and very long lines,
NUL bytes and CR LF line ends. It runs in a folder of its own (sometimes with a
random Zelk.cfg), bounded in time. A session fails on a sanitizer report, a
crash, a non-zero exit, a hang, answers that run into each other, a readyok or
pong missing, or a move in a bestmove/move answer that is illegal in the
position the engine had; the position is followed with the independent rules
in chess_rules.py, from the session's own text and the engine's answers.

Sessions are drawn from a seed: session i of seed s is always the same bytes.
A failing session is written to the --keep folder (default fuzz-failures/)
with the command that replays it.

Usage:
  session_fuzz.py --zelk build-sanitize/bin/zelk --seed 1 --sessions 200
  session_fuzz.py --zelk build-sanitize/bin/zelk --replay FILE...
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chess_rules import START, Board  # noqa: E402

# Faults known to be open and mended elsewhere; --known names those a run steps
# around so that it can look for others (see KNOWN_FAULTS).
KNOWN_FAULTS = {
    "castling": "castling rights with the king off its square let the king castle from e1/e8",
    "enpassant": "an en-passant square without an enemy pawn in front lets a capture take any piece",
    "eof": "a search under way when the input ends (or quit arrives) does not end",
    "crlf": "a CR before the line break is read as part of a number",
    "newline": "an 'Illegal move' answer without its line break runs into the next answer",
    "loose": "the xboard matcher plays words that are no move text",
    "longline": "over-long lines and floods of lines during a search stop the search from seeing stop",
    "stack": "the engine's own moves overflow the undo stack after thousands of go",
    "stalestop": "a stop meant for a later search is taken by the running one",
    "analyzedeadline": "after analyze of a position without moves, the next go searches for ever",
    "prompt": "the first xboard answer shares its line with the console prompt (zelk: feature setboard=1)",
    "numbers": "huge numbers from a GUI overflow (level, time, st, go)",
}

SEED_FENS = [
    START,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",          # stalemate
    "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1",        # mate
    "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1",     # mate in one
    "k7/8/1K6/8/8/8/8/7R w - - 0 1",
    "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
    "r3k3/8/8/8/8/8/8/4K3 b q - 0 1",
    "8/P7/8/8/8/8/7p/K6k w - - 0 1",
    "k7/8/8/8/8/8/8/K7 w - - 99 200",
]

STOP_PREFIXES = ("exi", "sto", "top", "pon")
GAME_END = re.compile(r"^(1-0 \{White mates\}|0-1 \{Black mates\}|1/2-1/2 \{Stalemate\})")


# ---------------------------------------------------------------------------
# Generation

class Generator:
    """Draws one session's lines; keeps a belief of the position to draw moves
    that are often legal (the judge knows better)."""

    def __init__(self, rng, known):
        self.rng = rng
        self.known = known
        self.belief = Board()
        self.lines = []
        self.search_running = False  # a search that only a stop request ends
        self.eol = "\r\n" if "crlf" not in known and rng.random() < 0.15 else "\n"
        self.force = False
        self.timed_search = False  # a search that ends by itself was started
        self.hour_clock = False  # xboard: a level or st that may give a move hours

    def add(self, text):
        self.lines.append(text)

    def number(self, small_low, small_high):
        r = self.rng.random()
        if r < 0.85 or "numbers" in self.known:
            return str(self.rng.randint(small_low, small_high))
        return self.rng.choice(["0", "-1", "-2147483648", "2147483647", "2147483648", "4294967296",
                                "99999999999", "-99999999999", "999999999999999999999", "+5", "00000000000000012",
                                "1e5", "0x10", ""])

    def risky_number(self):
        """True when a time number may be huge: only a stop or the input's end then ends the search."""
        return "eof" not in self.known

    def random_fen(self):
        board = Board(self.rng.choice(SEED_FENS))
        for _ in range(self.rng.randint(0, 30)):
            moves = board.legal_moves()
            if not moves:
                break
            board.apply(self.rng.choice(moves))
        return board

    def mutate(self, text):
        chars = list(text)
        for _ in range(self.rng.randint(1, 4)):
            kind = self.rng.random()
            pos = self.rng.randint(0, len(chars)) if chars else 0
            if kind < 0.3 and chars:
                del chars[min(pos, len(chars) - 1)]
            elif kind < 0.6:
                chars.insert(pos, self.rng.choice("KQRBNPkqrbnp12345678/ -wbacdefgh\t"))
            elif kind < 0.8 and chars:
                chars[min(pos, len(chars) - 1)] = self.rng.choice("KQRBNPkqrbnp0123456789/ -wKQkq")
            else:
                chars = chars[:pos] + chars[pos:] * 2
        return "".join(chars)

    def fen_text(self):
        """A FEN: mostly sound (and then followed), sometimes mutated or odd."""
        r = self.rng.random()
        if r < 0.7:
            board = self.random_fen()
            self.belief = board
            return board.fen()
        self.belief = None
        if r < 0.9:
            return self.mutate(self.random_fen().fen())
        return self.rng.choice([
            "", "8/8/8/8/8/8/8/8 w - - 0 1", "K7/8/8/8/8/8/8/8 b KQkq e3 0 1",
            "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQKQQQ/8/qqqqkqqq/qqqqqqqq/qqqqqqqq w - - 0 1",
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 99999999999 99999999999",
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -5 -7",
            "4k3/8/8/3NP3/8/8/8/4K3 w - d6 0 1" if "enpassant" not in self.known else "",
            "r5k1/8/8/8/8/8/8/4K3 b q - 0 1" if "castling" not in self.known else "",
            "9999999999/////////// w", "pppppppp/pppppppp/pppppppp/pppppppp/PPPPPPPP/PPPPPPPP/PPPPPPPP/PPPPPPPP w - - 0 1",
            "k" * 80, "1" * 150,
        ])

    def move_word(self):
        """A move word: mostly legal in the belief, sometimes odd."""
        legal = self.belief.legal_moves() if self.belief else []
        r = self.rng.random()
        if legal and r < 0.8:
            return self.rng.choice(legal)
        if r < 0.9:
            files, ranks = "abcdefgh", "12345678"
            return "".join(self.rng.choice(files) + self.rng.choice(ranks) for _ in range(2)) + \
                self.rng.choice(["", "", "q", "n", "x"])
        return self.junk_word()

    def junk_word(self):
        return self.rng.choice(["zz99", "e2", "e2e", "a1a1", "e2e4e5e6e7", "x" * self.rng.randint(1, 40), "0000",
                                "e9e4", "i2i4", "E2E4", "e2-e4", "Nf3", "O-O", "@@@@", "\x01\x02", "ü", "e2e4\x00junk"])

    def play_belief(self, word):
        if self.belief and word in self.belief.legal_moves():
            self.belief.apply(word)
        else:
            self.belief = None

    def filler(self):
        """A line of no command: empty, blanks, junk, NUL bytes or a very long line."""
        r = self.rng.random()
        if r < 0.25:
            return ""
        if r < 0.4:
            return self.rng.choice([" ", "\t", "   \t ", "\r"])
        if r < 0.7:
            return "zq" + self.junk_word()
        if r < 0.85:
            return "zq\x00" + "".join(chr(self.rng.choice([c for c in range(256) if c != 10])) for _ in range(self.rng.randint(1, 30)))
        # Very long lines; long enough to cross every buffer only when that fault is not stepped around.
        limit = 20000 if "longline" in self.known else 70000
        return "zq" + "y" * self.rng.randint(200, limit)

    def session(self):
        kind = self.rng.choices(["uci", "xboard", "console"], [4, 4, 2])[0]
        if self.rng.random() < 0.2:
            self.config = self.random_config()
        else:
            self.config = None
        getattr(self, "gen_" + kind)()
        if self.search_running and "eof" in self.known:
            self.end_search()
        if self.rng.random() < 0.6:
            self.add("quit")
        text = self.eol.join(self.lines)
        if self.rng.random() < 0.9:
            text += self.eol
        return text.encode("latin-1"), self.config

    def random_config(self):
        lines = ["[Zelk]"]
        for key in ["Nullmove", "WhitePawn", "WhiteKnight", "WhiteBishop", "WhiteRook", "WhiteQueen", "BlackPawn",
                    "BlackKnight", "BlackBishop", "BlackRook", "BlackQueen", "Logging", "OwnBook", "BookDepth",
                    "Hash", "Ponder"]:
            if self.rng.random() < 0.5:
                value = self.rng.choice(["true", "false", "1", "0"]) if key in ("Logging", "OwnBook", "Ponder") \
                    else self.number(0, 2000)
                lines.append("%s=%s" % (key, value))
        if self.rng.random() < 0.5:
            lines.append("Logging=true")
        if self.rng.random() < 0.3:
            lines.append("Logfile=" + self.rng.choice(["zelk.log", "a b.log", "", "x" * 300]))
        return ("\r\n" if self.rng.random() < 0.5 else "\n").join(lines) + "\n"

    def end_search(self):
        self.add(self.rng.choice(["stop", "exit", "ponderhit"]) if self.proto == "uci" else "exit")
        self.search_running = False

    # -- UCI --
    def gen_uci(self):
        self.proto = "uci"
        self.add("uci")
        for _ in range(self.rng.randint(3, 40)):
            self.uci_step()
        if self.rng.random() < 0.05:
            self.burst(["isready", "go movetime 1", "position startpos", "zq junk", "stop", "ucinewgame"])

    def uci_go(self):
        r = self.rng.random()
        if r < 0.4:
            line = "go movetime " + self.number(1, 60)
        elif r < 0.6:
            line = "go wtime %s btime %s" % (self.number(50, 3000), self.number(50, 3000))
            if self.rng.random() < 0.5:
                line += " winc %s binc %s" % (self.number(0, 30), self.number(0, 30))
            if self.rng.random() < 0.3:
                line += " movestogo " + self.number(1, 40)
        elif r < 0.75 and not ("stalestop" in self.known and self.timed_search):
            line = "go infinite"
            self.search_running = True
        elif r < 0.85 and not ("stalestop" in self.known and self.timed_search):
            line = "go ponder wtime %s btime %s" % (self.number(50, 3000), self.number(50, 3000))
            self.search_running = True
        else:
            line = self.rng.choice(["go", "go depth 3", "go nodes 1000", "go mate 2", "go movetime", "go   movetime  5"])
        if "eof" in self.known and any(n in line for n in ("999", "2147483647", "4294967296", "-")):
            line = "go movetime 5"
        # A search whose clock lasts for hours runs until it is stopped: the
        # lines behind it wait for it, in order, as they would for any search.
        if not self.search_running and self.long_clock(line):
            self.search_running = True
        if not self.search_running:
            self.timed_search = True
        self.add(line)
        self.belief = None

    @staticmethod
    def long_clock(line):
        """Whether a go line's clock lets its search run for more than a minute."""
        words = line.split()
        for key, most in (("movetime", 60000), ("wtime", 3000000), ("btime", 3000000)):
            if key in words:
                at = words.index(key) + 1
                if at < len(words) and words[at].isdigit() and int(words[at]) > most:
                    return True
        return False

    def uci_step(self):
        r = self.rng.random()
        if self.search_running:
            # While a search runs: isready, junk and debug, which it answers or
            # passes over, and the stop. A command that needs the board would
            # wait for the search, and the stop behind it with it.
            if r < 0.5:
                self.end_search()
            elif r < 0.7:
                self.add("isready")
            elif r < 0.8:
                self.add(self.filler())
            else:
                self.add("debug on")
            return
        if r < 0.25:
            moves = []
            base = self.rng.random()
            if base < 0.5:
                self.belief = Board()
                head = "position startpos"
            else:
                head = "position fen " + self.fen_text()
            for _ in range(self.rng.randint(0, 12) if self.rng.random() < 0.8 else self.rng.randint(0, 400)):
                word = self.move_word()
                moves.append(word)
                self.play_belief(word)
            self.add(head + (" moves " + " ".join(moves) if moves or self.rng.random() < 0.1 else ""))
        elif r < 0.5:
            self.uci_go()
        elif r < 0.62:
            self.add("isready")
        elif r < 0.68:
            self.add(self.rng.choice(["ucinewgame", "new"]))
            self.belief = Board()
        elif r < 0.74:
            self.add("setoption name %s value %s" % (self.rng.choice(["ponder", "Hash", "x" * 300, ""]), self.number(0, 64)))
        elif r < 0.78:
            self.add(self.rng.choice(["debug on", "stop", "ponderhit", "stack", "show", "b_ausgabe", "uci", "isready\t"]))
        elif r < 0.82:
            self.add(self.move_word())
        else:
            self.add(self.filler())

    # -- xboard --
    def gen_xboard(self):
        self.proto = "xboard"
        self.add("xboard")
        if self.rng.random() < 0.8:
            self.add("protover 2")
        self.add("new")
        self.belief = Board()
        for _ in range(self.rng.randint(3, 40)):
            self.xboard_step()
        if self.rng.random() < 0.05:
            self.burst(["ping 1", "time 5", "force", "zq junk", ".", "post"])

    def xboard_clock(self):
        value = self.number(1, 30)
        if "eof" in self.known and not value.isdigit() or len(value) > 3:
            value = "3"
        self.add("time " + value)

    def xboard_move_now(self):
        # A move search on a clock of hours is told to move at once: the lines
        # behind it wait for its move, in order.
        if self.hour_clock:
            self.add("?")

    def xboard_step(self):
        r = self.rng.random()
        if self.search_running:
            if r < 0.5:
                self.end_search()
            elif r < 0.7:
                self.add(".")
            elif r < 0.8:
                self.add("ping %d" % self.rng.randint(0, 99))
            else:
                self.add(self.filler())
            return
        if r < 0.1:
            self.add("new")
            self.force = False
            self.belief = Board()
        elif r < 0.2:
            self.add("setboard " + self.fen_text())
        elif r < 0.3:
            self.add("force")
            self.force = True
        elif r < 0.5:
            word = self.move_word()
            if not self.force:
                self.xboard_clock()
            self.add(word)
            self.play_belief(word)
            if not self.force:
                self.xboard_move_now()
                self.belief = None
                self.timed_search = True
        elif r < 0.6:
            self.xboard_clock()
            self.add("go")
            self.xboard_move_now()
            self.timed_search = True
            self.force = False
            self.belief = None
        elif r < 0.65:
            self.add("undo")
            self.belief = None
        elif r < 0.72:
            self.add("ping %s" % self.number(0, 1000))
        elif r < 0.77:
            if "stalestop" in self.known and self.timed_search:
                return
            if "analyzedeadline" in self.known and self.belief is None:
                return
            if "analyzedeadline" in self.known and not self.belief.legal_moves():
                return
            self.add("analyze")
            self.search_running = True
        elif r < 0.85:
            line = self.rng.choice(["level 40 5 0", "level 0 %s %s" % (self.number(0, 5), self.number(0, 5)),
                                      "st %s" % ("1" if "eof" in self.known else self.number(0, 2)), "sd " + self.number(1, 5),
                                      "otim " + self.number(0, 1000), "post", "nopost", "hard", "easy", "random",
                                      "computer", "white", "black", "accepted setboard", "rejected usermove",
                                      "result 1-0 {x}", "draw", "hint", "bk", "name x", "edit", "ausgabe", ".", "exit",
                                      "ics -", "?"])
            if line.startswith(("level", "st ")) and any(len(n) > 2 or not n.isdigit() for n in line.split()[1:]):
                self.hour_clock = True
            self.add(line)
        else:
            if "loose" in self.known and not self.force:
                self.add("force")
                self.force = True
            self.add(self.filler())

    # -- console --
    def gen_console(self):
        self.proto = "console"
        self.add("sd " + self.rng.choice(["2", "2", "3"]))
        for _ in range(self.rng.randint(3, 30)):
            self.console_step()

    def console_step(self):
        r = self.rng.random()
        if r < 0.1:
            self.add("setboard " + self.fen_text())
        elif r < 0.15:
            self.add("new")
            self.belief = Board()
        elif r < 0.45:
            word = self.move_word()
            self.add(word)
            self.belief = None
        elif r < 0.5:
            self.add("undo")
            self.belief = None
        elif r < 0.6:
            depth = self.number(1, 3 if self.belief else 2)
            if depth.lstrip("-").isdigit() and 4 <= int(depth) <= 64:
                depth = "2"
            self.add(self.rng.choice(["perft ", "perft2 ", "divide ", "divide2 "]) + depth)
        elif r < 0.65:
            self.add("analyze")
            self.add("stop")
        elif r < 0.7:
            self.add("sd " + self.rng.choice(["2", "3", "0", "10", "-1", "99999999999"]))
        elif r < 0.72:
            self.add("st " + self.rng.choice(["0", "301", "-5", "99999999999"]))
        elif r < 0.85:
            self.add(self.rng.choice(["fen", "disp", "show", "sort", "info", "stack", "mat", "eval", "values", "help",
                                      "ver", "tja", "clear"]))
        else:
            self.add(self.filler())

    def burst(self, choices):
        count = self.rng.randint(300, 3000)
        line = self.rng.choice(choices)
        if line.startswith("go") and "stack" in self.known:
            line = "isready"
        self.lines.extend([line] * count)


# ---------------------------------------------------------------------------
# Judging

class Verdict(Exception):
    pass


def first_word(line):
    """The first word as the engine sees it: up to a NUL, split at blanks, tabs and line breaks."""
    line = line.split("\x00", 1)[0]
    words = re.split(r"[ \t\r\n]+", line.strip(" \t\r\n"))
    return words[0] if words else ""


def match_strict(board, word):
    """The legal move a typed word names, as the console and UCI match it: its
    first four characters are its squares, a fifth picks the promotion piece."""
    if len(word) < 4 or not re.match(r"^[a-h][1-8][a-h][1-8]", word):
        return None
    for move in board.legal_moves():
        if move[:4] != word[:4]:
            continue
        if len(move) == 4:
            return move
        letter = word[4].lower() if len(word) > 4 else "q"
        return move[:4] + (letter if letter in "rbn" else "q")
    return None


def match_protocol(board, word):
    """The legal move a GUI's word names, as UCI and xboard match it: the
    move's own text, letter for letter, and nothing else."""
    return word if word in board.legal_moves() else None


class Judge:
    """Follows the position through the session's lines and the engine's answers.
    Where the engine's reading of a line cannot be known for sure, the position
    becomes unknown (None) until a new game or a set-up; where even the answers
    can no longer be paired with the searches, move judging ends."""

    LINE_LIMIT = {"console": 248, "xboard": 198, "uci": 32766}

    def __init__(self, data, output, known):
        self.known = known
        text = data.decode("latin-1")
        # The engine reads whole lines; a final line without a line break counts too.
        self.lines = text.split("\n")
        if self.lines and self.lines[-1] == "":
            self.lines.pop()
        self.lines = [line[:-1] if line.endswith("\r") else line for line in self.lines]
        self.output = output.decode("latin-1").replace("\r", "\n").split("\n")
        self.answers = []
        self.readyoks = 0
        self.pongs = []
        self.judge_moves = True
        self.judged = 0  # answers checked against the rules
        # Odd numbers or searches that only a stop ends: a search may then still
        # run when the input ends, and what it owes may never come.
        self.may_end_in_search = False

    def fail(self, message):
        raise Verdict(message)

    def read_output(self):
        """Collects the answers: moves, game ends, readyok and pong."""
        for line in self.output:
            # The console's prompt has no line break of its own; a protocol
            # answer behind it is lost to a GUI.
            while line.startswith("zelk: "):
                line = line[len("zelk: "):]
                if line.startswith(("feature ", "pong ", "move ", "readyok", "bestmove ")) and "prompt" not in self.known:
                    self.fail("an answer behind the console prompt: %r" % ("zelk: " + line[:100]))
            for answer in ("readyok", "pong ", "bestmove "):
                at = line.find(answer)
                if at > 0 and not line.startswith(("setoption", "info string")):
                    if "newline" not in self.known:
                        self.fail("answers run together: %r" % line[:200])
                    line = line[at:]
            if line.startswith("Illegal move: ") or line.startswith("input correct ?: "):
                rest = line.split(": ", 1)[1]
                for answer in ("move ", "info ", "feature ", "1-0 {", "0-1 {", "1/2-1/2 {"):
                    if answer in rest:
                        if "newline" not in self.known:
                            self.fail("answers run together: %r" % line[:200])
                        line = rest[rest.index(answer):]
            if line == "readyok":
                self.readyoks += 1
            if line.startswith("pong "):
                self.pongs.append(line[5:])
            m = re.match(r"^bestmove (\S+)(?: ponder \S+)?$", line)
            if m:
                self.answers.append(("bestmove", m.group(1)))
            m = re.match(r"^move (\S+)$", line)
            if m:
                self.answers.append(("move", m.group(1)))
            m = re.search(r"Zelk moves: (\S+)", line)
            if m:
                self.answers.append(("move", m.group(1)))
            if GAME_END.match(line):
                self.answers.append(("end", line))

    def judge_answer(self, board, kinds, what):
        """Takes the answer to a search; returns the move played, or None."""
        answer = None
        while self.answers:
            kind, value = self.answers.pop(0)
            if kind in kinds:
                answer = (kind, value)
                break
        if answer is None:
            if not self.may_end_in_search and self.judge_moves:
                self.fail("%s: no answer" % what)
            self.judge_moves = False
            return None
        kind, value = answer
        if board is None or not self.judge_moves:
            return None
        legal = board.legal_moves()
        self.judged += 1
        if kind == "end" or value == "0000":
            if legal:
                self.fail("%s: the engine found no move in %s, which has %s" % (what, board.fen(), " ".join(legal)))
            return None
        if value not in legal:
            self.fail("%s: illegal move %s in %s (legal: %s)" % (what, value, board.fen(), " ".join(legal)))
        return value

    def note_numbers(self, line):
        for number in re.findall(r"-?\d+", line):
            if number.startswith("-") or len(number.lstrip("0")) >= 6:
                self.may_end_in_search = True

    def stop_follows(self, i):
        return any(line.startswith(STOP_PREFIXES) for line in self.lines[i:])

    def judge(self):
        self.read_output()
        proto = "console"
        board = Board()
        history = []  # positions before each move of the game, for undo
        force = False
        expected_ready = 0
        expected_pongs = []
        i = 0
        lines = self.lines
        while i < len(lines):
            line = lines[i]
            i += 1
            word = first_word(line)
            if word == "quit":
                break
            if len(line) >= self.LINE_LIMIT[proto]:
                # Pieces of an over-long line may read as anything, unless it is the harmless filler.
                if re.fullmatch(r"zqy+", line):
                    continue
                board = None
                if proto != "uci" or word == "go":
                    self.judge_moves = False
                continue
            if proto in ("uci", "xboard") and len(history) > 3000:
                board = None

            if proto == "console":
                if word == "uci":
                    proto, board, history = "uci", None, []
                elif word == "xboard":
                    proto, board, history, force = "xboard", Board(), [], False
                elif word == "setboard":
                    board, history = self.read_fen(line), []
                elif word == "new":
                    board, history = Board(), []
                elif word == "undo":
                    if history:
                        board = history.pop() if board is not None else None
                elif word == "analyze":
                    # Everything up to the first stop request belongs to the analysis.
                    if not self.stop_follows(i):
                        self.may_end_in_search = True
                    while i < len(lines) and not lines[i].startswith(STOP_PREFIXES):
                        i += 1
                    i += 1
                elif word in ("mat", "divide", "divide2", "perft", "perft2", "clear", "st", "sd", "testmovegen",
                              "eval", "values", "tja", "ver", "disp", "show", "info", "stack", "fen", "sort",
                              "help", ""):
                    self.note_numbers(line)
                elif board is None:
                    if match_possible(word):
                        self.judge_moves = False
                else:
                    # A typed move, when it names one, and the engine's reply.
                    move = match_strict(board, word)
                    if move is None:
                        continue
                    history.append(board.copy())
                    board.apply(move)
                    replies = board.legal_moves()
                    if len(replies) == 1:
                        history.append(board.copy())
                        board.apply(replies[0])
                        continue
                    reply = self.judge_answer(board, ("end", "move"), "console reply to " + word)
                    if reply is None:
                        board = None if replies else board
                        continue
                    history.append(board.copy())
                    board.apply(reply)
                continue

            if proto == "uci":
                if word == "isready":
                    expected_ready += 1
                elif word in ("ucinewgame", "new"):
                    board, history = Board(), []
                elif word == "position":
                    board, history = self.uci_position(line), []
                elif word == "go":
                    self.note_numbers(line)
                    infinite = line[3:5] == "in"
                    if (infinite or "ponder" in line) and not self.stop_follows(i):
                        self.may_end_in_search = True
                    # go searches the position that position set and leaves it as it was.
                    self.judge_answer(board, ("bestmove",), "UCI '%s'" % line.strip())
                continue

            # xboard
            if word == "new":
                board, history, force = Board(), [], False
            elif word == "force":
                force = True
            elif word == "setboard":
                board, history = self.read_fen(line), []
            elif word == "undo":
                if history:
                    board = history.pop() if board is not None else None
            elif word == "ping":
                expected_pongs.append(line[5:])
            elif word == "go":
                force = False
                board = self.xboard_engine_move(board, history)
            elif word == "analyze":
                if not self.stop_follows(i):
                    self.may_end_in_search = True
                # Lines read during the analysis wait for the loop, in order.
            elif word in ("time", "st", "level", "otim", "sd"):
                self.note_numbers(line)
            elif word in ("draw", "edit", "bk", "name", "ausgabe", "protover", "random", "white", "black", "accepted",
                          "rejected", "feature", "post", "nopost", "computer", "hint", "hard", "easy", ".", "exit",
                          "result", "ics", ""):
                pass
            elif len(word) < 4:
                pass  # never a move
            elif board is None:
                if not force:
                    self.judge_moves = False
            elif re.match(r"^[a-h][1-8][a-h][1-8]", word):
                move = match_protocol(board, word)
                if move is None:
                    continue  # refused
                history.append(board.copy())
                board.apply(move)
                if not force:
                    board = self.xboard_engine_move(board, history)
            elif "loose" in self.known:
                # No move text; today's matcher may still take it for one.
                board = None
                if not force:
                    self.judge_moves = False

        if not self.judge_moves:
            return
        left = [answer for answer in self.answers if answer[0] != "end"]
        if left:
            self.fail("answers nobody asked for: %s" % left[:5])
        if self.readyoks > expected_ready or (self.readyoks < expected_ready and not self.may_end_in_search):
            self.fail("%d isready but %d readyok" % (expected_ready, self.readyoks))
        complete = self.pongs == expected_pongs or (self.may_end_in_search and self.pongs == expected_pongs[:len(self.pongs)])
        if not complete:
            self.fail("pongs %s for pings %s" % (self.pongs[:10], expected_pongs[:10]))

    def xboard_engine_move(self, board, history):
        move = self.judge_answer(board, ("move", "end"), "xboard move")
        if board is None or move is None:
            return None
        history.append(board.copy())
        board.apply(move)
        return board

    def read_fen(self, line):
        """The position a set-up line gives, when the engine surely reads it the same way."""
        if not line.startswith("setboard "):
            return None
        return self.canonical_fen(line[len("setboard "):])

    def canonical_fen(self, text):
        try:
            board = Board(text)
        except (ValueError, IndexError):
            return None
        if board.fen() != text or len(text) > 130:
            return None
        return board

    def uci_position(self, line):
        m = re.match(r"^position (startpos|fen (.*?))( moves( .*)?)?$", line)
        if not m:
            return None
        if m.group(1) == "startpos":
            board = Board()
        else:
            board = self.canonical_fen(m.group(2))
            if board is None:
                return None
        for word in (m.group(4) or "").split(" "):
            if word == "":
                continue
            if any(c in word for c in "\t\x00\r") or len(word) > 15:
                return None
            move = match_protocol(board, word)
            if move is not None:
                board.apply(move)
        return board


def match_possible(word):
    return len(word) >= 4 and re.match(r"^[a-h][1-8][a-h][1-8]", word) is not None


# ---------------------------------------------------------------------------
# Running

SANITIZER_REPORT = re.compile(r"(AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:|"
                              r"ERROR: .*Sanitizer)")


def run_session(zelk, data, config, time_limit, known):
    """Runs one session; returns None when it passed, else the reason."""
    folder = tempfile.mkdtemp(prefix="zelk-session-")
    try:
        if config is not None:
            with open(os.path.join(folder, "Zelk.cfg"), "w", encoding="latin-1") as f:
                f.write(config)
        env = dict(os.environ)
        # The machine's own settings are never read.
        env["XDG_CONFIG_HOME"] = os.path.join(folder, "user-config")
        env.setdefault("ASAN_OPTIONS", "abort_on_error=1:detect_leaks=1")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1:abort_on_error=1")
        started = time.monotonic()
        proc = subprocess.Popen([zelk], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                cwd=folder, env=env, start_new_session=True)
        try:
            out, err = proc.communicate(data, timeout=time_limit)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            out, err = proc.communicate()
            return "hang: still running %.0f s after its input ended" % (time.monotonic() - started), out, err, 0
        except BrokenPipeError:
            out, err = proc.communicate()
        if SANITIZER_REPORT.search(err.decode("latin-1")):
            return "sanitizer report", out, err, 0
        if proc.returncode < 0:
            return "crash: signal %d" % -proc.returncode, out, err, 0
        if proc.returncode != 0:
            return "exit status %d" % proc.returncode, out, err, 0
        judge = Judge(data, out, known)
        try:
            judge.judge()
        except Verdict as v:
            return str(v), out, err, judge.judged
        return None, out, err, judge.judged
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def write_failure(keep, name, data, config, reason, out, err):
    os.makedirs(keep, exist_ok=True)
    path = os.path.join(keep, name + ".in")
    with open(path, "wb") as f:
        f.write(data)
    if config is not None:
        with open(os.path.join(keep, name + ".cfg"), "w", encoding="latin-1") as f:
            f.write(config)
    with open(os.path.join(keep, name + ".out"), "wb") as f:
        f.write(out[-200000:])
    with open(os.path.join(keep, name + ".err"), "wb") as f:
        f.write(err[-200000:])
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--zelk", required=True, help="the engine, best its sanitizer build")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--sessions", type=int, default=100)
    parser.add_argument("--first", type=int, default=0, help="number of the first session")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--time-limit", type=float, default=60.0, help="seconds a session may run")
    parser.add_argument("--keep", default="fuzz-failures", help="folder for failing sessions")
    parser.add_argument("--known", default="", help="comma-separated known faults to step around: " +
                        ", ".join(KNOWN_FAULTS))
    parser.add_argument("--replay", nargs="*", help="session files to run and judge instead of new ones")
    parser.add_argument("--print", dest="print_session", type=int, help="print session N of the seed and stop")
    args = parser.parse_args()
    known = set(k for k in args.known.split(",") if k)
    unknown = known - set(KNOWN_FAULTS)
    if unknown:
        parser.error("unknown fault names: %s" % ", ".join(sorted(unknown)))
    zelk = os.path.abspath(args.zelk)

    def draw(number):
        rng = random.Random("%d:%d" % (args.seed, number))
        return Generator(rng, known).session()

    if args.print_session is not None:
        data, config = draw(args.print_session)
        sys.stdout.buffer.write(data)
        return 0

    if args.replay is not None:
        jobs = []
        for path in args.replay:
            with open(path, "rb") as f:
                data = f.read()
            config_path = os.path.splitext(path)[0] + ".cfg"
            config = open(config_path, encoding="latin-1").read() if os.path.exists(config_path) else None
            jobs.append((path, data, config))
    else:
        jobs = [("seed %d session %d" % (args.seed, n), *draw(n)) for n in range(args.first, args.first + args.sessions)]

    failures = 0
    judged = 0
    started = time.monotonic()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = pool.map(lambda job: (job, run_session(zelk, job[1], job[2], args.time_limit, known)), jobs)
        for (name, data, config), (reason, out, err, moves) in results:
            judged += moves
            if reason is None:
                continue
            failures += 1
            safe = re.sub(r"[^A-Za-z0-9]+", "-", os.path.basename(name)).strip("-")
            path = write_failure(args.keep, safe, data, config, reason, out, err)
            print("FAIL %s: %s" % (name, reason))
            print("  session kept as %s; replay: python3 %s --zelk %s --replay %s%s" % (
                path, os.path.relpath(__file__), args.zelk, path, " --known " + args.known if args.known else ""))
            tail = [line for line in err.decode("latin-1").splitlines() if line.strip()][:12]
            for line in tail:
                print("  | " + line)
    print("%d sessions, %d failed, %d answers judged by the rules, %.0f s" % (
        len(jobs), failures, judged, time.monotonic() - started))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
