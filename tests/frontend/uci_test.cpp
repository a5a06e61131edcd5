// What a UCI go line says and the time it allows.
#include <gtest/gtest.h>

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
        {"go movetime 1000 movestogo 5\n", 1, 0},  // movestogo starts a movetime over
        {"go infinite\n", 1, UciUnlimitedTime},
        {"go ponder wtime 300000 btime 300000\n", 1, UciUnlimitedTime},
        {"go\n", 1, 0},
        {"go", 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(uciTimeBudget(parseGo(c.line), c.side), c.budget) << c.line;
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
