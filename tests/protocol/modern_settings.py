#!/usr/bin/env python3
"""Every setting acts with Classic off, and none with it on, through the real
binary: the settings file's tables and piece values (the console's eval and
the move chosen), Nullmove, Hash, MultiPV and Threads (UCI), the Polyglot book
made by polyglot from a PGN this test writes, including books that cannot be
used, UCI ponder and ponderhit, and xboard's hard.

Usage: modern_settings.py ZELK GROUP   (GROUP: tables, search, book, ponder)
"""
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

ZELK = os.path.abspath(sys.argv[1])
GROUP = sys.argv[2]
# An answer that takes this long is an engine that hangs.
READ_LIMIT = 60.0
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


class Zelk:
    """zelk in a folder of its own, its settings file written from lines."""

    def __init__(self, cfg=None, files=None, limit_kb=None):
        self.folder = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.folder, "user"))
        if cfg is not None:
            with open(os.path.join(self.folder, "Zelk.cfg"), "w") as f:
                f.write("[Zelk]\n" + "".join(line + "\n" for line in cfg))
        for name, setup in (files or {}).items():
            setup(os.path.join(self.folder, name))
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.folder, "user"))
        command = [ZELK]
        if limit_kb is not None:
            command = ["bash", "-c", "ulimit -v %d && exec \"$0\"" % limit_kb, ZELK]
        self.proc = subprocess.Popen(command, cwd=self.folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, bufsize=0, env=env)
        self.buffer = b""
        self.lines = []

    def send(self, text):
        self.proc.stdin.write((text + "\n").encode())

    def read_line(self, limit=READ_LIMIT):
        end = time.monotonic() + limit
        while b"\n" not in self.buffer:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                return None
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        text = line.decode(errors="replace").rstrip("\r")
        self.lines.append(text)
        return text

    def until(self, test, limit=READ_LIMIT):
        """The lines read up to and with the first that passes the test."""
        seen = []
        while True:
            line = self.read_line(limit)
            if line is None:
                raise RuntimeError("no answer; lines were: %s" % (seen[-20:],))
            seen.append(line)
            if test(line):
                return seen

    def uci(self):
        self.send("uci")
        return self.until(lambda line: line == "uciok")

    def go(self, words):
        self.send("go " + words)
        return self.until(lambda line: line.startswith("bestmove"))

    def close(self):
        try:
            self.send("quit")
        except BrokenPipeError:
            pass
        try:
            _, errors = self.proc.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            _, errors = self.proc.communicate()
        shutil.rmtree(self.folder, ignore_errors=True)
        self.errors = errors.decode(errors="replace")
        return self.proc.returncode


def best_move(lines):
    return lines[-1].split()[1]


def search_lines(lines):
    return [line for line in lines if line.startswith("info depth")]


def field(line, name):
    words = line.split()
    return int(words[words.index(name) + 1])


def table_line(name, entries):
    """A table key whose entries are zero but for the given squares."""
    values = [0] * 120
    for square, value in entries.items():
        values[square] = value
    return name + "Fields=" + ",".join(str(v) for v in values)


# Mailbox squares: a8 is 21, h1 is 98.
def square(name):
    return 10 * (10 - int(name[1])) + ord(name[0]) - ord("a") + 1


def console_eval(cfg, fen):
    zelk = Zelk(cfg)
    zelk.send("setboard " + fen)
    zelk.send("eval")
    zelk.send("quit")
    out, errors = zelk.proc.communicate(timeout=60)
    shutil.rmtree(zelk.folder, ignore_errors=True)
    text = out.decode(errors="replace")
    found = re.findall(r"evalnega: (-?[0-9.]+)", text)
    return (float(found[-1]) if found else None), errors.decode(errors="replace")


def uci_best(cfg, position, go="depth 3", options=()):
    zelk = Zelk(cfg)
    zelk.uci()
    for option in options:
        zelk.send("setoption name " + option)
    zelk.send("position " + position)
    lines = zelk.go(go)
    zelk.close()
    return lines


