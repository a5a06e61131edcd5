// The figures the search reports print: mate distances and nodes per second.
#include <gtest/gtest.h>

#include "frontend/reports.h"
#include "search/search.h"

namespace {

TEST(Reports, MateFigureCountsMovesOfTheMatingSide) {
    const struct {
        int32_t score;
        int figure;
    } cases[] = {
        {9999998, 1}, {9999996, 2}, {9999994, 3}, {-9999997, 2}, {-9999995, 3}, {-9999999, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(mateFigure(c.score), c.figure) << c.score;
    EXPECT_FALSE(isMateScore(9999935));
    EXPECT_TRUE(isMateScore(9999936));
    EXPECT_TRUE(isMateScore(-9999936));
    EXPECT_EQ(nodesPerSecond(5000, 0), 0.0);
    EXPECT_EQ(nodesPerSecond(5000, 2), 2500000.0);
}

}  // namespace
