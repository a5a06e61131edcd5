// The editor's built-in piece-square tables against the engine's: the editor
// shows them for a table the settings file does not hold, and "Set field
// values" stores them, so any difference would change the engine's play.
#include <gtest/gtest.h>

#include "FV.h"
#include "position/fen.h"
#include "position/position.h"
#include "search/evaluation.h"

namespace {

// The engine's bonus of every playing square for one piece code, in the
// editor's mailbox order.
FieldValues engineTable(Piece piece) {
    FieldValues values{};
    for (Square s = 0; s < BoardSize; ++s)
        if (isPlayingSquare(s)) values[s] = static_cast<std::int16_t>(squareBonus[bonusIndex(piece, s)]);
    return values;
}

TEST(DefaultTables, EditorTablesAreTheEngineTables) {
    // The editor's list: White pawn to queen, king middlegame and endgame,
    // then the same seven of Black.
    constexpr Piece Codes[7] = {WhitePawn, WhiteKnight, WhiteBishop, WhiteRook, WhiteQueen, WhiteKing, WhiteKing};
    for (int item = 0; item < FieldTableCount; ++item) {
        const bool black = item >= 7;
        const bool endgame = item % 7 == 6;
        resetSquareTables();
        if (endgame) {
            // Without queens the engine switches both kings to their endgame table.
            Position pos{};
            resetGame(pos);
            readFen(pos, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
            setupEvaluation(pos);
        }
        const Piece piece = black ? -Codes[item % 7] : Codes[item % 7];
        const FieldValues engine = engineTable(piece);
        const FieldValues& editor = defaultFieldValues(item);
        for (Square s = 0; s < BoardSize; ++s) {
            if (isPlayingSquare(s))
                EXPECT_EQ(editor[s], engine[s]) << fieldTableItems()[item] << ", mailbox square " << s;
            else
                EXPECT_EQ(editor[s], 0) << fieldTableItems()[item] << ", border entry " << s;
        }
    }
    resetSquareTables();
}

}  // namespace
