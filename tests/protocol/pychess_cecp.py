#!/usr/bin/python3
# pychess's own xboard-protocol engine class drives zelk as pychess's analyser
# does: it must read zelk's name whole, parse every analysis line (integer
# scores, plies, nodes), and follow a new position sent during the analysis to
# the mate in one there, shown as 100001.
# Usage: pychess_cecp.py ZELK WORKDIR
import asyncio
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
from pychess.Players.CECPEngine import CECPEngine  # noqa: E402
from pychess.System.SubProcess import SubProcess  # noqa: E402
from pychess.Utils.Board import Board  # noqa: E402
from pychess.Utils.const import ANALYZING, WHITE  # noqa: E402

# Generous: the machine may be busy with other tests.
PATIENCE = 60


def fail(why):
    print("FAIL (pychess CECP): " + why, flush=True)
    os._exit(1)


async def waitFor(condition, what):
    for _ in range(PATIENCE * 10):
        if condition():
            return
        await asyncio.sleep(0.1)
    fail("no " + what + " within " + str(PATIENCE) + " s")


async def main(zelk, workdir):
    process = SubProcess(zelk, args=[], cwd=workdir)
    await process.start()
    engine = CECPEngine(process, WHITE, 2, "")
    lines = []
    engine.connect("analyze", lambda _engine, analysis: lines.extend(analysis))
    engine.setOptionAnalyzing(ANALYZING)
    engine.prestart()
    ready, dead = asyncio.Event(), set()
    engine.start(ready, dead)
    await asyncio.wait_for(ready.wait(), PATIENCE)
    if dead:
        fail("pychess gave up on the engine during its start")
    name = engine.features.get("myname")
    if not name.startswith("Zelk "):
        fail("name read as %r" % name)

    # The analysis of the start position, depth after depth.
    engine.setBoardList([Board(setup=True)], [])
    await waitFor(lambda: len(lines) >= 4, "four analysis lines of the start position")
    depths = [int(line[3]) for line in lines[:4]]
    if depths != [1, 2, 3, 4]:
        fail("depths %s" % depths)

    # A new position during the analysis: White mates in one.
    seen = len(lines)
    engine.setBoardList([Board(setup="6k1/5ppp/8/8/8/8/8/K3R3 w - - 0 1")], [])
    await waitFor(lambda: any(line[2] == 100001 and line[1][:1] == ["e1e8"] for line in lines[seen:]),
                  "mate in one after the new position")
    print("pychess read %d analysis lines of %s; the mate in one as 100001" % (len(lines), name), flush=True)
    print("quit", file=engine.engine)
    await asyncio.sleep(0.2)
    os._exit(0)


asyncio.run(main(sys.argv[1], sys.argv[2]))
