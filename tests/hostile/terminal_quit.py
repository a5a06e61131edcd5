#!/usr/bin/env python3
"""Typed at a terminal, quit ends a count or a reply at once, and stop ends an
analysis: a person at the prompt is never held up by work that would take
hours. zelk runs on a pseudo-terminal, as in a terminal window.

Usage: terminal_quit.py ZELK
"""
import os
import pty
import select
import subprocess
import sys
import tempfile
import time

# Long enough for a busy machine; zelk needs milliseconds.
LIMIT = 30.0

CASES = [
    ("perft 10, quit", [b"perft 10\n", b"quit\n"]),
    ("divide2 9, quit", [b"divide2 9\n", b"quit\n"]),
    ("sd 9 and a move, quit", [b"sd 9\n", b"e2e4\n", b"quit\n"]),
    ("analyze, stop, quit", [b"analyze\n", b"stop\n", b"quit\n"]),
]


def run(zelk, folder, lines):
    """Seconds zelk took to end after its last line, or None."""
    main, side = pty.openpty()
    proc = subprocess.Popen([zelk], stdin=side, stdout=side, stderr=side, cwd=folder, close_fds=True)
    os.close(side)
    try:
        for line in lines:
            time.sleep(0.5)
            os.write(main, line)
        started = time.monotonic()
        while time.monotonic() - started < LIMIT:
            ready, _, _ = select.select([main], [], [], 0.2)
            if ready:
                try:
                    os.read(main, 65536)
                except OSError:
                    pass
            if proc.poll() is not None:
                return time.monotonic() - started
        return None
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        os.close(main)


def main():
    zelk = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        os.environ["XDG_CONFIG_HOME"] = os.path.join(folder, "user-config")
        open(os.path.join(folder, "Zelk.cfg"), "w").close()
        for name, lines in CASES:
            seconds = run(zelk, folder, lines)
            if seconds is None:
                failures.append("%s: zelk still ran %.0f s later" % (name, LIMIT))
            else:
                print("%s: zelk ended after %.2f s" % (name, seconds))
    for failure in failures:
        print("FAIL (terminal quit): " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
