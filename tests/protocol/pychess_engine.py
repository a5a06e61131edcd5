#!/usr/bin/python3
# pychess's own engine classes drive zelk as pychess's analyser does, over the
# xboard protocol or UCI: each must read zelk's name whole, parse every
# analysis line (integer scores, depths, nodes), and follow a new position
# sent during the analysis to the mate in one there (xboard: 100001).
# Usage: pychess_engine.py ZELK WORKDIR cecp|uci
import asyncio
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
from pychess.Players.CECPEngine import CECPEngine  # noqa: E402
from pychess.Players.UCIEngine import UCIEngine  # noqa: E402
from pychess.System.SubProcess import SubProcess  # noqa: E402
from pychess.Utils.Board import Board  # noqa: E402
from pychess.Utils.const import ANALYZING, WHITE  # noqa: E402
from pychess.Utils.lutils.ldata import MATE_VALUE  # noqa: E402

# Generous: the machine may be busy with other tests.
PATIENCE = 60


def fail(why):
    print("FAIL (pychess " + sys.argv[3] + "): " + why, flush=True)
    os._exit(1)


async def waitFor(condition, what):
    for _ in range(PATIENCE * 10):
        if condition():
            return
        await asyncio.sleep(0.1)
    fail("no " + what + " within " + str(PATIENCE) + " s")


def setBoard(engine, uci, board):
    if uci:
        engine.setBoard(board)
    else:
        engine.setBoardList([board], [])


async def main(zelk, workdir, protocol):
    process = SubProcess(zelk, args=[], cwd=workdir)
    await process.start()
    uci = protocol == "uci"
    engine = (UCIEngine if uci else CECPEngine)(process, WHITE, 2, "")
    lines = []
    engine.connect("analyze", lambda _engine, analysis: lines.extend(analysis))
    engine.setOptionAnalyzing(ANALYZING)
    engine.prestart()
    ready, dead = asyncio.Event(), set()
    engine.start(ready, dead)
    await asyncio.wait_for(ready.wait(), PATIENCE)
    if dead:
        fail("pychess gave up on the engine during its start")
    name = engine.ids.get("name") if uci else engine.features.get("myname")
    if not name.startswith("Zelk "):
        fail("name read as %r" % name)

    # The analysis of the start position, depth after depth.
    setBoard(engine, uci, Board(setup=True))
    # (The GUI may start it again as the position arrives: depths count up from
    # 1 within each start.)
    await waitFor(lambda: any(int(line[3]) >= 4 for line in lines), "depth 4 in the start position")
    depths = [int(line[3]) for line in lines]
    if any(d != 1 and d != before + 1 for before, d in zip([0] + depths, depths)):
        fail("depths %s" % depths)

    # A new position during the analysis: White mates in one.
    seen = len(lines)
    setBoard(engine, uci, Board(setup="6k1/5ppp/8/8/8/8/8/K3R3 w - - 0 1"))
    # pychess reads a UCI mate in one as its own mate value less one.
    mate = MATE_VALUE - 1 if uci else 100001
    await waitFor(lambda: any(line[2] == mate and line[1][:1] == ["e1e8"] for line in lines[seen:]),
                  "mate in one after the new position")
    print("pychess read %d analysis lines of %s over %s; the mate in one" % (len(lines), name, protocol), flush=True)
    print("quit", file=engine.engine)
    await asyncio.sleep(0.2)
    os._exit(0)


asyncio.run(main(sys.argv[1], sys.argv[2], sys.argv[3]))
