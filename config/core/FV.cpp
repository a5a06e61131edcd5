/*
 * Supplies the names and default values of the fourteen piece-square tables, addressed by one item
 * number. Seven boards are written out for White; the Black ones are derived from them by
 * mirroring, so a changed number takes effect for both sides. The tables are built on the first
 * request and handed out by reference from then on.
 */
#include "FV.h"

namespace {

// A white table as it is read from the board: rank 8 first, files a to h.
using Board = std::array<std::array<int, 8>, 8>;

// The first and last rows stay zero because a pawn never stands on rank 8 or rank 1.
constexpr Board WhitePawn = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {10, 15, 24, 32, 32, 24, 15, 10},
    {10, 15, 24, 32, 32, 24, 15, 10},
    {6, 11, 16, 27, 27, 18, 11, 6},
    {3, 3, 4, 25, 25, 4, 3, 3},
    {3, 3, 4, 12, 12, 4, 3, 3},
    {3, 3, 4, 0, 0, 4, 3, 3},
    {0, 0, 0, 0, 0, 0, 0, 0},
}};

constexpr Board WhiteKnight = {{
    {-7, -3, 1, 3, 3, 1, -3, -7},
    {2, 6, 14, 20, 20, 14, 6, 2},
    {6, 14, 28, 32, 32, 28, 14, 6},
    {8, 18, 30, 32, 32, 30, 18, 8},
    {8, 18, 26, 30, 30, 26, 18, 8},
    {6, 14, 22, 26, 26, 22, 14, 6},
    {2, 6, 14, 20, 20, 14, 6, 2},
    {-7, -3, 1, 3, 3, 1, -3, -7},
}};

constexpr Board WhiteBishop = {{
    {16, 16, 16, 16, 16, 16, 16, 16},
    {16, 29, 31, 31, 31, 31, 29, 16},
    {16, 28, 32, 32, 32, 32, 28, 16},
    {16, 26, 32, 32, 32, 32, 26, 16},
    {16, 26, 32, 32, 32, 32, 26, 16},
    {26, 28, 32, 32, 32, 32, 28, 26},
    {26, 29, 31, 31, 31, 31, 29, 26},
    {16, 16, 16, 16, 16, 16, 16, 16},
}};

constexpr Board WhiteRook = {{
    {3, 3, 3, 3, 3, 3, 3, 3},
    {10, 10, 10, 10, 10, 10, 10, 10},
    {-2, 0, 0, 0, 0, 0, 0, -2},
    {-2, 0, 0, 0, 0, 0, 0, -2},
    {-2, 0, 0, 0, 0, 0, 0, -2},
    {-2, 0, 0, 0, 0, 0, 0, -2},
    {-2, 0, 0, 0, 0, 0, 0, -2},
    {0, 0, 0, 3, 3, 0, 0, 0},
}};

constexpr Board WhiteQueen = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, -2, -2},
    {0, 0, 0, 0, 0, 0, -2, -2},
    {0, 0, 0, 2, 2, 0, 0, 0},
    {0, 0, 0, 2, 2, 0, 0, 0},
    {0, 0, 0, 1, 1, 1, 1, 0},
    {0, 0, 0, 1, 1, 1, 0, 0},
    {-2, -2, -2, 0, 0, -2, -2, -2},
}};

// The last row is rank 1: g1 and c1, where castling puts the king, hold 16 and 14, while e1
// between them holds -8.
constexpr Board WhiteKingMiddlegame = {{
    {-20, -20, -20, -20, -20, -20, -20, -20},
    {-20, -20, -20, -20, -20, -20, -20, -20},
    {-20, -20, -20, -20, -20, -20, -20, -20},
    {-20, -20, -20, -20, -20, -20, -20, -20},
    {-20, -20, -20, -20, -20, -20, -20, -20},
    {-7, -15, -15, -15, -15, -15, -15, -7},
    {-5, -5, -12, -14, -14, -14, -5, -5},
    {3, 3, 14, -14, -8, -14, 16, 5},
}};

constexpr Board WhiteKingEndgame = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 2, 4, 5, 5, 4, 2, 0},
    {0, 7, 10, 12, 12, 10, 7, 0},
    {1, 4, 12, 15, 15, 12, 4, 1},
    {1, 4, 10, 10, 10, 10, 4, 1},
    {1, 4, 6, 7, 7, 6, 4, 1},
    {0, 2, 4, 5, 5, 4, 2, 0},
    {0, 0, 1, 2, 2, 1, 0, 0},
}};

// Places a board into the mailbox: rank 8 is mailbox row 2, file a column 1.
// Black's tables are White's mirrored top to bottom.
FieldValues toMailbox(const Board& board, bool mirrored) {
    // The braces set all entries to zero; the loops fill only the 64 squares, so the border stays
    // zero.
    FieldValues values{};
    for (int row = 0; row < 8; ++row)
        for (int file = 0; file < 8; ++file) {
            // Mirrored, row 0 takes board row 7. The tens in WhiteRook's second row land at 31 to
            // 38 for White and, through row 6, at 81 to 88 for Black.
            int sourceRow = mirrored ? 7 - row : row;
            values[10 * (row + 2) + file + 1] = static_cast<std::int16_t>(board[sourceRow][file]);
        }
    return values;
}

// The order has to match the names in fieldTableItems, where item i + 7 is the Black table of item
// i.
const std::array<const Board*, 7> WhiteBoards = {
    &WhitePawn, &WhiteKnight, &WhiteBishop, &WhiteRook, &WhiteQueen, &WhiteKingMiddlegame, &WhiteKingEndgame,
};

}  // namespace

const std::array<std::string, FieldTableCount>& fieldTableItems() {
    static const std::array<std::string, FieldTableCount> items = {
        "White Pawn",
        "White Knight",
        "White Bishop",
        "White Rook",
        "White Queen",
        "White King middlegame",
        "White King endgame",
        "Black Pawn",
        "Black Knight",
        "Black Bishop",
        "Black Rook",
        "Black Queen",
        "Black King middlegame",
        "Black King endgame",
    };
    return items;
}

const FieldValues& defaultFieldValues(int item) {
    // Initialised once, on the first call, and kept until the program ends, so a returned
    // reference stays valid.
    static const std::array<FieldValues, FieldTableCount> tables = [] {
        std::array<FieldValues, FieldTableCount> built{};
        for (int i = 0; i < 7; ++i) {
            built[i] = toMailbox(*WhiteBoards[i], false);
            built[i + 7] = toMailbox(*WhiteBoards[i], true);
        }
        return built;
    }();
    // at throws for an item outside 0 to 13.
    return tables.at(item);
}
