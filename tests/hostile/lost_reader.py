#!/usr/bin/env python3
"""A GUI that stops reading while zelk works: zelk must end as at the end of
its input, whatever it is doing, and never keep a core busy. A launcher that
ends while zelk's input and output stay open is no such reason: zelk works on
and still answers.

Lost output: zelk starts with SIGPIPE ignored (inherited across exec, as some
GUIs and service managers start their engines), is given work that runs until
it is told to stop, and then the reading end of its output is closed while its
input stays open. Dead parent: zelk's parent ends while zelk's input and output
stay open (held by this script), as when a launcher script exits after starting
it; zelk must still be running a while later, and end once told to.

Usage: lost_reader.py ZELK
"""
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

# Long enough for a busy machine; zelk needs milliseconds.
LIMIT = 30.0

# What ends each search work when it is sent; counts have no such line.
ENDINGS = {
    "UCI go infinite": b"stop\nisready\nquit\n",
    "xboard analyze": b"exit\nping 1\nquit\n",
    "console analyze": b"exit\nquit\n",
}

# How long zelk must go on after its parent has ended.
LIVES_ON = 1.5

WORK = [
    ("UCI go infinite", b"uci\nposition startpos\ngo infinite\n"),
    ("xboard analyze", b"xboard\nprotover 2\nnew\nanalyze\n"),
    ("console analyze", b"analyze\n"),
    ("console perft", b"perft 10\n"),
    ("console divide", b"divide 10\n"),
]


def lost_output(zelk, folder, text):
    """Seconds zelk took to end after its output lost its reader, or None."""
    signal.signal(signal.SIGPIPE, signal.SIG_IGN)
    proc = subprocess.Popen([zelk], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            cwd=folder, restore_signals=False)
    proc.stdin.write(text)
    proc.stdin.flush()
    # Some of the work's output is read, then no more.
    os.read(proc.stdout.fileno(), 4096)
    time.sleep(0.5)
    proc.stdout.close()
    started = time.monotonic()
    try:
        proc.wait(timeout=LIMIT)
        return time.monotonic() - started
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None
    finally:
        proc.stdin.close()


def dead_parent(zelk, folder, text, ending):
    """Seconds zelk took to end after it was told to, or None when it ended
    with its parent or never."""
    to_zelk_read, to_zelk = os.pipe()
    from_zelk, from_zelk_write = os.pipe()
    end_parent_read, end_parent = os.pipe()
    parent = os.fork()
    if parent == 0:
        # The parent starts zelk, and ends when told to.
        try:
            os.close(end_parent)
            if os.fork() == 0:
                os.chdir(folder)
                os.dup2(to_zelk_read, 0)
                os.dup2(from_zelk_write, 1)
                devnull = os.open(os.devnull, os.O_WRONLY)
                os.dup2(devnull, 2)
                for fd in (to_zelk_read, to_zelk, from_zelk, from_zelk_write, devnull, end_parent_read):
                    os.close(fd)
                os.execv(zelk, [zelk])
            for fd in (to_zelk_read, to_zelk, from_zelk, from_zelk_write):
                os.close(fd)
            os.read(end_parent_read, 1)
        finally:
            os._exit(0)
    for fd in (to_zelk_read, from_zelk_write, end_parent_read):
        os.close(fd)
    os.write(to_zelk, text)
    # zelk runs and works: its parent ends now.
    os.read(from_zelk, 4096)
    time.sleep(0.3)
    os.close(end_parent)
    os.waitpid(parent, 0)
    # The output is read on: zelk has ended when it reaches its end, which it
    # must not do before it is told to.
    def ended_within(seconds):
        started = time.monotonic()
        while time.monotonic() - started < seconds:
            ready, _, _ = select.select([from_zelk], [], [], 0.1)
            if ready and not os.read(from_zelk, 65536):
                return True
        return False

    try:
        if ended_within(LIVES_ON):
            return None
        os.write(to_zelk, ending)
        started = time.monotonic()
        return time.monotonic() - started if ended_within(LIMIT) else None
    finally:
        os.close(to_zelk)
        os.close(from_zelk)


def main():
    zelk = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        os.environ["XDG_CONFIG_HOME"] = os.path.join(folder, "user-config")
        # An empty settings file: the defaults, no warning.
        open(os.path.join(folder, "Zelk.cfg"), "w").close()
        for name, text in WORK:
            seconds = lost_output(zelk, folder, text)
            if seconds is None:
                failures.append("output lost during %s: zelk still ran %.0f s later" % (name, LIMIT))
                print("FAIL output lost during %s" % name)
            else:
                print("output lost during %s: zelk ended after %.2f s" % (name, seconds))
        for name, ending in ENDINGS.items():
            seconds = dead_parent(zelk, folder, dict(WORK)[name], ending)
            if seconds is None:
                failures.append("parent ended during %s: zelk ended with it, or did not end when told" % name)
                print("FAIL parent ended during %s" % name)
            else:
                print("parent ended during %s: zelk worked on, and ended %.2f s after told" % (name, seconds))
    for failure in failures:
        print("FAIL (lost reader): " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
