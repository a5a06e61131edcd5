"""The gauntlet's report (bench/strength_report.py): who caused each abnormal
ending, the Elo difference and its margin, the clocks read from xboard's
traffic, and a whole match folder read into its lines and exit status."""
import os
import subprocess
import sys
import tempfile
import unittest

here = os.path.dirname(os.path.abspath(__file__))
bench = os.path.join(here, "..", "..", "bench")
sys.path.insert(0, bench)
import strength_report as report  # noqa: E402


def game(white, black, result, ending, moves="1. e4 e5 2. Nf3 Nc6"):
    return ('[Event "Computer Chess Game"]\n[Site "vm"]\n[White "%s"]\n[Black "%s"]\n[Result "%s"]\n\n'
            '%s {%s} %s\n\n' % (white, black, result, moves, ending, result))


class Classify(unittest.TestCase):
    def test_culprits(self):
        # zelk's colour, result, xboard's comment -> who caused it (None: no fault)
        cases = [
            ("White", "0-1", "Black wins on time", "zelk"),
            ("White", "1-0", "White wins on time", "phalanx"),
            ("Black", "1-0", "White wins on time", "zelk"),
            ("Black", "0-1", "Black wins on time", "phalanx"),
            ("White", "1-0", "Xboard adjudication: Checkmate", None),
            ("Black", "1-0", "Black resigns", None),
            ("White", "1/2-1/2", "3 repetitions", None),
            ("White", "1/2-1/2", "Xboard adjudication: 50-move rule", None),
            ("White", "0-1", "Forfeit due to invalid move: e7e9 (e7e9) by phalanx", "phalanx"),
            ("Black", "1-0", "Forfeit due to invalid move: e2e9 (e2e9) by zelk", "zelk"),
            ("White", "0-1", "Black wins: White's illegal move", "zelk"),
            ("Black", "0-1", "Black wins: White's illegal move", "phalanx"),
            ("Black", "1-0", "Black's connection stalls", "zelk"),
            ("White", "1-0", "Black's connection stalls", "phalanx"),
            ("White", "*", "xboard exit", "unknown"),
        ]
        for colour, result, ending, expected in cases:
            with self.subTest(ending=ending, colour=colour):
                who, text = report.classify(colour, result, ending, "phalanx")
                self.assertEqual(who, expected)
                if expected:
                    self.assertIn(expected, text)


class Elo(unittest.TestCase):
    def test_difference_and_margin(self):
        # wins, draws, losses -> Elo difference, 95 % margin (worked by hand)
        cases = [
            (60, 0, 40, 70.4, 70.6),
            (40, 0, 60, -70.4, 70.6),
            (50, 0, 50, 0.0, 69.0),
            (10, 80, 10, 0.0, 30.5),
        ]
        for wins, draws, losses, difference, margin in cases:
            with self.subTest(score=(wins, draws, losses)):
                d, m = report.elo_with_margin(wins, draws, losses)
                self.assertAlmostEqual(d, difference, delta=0.1)
                self.assertAlmostEqual(m, margin, delta=0.1)

    def test_an_interval_that_reaches_a_whole_score_has_one_bound(self):
        # 98 wins and 2 draws: the interval's top lies beyond a score of 1.
        d, m = report.elo_with_margin(98, 2, 0)
        self.assertAlmostEqual(d, 798.3, delta=0.1)
        self.assertIsNone(m)
        low, high = report.elo_bounds(98, 2, 0)
        self.assertAlmostEqual(low, 645.8, delta=0.5)
        self.assertIsNone(high)
        low, high = report.elo_bounds(0, 2, 98)
        self.assertIsNone(low)
        self.assertAlmostEqual(high, -645.8, delta=0.5)

    def test_no_difference_for_a_whitewash_or_no_games(self):
        for score in ((0, 0, 10), (10, 0, 0), (0, 0, 0)):
            with self.subTest(score=score):
                self.assertEqual(report.elo_with_margin(*score), (None, None))


