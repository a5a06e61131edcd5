"""The shipped named setting Strong.cfg: a whole settings file in the editor's
form whose values the editor accepts, Black's tables the mirrors of White's,
and read by the real engine whole, with the modern search on.

Usage: strong_cfg_test.py ZELK STRONG_CFG"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ZELK, STRONG = os.path.abspath(sys.argv[1]), sys.argv[2]
KINDS = ["Pawn", "Knight", "Bishop", "Rook", "Queen", "Kingmiddlegame", "Kingendgame"]
VALUES = ["Pawn", "Knight", "Bishop", "Rook", "Queen"]


def keys():
    with open(STRONG, newline="") as f:
        text = f.read()
    lines = text.split("\r\n")
    return text, lines, dict(line.split("=", 1) for line in lines if "=" in line)


class File(unittest.TestCase):
    def test_the_editors_form(self):
        text, lines, _ = keys()
        self.assertEqual(lines[0], "[Zelk]")
        self.assertEqual(lines[-1], "", "every line ends in CR LF")
        self.assertNotIn("\n", text.replace("\r\n", ""))
        names = [line.split("=", 1)[0] for line in lines[1:-1]]
        self.assertEqual(len(names), len(set(names)), "a key given twice")

    def test_values_in_the_editors_ranges(self):
        _, _, k = keys()
        for name in VALUES:
            with self.subTest(piece=name):
                self.assertEqual(k["White" + name], k["Black" + name])
                self.assertTrue(1 <= int(k["White" + name]) <= 1000)
        self.assertTrue(1 <= int(k["Nullmove"]) <= 9)
        self.assertTrue(8 <= int(k["Hash"]) <= 1024 and int(k["Hash"]) % 8 == 0)
        self.assertTrue(2 <= int(k["BookDepth"]) <= 40)
        self.assertEqual(k["Classic"], "false")

    def test_tables_whole_with_zero_borders_and_mirrored(self):
        _, _, k = keys()
        for kind in KINDS:
            with self.subTest(table=kind):
                white = [int(v) for v in k["White%sFields" % kind].split(",")]
                black = [int(v) for v in k["Black%sFields" % kind].split(",")]
                self.assertEqual(len(white), 120)
                self.assertEqual(len(black), 120)
                for i in range(120):
                    row, col = divmod(i, 10)
                    if not (2 <= row <= 9 and 1 <= col <= 8):
                        self.assertEqual((white[i], black[i]), (0, 0), "border entry %d" % i)
                    else:
                        self.assertEqual(black[i], white[(11 - row) * 10 + col], "square %d" % i)
                        self.assertTrue(-32768 <= white[i] <= 32767)
                self.assertTrue(any(white), "an empty table")
                if kind == "Pawn":
                    self.assertEqual(white[21:29] + white[91:99], [0] * 16, "pawns on the first or last rank")


class Engine(unittest.TestCase):
    def test_read_whole_by_the_engine(self):
        folder = tempfile.mkdtemp()
        try:
            shutil.copy(STRONG, os.path.join(folder, "Zelk.cfg"))
            run = subprocess.run([ZELK], input="uci\nisready\nquit\n", capture_output=True, text=True, cwd=folder,
                                 timeout=30, env=dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "none")))
        finally:
            shutil.rmtree(folder)
        out = run.stdout + run.stderr
        self.assertNotIn("not used", out)
        self.assertIn("option name Classic type check default false", run.stdout)
        _, _, k = keys()
        for name in VALUES:
            for colour in ("White", "Black"):
                self.assertIn("option name %s%s type spin default %s " % (colour, name, k[colour + name]), run.stdout)
        self.assertIn("readyok", run.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
