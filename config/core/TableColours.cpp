/*
 * Turns the squares' texts into colours in two passes: the first parses the values and finds the
 * largest size, the second blends each value from white towards the warm or cool end. The second
 * needs the finished scale, so the passes cannot be merged.
 */
#include "TableColours.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "FieldTable.h"
#include "IniFile.h"

namespace {

// A square's value, when the table store would take its text.
std::optional<int> valueOf(const std::string& text) {
    int value = 0;
    if (!isAllowedFieldText(text) || !parseWholeNumber(text, value)) return std::nullopt;
    return value;
}

// The channel part/whole of the way from one colour to the other, to the
// nearest step.
std::uint8_t between(std::uint8_t from, std::uint8_t to, long part, long whole) {
    // Needs whole above zero. Adding half a step with the sign of change rounds halves away from
    // zero: from 255 to 128 at 50 of 100, change is -6350, rounded is -64 and the result 191.
    const long change = (static_cast<long>(to) - from) * part;
    const long rounded = (2 * change + (change < 0 ? -whole : whole)) / (2 * whole);
    return static_cast<std::uint8_t>(from + rounded);
}

}  // namespace

SquareColour valueColour(int value, int scale) {
    if (value == 0 || scale == 0) return ZeroColour;
    // Capped at the scale, so that a larger value gets the end colour and no channel overshoots.
    const long size = std::min(std::labs(value), std::labs(scale));
    const long whole = std::labs(scale);
    const SquareColour& end = value > 0 ? HighestColour : LowestColour;
    return {between(ZeroColour.red, end.red, size, whole), between(ZeroColour.green, end.green, size, whole),
            between(ZeroColour.blue, end.blue, size, whole)};
}

std::array<SquareColour, BoardSquares> squareColours(const SquareTexts& squares) {
    std::array<std::optional<int>, BoardSquares> values;
    // Stays 0 when no square holds a value other than zero; valueColour then answers white before
    // any division.
    int scale = 0;
    for (int square = 0; square < BoardSquares; ++square) {
        values[square] = valueOf(squares[square]);
        if (values[square]) scale = std::max(scale, std::abs(*values[square]));
    }
    std::array<SquareColour, BoardSquares> colours;
    for (int square = 0; square < BoardSquares; ++square)
        colours[square] = values[square] ? valueColour(*values[square], scale) : NoValueColour;
    return colours;
}
