// What a UCI go line says and the time it allows.
#include <gtest/gtest.h>

#include <string>

#include "frontend/uci.h"

namespace {

TEST(UciTime, BudgetFollowsTheClockOfTheSideToMove) {
    const struct {
        const char* line;
        int side;
        int64_t budget;
    } cases[] = {
        {"go wtime 300000 btime 300000\n", 1, 6000},
        {"go wtime 300000 btime 300000 winc 2000 binc 2000\n", 1, 9500},
        {"go winc 2000\n", 1, 2000},
        {"go wtime 300000 btime 60000 winc 2000 binc 1000\n", -1, 2500},
        {"go movetime 5000 wtime 100 btime 100\n", 1, 5000},
        {"go movetime 1000 movestogo 5\n", 1, 1000},
        // With an increment a move leaves at least half the clock and a reserve,
        // since the increment comes only after the move.
        {"go wtime 500 btime 500 winc 1000 binc 1000\n", 1, 200},
        {"go wtime 2000 btime 2000 winc 3000 binc 3000\n", -1, 950},
        {"go wtime 1000 btime 1000 winc 100 binc 100\n", 1, 125},
        {"go wtime 100 btime 100 winc 100 binc 100\n", 1, 0},
        {"go btime 900000 wtime 900000 binc 10000 winc 10000\n", -1, 32500},
        {"go infinite\n", 1, UciUnlimitedTime},
        {"go ponder wtime 300000 btime 300000\n", 1, UciUnlimitedTime},
        {"go\n", 1, 0},
        {"go", 1, 0},
        // The moves to go share the clock; the last one before the refill may
        // take most of it.
        {"go wtime 10000 btime 10000 movestogo 1\n", 1, 8000},
        {"go wtime 300000 btime 300000 movestogo 40\n", 1, 7500},
        {"go wtime 300000 btime 300000 winc 2000 binc 2000 movestogo 10\n", -1, 32000},
        // An empty clock gives nothing to spend, whatever the increment; an
        // increment without a clock is the move's time.
        {"go wtime 0 btime 0 winc 1000 binc 1000\n", 1, 0},
        {"go wtime 1 btime 1 winc 1000 binc 1000\n", 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(uciTimeBudget(parseGo(c.line), c.side), c.budget) << c.line;
}

TEST(UciTime, AMoveNeverTakesTheWholeClock) {
    for (int32_t time : {1, 40, 99, 250, 1000, 2050, 6300, 60000, 900000})
        for (int32_t inc : {0, 1, 100, 1000, 3000, 10000, 60000}) {
            GoParameters go;
            go.wtime = time;
            go.winc = inc;
            const int64_t budget = uciTimeBudget(go, 1);
            EXPECT_GE(budget, 0) << time << " + " << inc;
            EXPECT_LE(budget, inc > 0 ? time / 2 : time / 50) << time << " + " << inc;
        }
}

TEST(UciGo, WordsInAnyOrderAndSpacing) {
    const GoParameters go = parseGo(
        "go\tbtime 5678  winc 12 unknown 99 wtime 1234\t\tbinc 34 movestogo 7 "
        "depth 9 nodes 123456789012 mate 3\r\n");
    EXPECT_EQ(go.wtime, 1234);
    EXPECT_EQ(go.btime, 5678);
    EXPECT_EQ(go.winc, 12);
    EXPECT_EQ(go.binc, 34);
    EXPECT_EQ(go.movestogo, 7);
    EXPECT_EQ(go.depth, 9);
    EXPECT_EQ(go.nodes, 123456789012);
    EXPECT_EQ(go.mate, 3);
    EXPECT_TRUE(go.timed);
    EXPECT_FALSE(go.infinite || go.ponder);
    EXPECT_EQ(go.searchMoveCount, 0);

    // Values far into a long line; searchmoves ends at the next word of go.
    std::string line = "go searchmoves e2e4 d2d4 g1f3 infinite";
    for (int i = 0; i < 300; ++i) line += " unknown";
    line += " movetime 4321\n";
    const GoParameters late = parseGo(line.c_str());
    EXPECT_EQ(late.movetime, 4321);
    EXPECT_TRUE(late.infinite);
    ASSERT_EQ(late.searchMoveCount, 3);
    EXPECT_STREQ(late.searchMoves[0], "e2e4");
    EXPECT_STREQ(late.searchMoves[2], "g1f3");

    // A word of go where a number should be starts its own meaning; letters in
    // words that are not go's set nothing.
    const GoParameters bare = parseGo("go depth ponder searchmovesx 5 mo 7 wt 9\n");
    EXPECT_EQ(bare.depth, 0);
    EXPECT_TRUE(bare.ponder);
    EXPECT_EQ(bare.movetime, 0);
    EXPECT_EQ(bare.wtime, 0);
    EXPECT_FALSE(bare.timed);
}

TEST(UciTime, GoMarksAndValues) {
    const GoParameters go = parseGo("go wtime 1234 btime 5678 winc 12 binc 34\n");
    EXPECT_EQ(go.wtime, 1234);
    EXPECT_EQ(go.btime, 5678);
    EXPECT_EQ(go.winc, 12);
    EXPECT_EQ(go.binc, 34);
    EXPECT_FALSE(go.infinite);
    EXPECT_FALSE(go.ponder);
    EXPECT_TRUE(parseGo("go infinite\n").infinite);
    EXPECT_TRUE(parseGo("go ponder\n").ponder);
}

}  // namespace
