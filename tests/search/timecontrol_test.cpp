// The time owner: the budgets it works out from the clock words, the deadlines
// it arms, the ponder search that becomes timed, and the one stop request.
#include <gtest/gtest.h>

#include <cstdint>

#include "search/timecontrol.h"

namespace {

class TimeControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetTimeControl();
        clearStop();
    }
    void TearDown() override { clearStop(); }
};

ClockWords clock(int64_t time, int64_t inc, int32_t movesToGo = 0) {
    ClockWords words;
    words.time = time;
    words.increment = inc;
    words.movesToGo = movesToGo;
    return words;
}

TEST_F(TimeControlTest, ModernBudgetsStayWithinTheClock) {
    for (int64_t time : {1, 20, 100, 1000, 10000, 60000, 900000})
        for (int64_t inc : {0, 10, 100, 1000, 10000})
            for (int32_t moves : {0, 1, 2, 10, 40, 1000}) {
                const TimeBudget b = modernBudget(clock(time, inc, moves));
                const auto where = ::testing::Message() << time << " + " << inc << " / " << moves;
                EXPECT_GE(b.optimum, 1) << where;
                EXPECT_LE(b.optimum, b.maximum) << where;
                // Never the whole clock, whatever the increment brings later.
                EXPECT_LT(b.maximum, time > 1 ? time : 2) << where;
            }
}

TEST_F(TimeControlTest, ModernBudgetsFollowTheClockWords) {
    // The last move before the clock is refilled may take most of it; a whole
    // game's clock gives each move a small share.
    EXPECT_GT(modernBudget(clock(10000, 0, 1)).optimum, 5000);
    EXPECT_LT(modernBudget(clock(10000, 0, 0)).optimum, 1000);
    // The increment counts.
    EXPECT_GT(modernBudget(clock(10000, 1000)).optimum, modernBudget(clock(10000, 0)).optimum + 500);
    // A fixed time is the move's time; no clock at all gives nothing to spend.
    ClockWords fixed;
    fixed.moveTime = 2500;
    EXPECT_EQ(modernBudget(fixed).optimum, 2500);
    EXPECT_EQ(modernBudget(fixed).maximum, 2500);
    EXPECT_EQ(modernBudget(ClockWords{}).maximum, 0);
    ClockWords infinite;
    infinite.infinite = true;
    EXPECT_EQ(modernBudget(infinite).maximum, UciUnlimitedTime);
}

TEST_F(TimeControlTest, APonderSearchBecomesTimedAtPonderhit) {
    armModernBudget(TimeBudget{300, 1200}, true);
    EXPECT_EQ(timeControl.hardDeadline - timeControl.start, UciUnlimitedTime);
    const int64_t pondered = timeControl.start;
    ASSERT_TRUE(ponderHit());
    EXPECT_GE(timeControl.start, pondered);
    EXPECT_EQ(timeControl.softDeadline - timeControl.start, 300);
    EXPECT_EQ(timeControl.hardDeadline - timeControl.start, 1200);
    // Only once; and a search armed without ponder is not one.
    EXPECT_FALSE(ponderHit());
    armBudget(5000);
    EXPECT_FALSE(ponderHit());
    EXPECT_EQ(timeControl.hardDeadline - timeControl.start, 5000);
}

TEST_F(TimeControlTest, OneStopRequestForTheClockTheNodesAndTheCaller) {
    armBudget(UnlimitedTime);
    EXPECT_FALSE(checkClock(1000000));
    EXPECT_FALSE(stopRequested());
    requestStop();
    EXPECT_TRUE(checkClock(0));
    clearStop();

    timeControl.nodeLimit = 5000;
    EXPECT_FALSE(checkClock(4999));
    EXPECT_TRUE(checkClock(5000));
    EXPECT_TRUE(stopRequested());
    clearStop();

    // A budget already spent stops at the first look; arming clears the node limit.
    armBudget(0);
    EXPECT_EQ(timeControl.nodeLimit, 0);
    EXPECT_TRUE(checkClock(0));
}

// The margin the search stops short of its deadline by grows with the budget:
// a bullet budget is spent, not taken up by it.
TEST_F(TimeControlTest, StopMarginScalesWithTheBudget) {
    const struct {
        int64_t budget;
        int64_t margin;
    } cases[] = {{0, 1}, {20, 1}, {35, 2}, {160, 10}, {800, 50}, {15000, 50}, {UnlimitedTime, 50}};
    for (const auto& c : cases) EXPECT_EQ(stopMargin(c.budget), c.margin) << c.budget;
    for (int64_t budget : {10, 35, 100, 400, 1000}) EXPECT_LT(stopMargin(budget), budget) << budget;
}

}  // namespace
