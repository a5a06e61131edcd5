// The Positional tab's heat map: the colour behind each square of a table,
// from the value the grid shows there, so that a table reads at a glance.
// Plain arithmetic for both faces, which only paint; no state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "EditorSession.h"

struct SquareColour {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;

    bool operator==(const SquareColour&) const = default;
};

// A square worth nothing is white; the more a value is worth against the
// table's largest one (by size, either sign), the warmer (positive) or the
// cooler (negative) its colour, light enough for the digits to stay black.
// A text the table store would refuse (while the user types) is grey.
inline constexpr SquareColour ZeroColour{255, 255, 255};
inline constexpr SquareColour HighestColour{255, 128, 96};
inline constexpr SquareColour LowestColour{104, 152, 255};
inline constexpr SquareColour NoValueColour{208, 208, 208};

// The colour of one value when the table's largest value by size is scale.
SquareColour valueColour(int value, int scale);
// The colours of the grid's squares, each against the largest value of all.
std::array<SquareColour, BoardSquares> squareColours(const SquareTexts& squares);
