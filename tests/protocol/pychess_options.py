#!/usr/bin/python3
# pychess's own engine classes read zelk's options as pychess's engine dialog
# shows them, over UCI or the xboard protocol, and set two of them as the
# dialog does: with Classic off and MultiPV 2 the analysis brings two lines of
# different first moves at the same depth, which the classic search never does.
# Usage: pychess_options.py ZELK WORKDIR cecp|uci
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

# Generous: the machine may be busy with other tests.
PATIENCE = 60

# What each protocol's dialog must offer, with the kind pychess read.
WANTED = {
    "uci": {"Hash": "spin", "Clear Hash": "button", "Threads": "spin", "MultiPV": "spin", "Ponder": "check",
            "OwnBook": "check", "BookFile": "text", "Classic": "check", "WhitePawn": "spin", "BlackQueen": "spin"},
    "cecp": {"memory": "spin", "cores": "spin", "Clear Hash": "button", "MultiPV": "spin", "OwnBook": "check",
             "BookFile": "text", "Classic": "check", "WhitePawn": "spin", "BlackQueen": "spin"},
}


def fail(why):
    print("FAIL (pychess options " + sys.argv[3] + "): " + why, flush=True)
    os._exit(1)


async def waitFor(condition, what):
    for _ in range(PATIENCE * 10):
        if condition():
            return
        await asyncio.sleep(0.1)
    fail("no " + what + " within " + str(PATIENCE) + " s")


async def main(zelk, workdir, protocol):
    process = SubProcess(zelk, args=[], cwd=workdir)
    await process.start()
    uci = protocol == "uci"
    engine = (UCIEngine if uci else CECPEngine)(process, WHITE, 2, "")
    lines = []
    engine.connect("analyze", lambda _engine, analysis: lines.extend(analysis))
    engine.setOptionAnalyzing(ANALYZING)
    offered = {}

    def onReadyForOptions(_engine):
        offered.update(engine.options)
        engine.setOption("Classic", False if uci else 0)
        engine.setOption("MultiPV", 2)

    engine.connect("readyForOptions", onReadyForOptions)
    engine.prestart()
    ready, dead = asyncio.Event(), set()
    engine.start(ready, dead)
    await asyncio.wait_for(ready.wait(), PATIENCE)
    if dead:
        fail("pychess gave up on the engine during its start")
    for name, kind in WANTED[protocol].items():
        if name not in offered:
            fail("pychess did not read the option %s; it read %s" % (name, sorted(offered)))
        if offered[name].get("type") != kind:
            fail("pychess read %s as %r" % (name, offered[name]))

    if uci:
        engine.setBoard(Board(setup=True))
    else:
        engine.setBoardList([Board(setup=True)], [])

    def twoLines():
        firsts = {}
        for line in lines:
            if line and line[1]:
                firsts.setdefault(int(line[3]), set()).add(line[1][0])
        return any(depth >= 3 and len(moves) >= 2 for depth, moves in firsts.items())

    await waitFor(twoLines, "two lines of different first moves at one depth")
    print("pychess read %d options over %s; Classic off and MultiPV 2 gave two lines" % (len(offered), protocol),
          flush=True)
    print("quit", file=engine.engine)
    await asyncio.sleep(0.2)
    os._exit(0)


asyncio.run(main(sys.argv[1], sys.argv[2], sys.argv[3]))