def group_tables():
    pawn_a3 = table_line("WhitePawn", {square("a3"): 900})
    pawn_none = table_line("WhitePawn", {})
    on_a2 = "4k3/8/8/8/8/8/P7/4K3 w - - 0 1"
    on_a3 = "4k3/8/8/8/8/P7/8/4K3 w - - 0 1"
    # Two tables that differ on one square: the evaluation differs by the entry
    # there, whatever else it counts, and only for a pawn on that square.
    for fen, gap in ((on_a3, 900.0), (on_a2, 0.0)):
        with_entry, _ = console_eval(["Classic=false", pawn_a3], fen)
        without, _ = console_eval(["Classic=false", pawn_none], fen)
        check(with_entry - without == gap, "%s: the entry adds %s, wanted %s" % (fen, with_entry - without, gap))
    # A missing or damaged table is the built-in one; only the damaged one is told.
    builtin, errors = console_eval(["Classic=false"], on_a3)
    check(errors == "", "no table: standard error was %r" % errors)
    for line, told in (("BlackPawnFields=" + "0," * 119 + "0", False), ("WhitePawnFields=1,2,3", True),
                       ("WhitePawnFields=" + "0," * 120 + "0", True)):
        score, errors = console_eval(["Classic=false", line], on_a3)
        check(score == builtin, "%s...: eval %s, built-in %s" % (line[:20], score, builtin))
        check(("WhitePawnFields of Zelk.cfg is not used" in errors) == told,
              "%s...: standard error was %r" % (line[:20], errors))
    # With Classic on the file's tables are not read at all.
    plain = uci_best([], "fen " + on_a2, "depth 4")
    tabled = uci_best([pawn_a3], "fen " + on_a2, "depth 4")
    strip = lambda ls: [re.sub(r" (nps|time) [0-9]+", "", l) for l in ls]
    check(strip(plain) == strip(tabled), "Classic on: the table changed the search")

    # The move the table asks for, and the UCI report of a damaged table.
    lines = uci_best(["Classic=false", pawn_a3], "fen " + on_a2)
    check(best_move(lines) == "a2a3", "the table's square is played: %s" % best_move(lines))
    lines = uci_best(["Classic=false"], "fen " + on_a2)
    check(best_move(lines) != "a2a3", "without the table another move: %s" % best_move(lines))
    zelk = Zelk(["Classic=false", "BlackKnightFields=" + "1," * 130 + "1"])
    after = zelk.uci()
    zelk.send("isready")
    after = zelk.until(lambda line: line == "readyok")
    zelk.close()
    check(any(line.startswith("info string BlackKnightFields of Zelk.cfg is not used") for line in after),
          "UCI tells of the damaged table: %s" % after)

    # Piece values act in both modes: a knight worth 200 more scores 200 more.
    knight = "fen 4k3/8/8/8/8/8/8/1N2K3 w - - 0 1"
    for classic in ("true", "false"):
        scores = []
        for value in ("300", "500"):
            lines = uci_best(["Classic=" + classic, "WhiteKnight=" + value], knight, "depth 2")
            scores.append(field(search_lines(lines)[-1], "cp"))
        check(scores[1] - scores[0] == 200, "Classic=%s: WhiteKnight=500 adds %s" % (classic, scores[1] - scores[0]))


