#!/usr/bin/env python3
"""A standard error whose reader has gone before zelk starts, and no Zelk.cfg:
the start-up warning cannot be written, and zelk must drop it and answer
(it died of the broken pipe's signal before). Both a GUI's first command and
a console command first, after which the warning is due.

Usage: closed_error_stream.py ZELK
"""
import os
import signal
import subprocess
import sys
import tempfile

LIMIT = 30.0

CASES = [
    ("uci first", b"uci\nisready\nquit\n", [b"uciok", b"readyok"]),
    ("console command first", b"fen\nuci\nisready\nquit\n", [b"fen: ", b"uciok", b"readyok"]),
]


def main():
    zelk = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "user-config"))
        for name, text, wanted in CASES:
            read_end, write_end = os.pipe()
            os.close(read_end)
            # The signal at its default, as a GUI starts its engine.
            proc = subprocess.Popen([zelk], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=write_end,
                                    cwd=folder, env=env, preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_DFL))
            os.close(write_end)
            try:
                output, _ = proc.communicate(text, timeout=LIMIT)
            except subprocess.TimeoutExpired:
                proc.kill()
                output, _ = proc.communicate()
            missing = [w.decode() for w in wanted if w not in output]
            if proc.returncode != 0 or missing:
                failures.append("%s: exit %s, missing %s" % (name, proc.returncode, missing))
            else:
                print("%s: answered in full" % name)
    for failure in failures:
        print("FAIL (closed error stream): " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
