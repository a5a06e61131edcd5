#include <gtest/gtest.h>
#include "position/position.h"
TEST(Smoke, Builds) { EXPECT_EQ(isPlayingSquare(21), true); }