def group_search():
    middle = "fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
    # Nullmove: the reduction changes the tree searched.
    nodes = {}
    for plies in ("0", "3"):
        lines = uci_best(["Classic=false", "Nullmove=" + plies], middle, "depth 8")
        nodes[plies] = field(search_lines(lines)[-1], "nodes")
    check(nodes["0"] != nodes["3"], "Nullmove 0 and 3 search the same nodes: %s" % nodes)

    # Hash: a small table fills sooner than a large one.
    full = {}
    for mb in ("1", "64"):
        lines = uci_best(["Classic=false"], middle, "depth 9", ["Hash value " + mb])
        full[mb] = field(search_lines(lines)[-1], "hashfull")
    check(full["1"] > full["64"], "hashfull with 1 MB and 64 MB: %s" % full)

    # Sizes at and beyond the ends, and one the memory cannot hold.
    for mb in ("0", "100000"):
        lines = uci_best(["Classic=false"], middle, "depth 4", ["Hash value " + mb])
        check(re.match(r"bestmove [a-h][1-8][a-h][1-8]", lines[-1]) is not None, "Hash %s: %s" % (mb, lines[-1]))
    # (A sanitizer's build reserves more address space than the limit allows.)
    if os.environ.get("ZELK_SANITIZED") != "1":
        zelk = Zelk(["Classic=false"], limit_kb=600000)
        zelk.uci()
        zelk.send("setoption name Hash value 2048")
        zelk.send("position " + middle)
        lines = zelk.go("depth 4")
        code = zelk.close()
        told = [line for line in lines if "could not be had" in line]
        check(len(told) == 1 and code == 0, "a hash beyond the memory is told once: %s, exit %s" % (told, code))

    # The table is what a second search of a position gains from; ucinewgame
    # and Clear Hash empty it.
    for between, cleared in (("isready", False), ("ucinewgame", True), ("setoption name Clear Hash", True)):
        zelk = Zelk(["Classic=false"])
        zelk.uci()
        counts = []
        for _ in range(2):
            zelk.send("position " + middle)
            counts.append(field(search_lines(zelk.go("depth 8"))[-1], "nodes"))
            zelk.send(between)
        zelk.close()
        check((counts[0] == counts[1]) == cleared, "%s between two searches: nodes %s" % (between, counts))

    # MultiPV: three lines of three different first moves at every depth.
    lines = uci_best(["Classic=false"], middle, "depth 6", ["MultiPV value 3"])
    by_depth = {}
    for line in search_lines(lines):
        by_depth.setdefault(field(line, "depth"), []).append(line)
    for depth, group in by_depth.items():
        firsts = {line.split(" pv ")[1].split()[0] for line in group}
        check([field(line, "multipv") for line in group] == [1, 2, 3] and len(firsts) == 3,
              "MultiPV 3 at depth %d: %s" % (depth, group))
    check(len(by_depth) == 6, "MultiPV 3: depths %s" % sorted(by_depth))

    # Threads: several threads search to the depth asked for.
    lines = uci_best(["Classic=false"], middle, "depth 8", ["Threads value 4"])
    check(field(search_lines(lines)[-1], "depth") == 8, "Threads 4: %s" % lines[-2:])

    # With Classic on none of them changes the classic search's lines.
    plain = uci_best([], middle, "depth 5")
    for option in ("Hash value 1", "Threads value 4", "MultiPV value 3", "Nullmove value 0"):
        lines = uci_best([], middle, "depth 5", [option])
        strip = lambda ls: [re.sub(r" (nps|time) [0-9]+", "", l) for l in ls if not l.startswith("info string")]
        check(strip(lines) == strip(plain), "Classic on, %s: the search differs" % option)


def make_book(folder, games):
    """A Polyglot book made by polyglot from games, each a move list drawn."""
    pgn = os.path.join(folder, "games.pgn")
    with open(pgn, "w") as f:
        for n, moves in enumerate(games):
            f.write('[Event "t"]\n[Site "?"]\n[Date "2027.01.01"]\n[Round "%d"]\n[White "a"]\n[Black "b"]\n'
                    '[Result "1/2-1/2"]\n\n%s 1/2-1/2\n\n' % (n + 1, moves))
    book = os.path.join(folder, "book.bin")
    subprocess.run(["polyglot", "make-book", "-pgn", pgn, "-bin", book, "-min-game", "1"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, PATH=os.environ.get("PATH", "") + ":/usr/games"))
    with open(book, "rb") as f:
        return f.read()


