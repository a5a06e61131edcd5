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

// The protocols count moves to mate: a side mated in one has one move left, and
// xboard's score carries that count beyond its mate base.
TEST(Reports, ProtocolMatesCountMovesToMate) {
    const struct {
        int32_t score;
        int moves;
        int32_t xboard;
    } cases[] = {
        {9999998, 1, 100001},    {9999996, 2, 100002},    {9999994, 3, 100003},
        {-9999997, -1, -100001}, {-9999995, -2, -100002}, {-9999993, -3, -100003},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(protocolMateMoves(c.score), c.moves) << c.score;
        EXPECT_EQ(xboardScore(c.score), c.xboard) << c.score;
    }
    for (int32_t score : {0, 25, -9999935, 9999935}) EXPECT_EQ(xboardScore(score), score);
}

}  // namespace