class Clocks(unittest.TestCase):
    def test_each_engines_lowest_clock_after_a_move(self):
        traffic = ("10 >first : new\n11 >second: new\n12 >first : time 1000\n20 >first : time 810\n"
                   "30 >second: time 1000\n40 >second: time 420\n50 >first : time 905\n"
                   "60 >first : new\n61 >first : time 1000\n70 >first : time 650\n")
        with tempfile.NamedTemporaryFile("w", suffix=".debug", delete=False) as f:
            f.write(traffic)
        try:
            low = report.lowest_clocks(f.name, 0.1)
        finally:
            os.unlink(f.name)
        # The start clock after each "new" is no move; the increment is taken off.
        self.assertAlmostEqual(low["first"], 6.4)
        self.assertAlmostEqual(low["second"], 4.1)


class Match(unittest.TestCase):
    def run_report(self, shards):
        with tempfile.TemporaryDirectory() as folder:
            for n, (expected, games, traffic) in enumerate(shards):
                shard = os.path.join(folder, "shard%d" % n)
                os.mkdir(shard)
                with open(os.path.join(shard, "games.pgn"), "w") as f:
                    f.write("".join(games))
                with open(os.path.join(shard, "xboard.debug"), "w") as f:
                    f.write(traffic)
                with open(os.path.join(shard, "status"), "w") as f:
                    f.write("%d 0\n" % expected)
            run = subprocess.run([sys.executable, os.path.join(bench, "strength_report.py"), folder, "hoichess",
                                  "0.1", "5"], capture_output=True, text=True)
        return run.returncode, run.stdout

    def test_a_clean_match(self):
        status, out = self.run_report([
            (2, [game("zelk", "hoichess", "1-0", "Xboard adjudication: Checkmate"),
                 game("hoichess", "zelk", "1/2-1/2", "3 repetitions")],
              # The opponent's complaint about a command it does not know is no fault.
             "1 >first : new\n2 >first : time 1000\n3 >first : time 950\n"
             "5 <second: Error (unknown command): computer\n"),
            (2, [game("zelk", "hoichess", "0-1", "White resigns"),
                 game("hoichess", "zelk", "1-0", "Xboard adjudication: Checkmate")], ""),
        ])
        self.assertEqual(status, 0, out)
        self.assertIn("hoichess: 4 of 4 games in 5 s: zelk 1.5 - 2.5 (+1 =1 -2)", out)
        self.assertIn("Elo difference -89 (95 %: at most +221)", out)
        self.assertIn("abnormal endings: 0", out)
        self.assertIn("lowest clock after a move: zelk 9.40 s", out)

    def test_zelks_faults_are_named_and_fail_the_match(self):
        status, out = self.run_report([
            (2, [game("zelk", "hoichess", "0-1", "Black wins on time"),
                 game("hoichess", "zelk", "1-0", "White wins on time")],
             "7 <first : Illegal move: e2e4\n"),
            # One game of two finished: the rest stalled.
            (2, [game("zelk", "hoichess", "1-0", "Xboard adjudication: Checkmate")], ""),
        ])
        self.assertEqual(status, 1, out)
        self.assertIn("abnormal endings: 4", out)
        self.assertIn("time loss by zelk (zelk White, move 2): {Black wins on time}", out)
        self.assertIn("time loss by zelk (zelk Black, move 2): {White wins on time}", out)
        self.assertIn("zelk refused a move or reported an error 1 times (shard0)", out)
        self.assertIn("stalled: 1 of 2 games of shard1 finished", out)

    def test_the_opponents_faults_do_not_fail_the_match(self):
        status, out = self.run_report([
            (2, [game("zelk", "hoichess", "1-0", "White wins on time"),
                 game("hoichess", "zelk", "0-1", "Forfeit due to invalid move: a7a9 (a7a9) by hoichess")],
             "9 <second: Illegal move: Nf3\n"),
        ])
        self.assertEqual(status, 0, out)
        self.assertIn("time loss by hoichess", out)
        self.assertIn("by hoichess (zelk Black, move 2)", out)
        self.assertIn("hoichess refused a move or reported an error 1 times", out)


if __name__ == "__main__":
    unittest.main()