def group_book():
    scratch = tempfile.mkdtemp()
    book = make_book(scratch, ["1. a3 h6 2. b3 h5 3. c3 h4 4. d3"] * 3)
    shutil.rmtree(scratch)
    check(len(book) % 16 == 0 and len(book) >= 7 * 16, "polyglot made a book of %d bytes" % len(book))

    def write(data):
        return lambda path: open(path, "wb").write(data)

    played = ["a2a3", "h7h6", "b2b3", "h6h5", "c2c3", "h5h4"]
    on = ["Classic=false", "OwnBook=true", "BookFile=book.bin"]

    # The book's moves for as many plies as BookDepth allows, then the search.
    for depth in (1, 3, 6):
        zelk = Zelk(on + ["BookDepth=%d" % depth], {"book.bin": write(book)})
        zelk.uci()
        for ply in range(len(played)):
            zelk.send("position startpos moves " + " ".join(played[:ply]))
            lines = zelk.go("wtime 2000 btime 2000")
            from_book = ply < depth
            check((not search_lines(lines)) == from_book, "BookDepth %d, ply %d: searched %s" %
                  (depth, ply, bool(search_lines(lines))))
            if from_book:
                check(best_move(lines) == played[ply], "BookDepth %d, ply %d: %s" % (depth, ply, best_move(lines)))
        zelk.close()

    # Where the book is looked for, and what leaves the engine without one.
    cases = [
        ("Zelk.bin beside Zelk.cfg", ["Classic=false", "OwnBook=true", "BookDepth=4"], {"Zelk.bin": write(book)},
         True, None),
        ("Classic on", ["OwnBook=true", "BookFile=book.bin"], {"book.bin": write(book)}, False, None),
        ("OwnBook off", ["Classic=false", "OwnBook=false", "BookFile=book.bin"], {"book.bin": write(book)}, False,
         None),
        ("a missing file", on, {}, False, "is not a file that can be read"),
        ("a folder", on, {"book.bin": os.mkdir}, False, "is not a file that can be read"),
        ("a FIFO", on, {"book.bin": os.mkfifo}, False, "is not a file that can be read"),
        ("an empty file", on, {"book.bin": write(b"")}, False, "it is empty"),
        ("a truncated file", on, {"book.bin": write(book[:-5])}, False, "not a whole number of entries"),
        ("a huge file of zeros", on, {"book.bin": lambda p: os.truncate(open(p, "wb").name, 1 << 34)}, False, None),
        ("entries that are no moves", on, {"book.bin": write(book[:8] + b"\xff" * 8 + book[16:])}, True, None),
        ("no entry for the position", on, {"book.bin": write(book[16:32])}, False, None),
    ]
    for what, cfg, files, from_book, problem in cases:
        zelk = Zelk(cfg, files)
        zelk.uci()
        answers = []
        for _ in range(2):
            zelk.send("position startpos")
            answers.append(zelk.go("wtime 2000 btime 2000"))
        zelk.close()
        told = [line for answer in answers for line in answer if line.startswith("info string")]
        first = answers[0]
        legal = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4",
                 "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"}
        check(best_move(first) in legal, "%s: %s" % (what, first[-1]))
        if from_book:
            check(not search_lines(first) and best_move(first) == "a2a3", "%s: the book's move: %s" % (what, first[-1]))
        else:
            check(bool(search_lines(first)), "%s: no search" % what)
        if problem is None:
            check(not told, "%s: told %s" % (what, told))
        else:
            check(len(told) == 1 and problem in told[0], "%s: told %s" % (what, told))


def group_ponder():
    # go ponder: no best move before ponderhit; from it on the search runs on
    # the engine's own clock, here four seconds, finishing at least one more
    # iteration, and names the reply it expects. (The classic search answers
    # ponderhit at once.)
    zelk = Zelk(["Classic=false"])
    zelk.uci()
    zelk.send("position startpos moves e2e4 e7e5")
    zelk.send("go ponder movetime 4000")
    early = zelk.read_line(1.0)
    while early is not None and early.startswith("info"):
        early = zelk.read_line(0.3)
    check(early is None, "a best move before ponderhit: %s" % early)
    zelk.send("ponderhit")
    hit = time.monotonic()
    lines = zelk.until(lambda line: line.startswith("bestmove"))
    waited = time.monotonic() - hit
    check(waited >= 0.3 and search_lines(lines), "ponderhit ended the search after %.2f s, with lines %s" %
          (waited, search_lines(lines)[-1:]))
    check(re.match(r"bestmove [a-h][1-8][a-h][1-8] ponder [a-h][1-8][a-h][1-8]$", lines[-1]) is not None,
          "no ponder move: %s" % lines[-1])
    # stop ends a ponder search at once with its best move.
    zelk.send("go ponder movetime 1000")
    zelk.read_line(5)
    zelk.send("stop")
    lines = zelk.until(lambda line: line.startswith("bestmove"), 5)
    check(lines[-1].startswith("bestmove "), "stop during ponder: %s" % lines[-1])
    zelk.close()

    # xboard: with hard the engine works while the GUI's clock runs for the
    # opponent; with easy it waits idle.
    for mode, busy in (("hard", True), ("easy", False)):
        zelk = Zelk(["Classic=false"])
        for line in ("xboard", "protover 2", mode, "st 1", "e2e4"):
            zelk.send(line)
        zelk.until(lambda line: line.startswith("move "))
        before = cpu_seconds(zelk.proc.pid)
        time.sleep(2)
        used = cpu_seconds(zelk.proc.pid) - before
        zelk.send("force")
        zelk.close()
        if busy:
            check(used > 0.3, "hard: %.2f s of processor time while the opponent thinks" % used)
        else:
            check(used < 0.2, "easy: %.2f s of processor time while the opponent thinks" % used)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


groups = {"tables": group_tables, "search": group_search, "book": group_book, "ponder": group_ponder}
groups[GROUP]()
if failures:
    print("%d failed" % len(failures))
    sys.exit(1)
print("all passed")
