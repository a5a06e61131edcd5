#include <gtest/gtest.h>

#include "TableColours.h"

namespace {

SquareTexts allSquares(const std::string& text) {
    SquareTexts squares;
    squares.fill(text);
    return squares;
}

// Each colour channel moves from white toward the end colour in proportion to
// the value's size against the scale, to the nearest step, and stops there.
TEST(TableColours, AValueIsColouredByItsShareOfTheLargest) {
    struct Case {
        int value, scale;
        SquareColour expected;
    };
    const Case cases[] = {
        {0, 50, ZeroColour},           {50, 50, HighestColour},    {-50, 50, LowestColour},
        {25, 50, {255, 191, 175}},     {-25, 50, {179, 203, 255}}, {10, 1000, {255, 254, 253}},
        {1, 1000, ZeroColour},         {7, 0, ZeroColour},         {-32768, 32768, LowestColour},
        {32767, 32767, HighestColour},
    };
    for (const Case& c : cases) {
        const SquareColour colour = valueColour(c.value, c.scale);
        EXPECT_EQ(colour, c.expected) << c.value << " of " << c.scale << ": " << int(colour.red) << ","
                                      << int(colour.green) << "," << int(colour.blue);
    }
}

// The further from zero, the stronger the colour, on either side.
TEST(TableColours, LargerValuesAreFurtherFromWhite) {
    auto distance = [](SquareColour c) { return 3 * 255 - c.red - c.green - c.blue; };
    for (int value = 1; value < 100; ++value) {
        EXPECT_LT(distance(valueColour(value, 100)), distance(valueColour(value + 1, 100))) << value;
        EXPECT_LT(distance(valueColour(-value, 100)), distance(valueColour(-value - 1, 100))) << value;
    }
}

TEST(TableColours, TheTablesLargestValueBySizeSetsTheScale) {
    SquareTexts squares = allSquares("0");
    squares[0] = "10";
    squares[1] = "-40";
    squares[2] = "40";
    squares[3] = "20";
    const auto colours = squareColours(squares);
    EXPECT_EQ(colours[1], LowestColour);
    EXPECT_EQ(colours[2], HighestColour);
    EXPECT_EQ(colours[3], valueColour(20, 40));
    EXPECT_EQ(colours[0], valueColour(10, 40));
    EXPECT_EQ(colours[63], ZeroColour);
}

// A cell being typed into may hold what the store would refuse: grey, and it
// sets no scale for the others.
TEST(TableColours, TextsThatAreNoValueAreGrey) {
    for (const char* text : {"", "-", "1-2", "12a", "40000", "-40000", " 5"}) {
        SquareTexts squares = allSquares("3");
        squares[9] = text;
        const auto colours = squareColours(squares);
        EXPECT_EQ(colours[9], NoValueColour) << "'" << text << "'";
        EXPECT_EQ(colours[8], HighestColour) << "'" << text << "'";
    }
    EXPECT_EQ(squareColours(allSquares("007"))[0], HighestColour);
    EXPECT_EQ(squareColours(allSquares("0"))[5], ZeroColour);
}

}  // namespace
