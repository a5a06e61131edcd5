// The score tables: material values, square bonuses and their ordering copy,
// the built-in defaults and their resets.
#include "position/scoretables.h"

#include <initializer_list>

namespace {
// Fills the global material and square-bonus tables from constant defaults and sums them over a
// board into a score. The constant tables are written once, from White's side with rank 8 first,
// and copied into a row per piece code, flipped by rank for Black. The working tables are zero
// until the two reset functions have run, so both must come before any scoring.
constexpr int32_t DefaultMaterialValues[PieceCodes] = {0,   -MateValue, -900, -500, -325, -300,      -100, 0,
                                                       100, 300,        325,  500,  900,  MateValue, 0};
}

// Entry p + 7 belongs to piece code p: a Black queen, -5, is entry 2 and holds -900. The outermost
// entries, for codes -7 and 7, are 0, so a border cell adds no material.
int32_t materialValueTable[PieceCodes];
int32_t squareBonus[PieceCodes * BoardSize];
int32_t orderingBonus[PieceCodes * BoardSize];

// clang-format off
const int32_t defaultSquareTables[6][64] = {
    {   // pawn
         0,  0,  0,  0,  0,  0,  0,  0,
        10, 15, 24, 32, 32, 24, 15, 10,
        10, 15, 24, 32, 32, 24, 15, 10,
         6, 11, 16, 27, 27, 18, 11,  6,
         3,  3,  4, 25, 25,  4,  3,  3,
         3,  3,  4, 12, 12,  4,  3,  3,
         3,  3,  4,  0,  0,  4,  3,  3,
         0,  0,  0,  0,  0,  0,  0,  0,
    },
    {   // knight
        -7, -3,  1,  3,  3,  1, -3, -7,
         2,  6, 14, 20, 20, 14,  6,  2,
         6, 14, 28, 32, 32, 28, 14,  6,
         8, 18, 30, 32, 32, 30, 18,  8,
         8, 18, 26, 30, 30, 26, 18,  8,
         6, 14, 22, 26, 26, 22, 14,  6,
         2,  6, 14, 20, 20, 14,  6,  2,
        -7, -3,  1,  3,  3,  1, -3, -7,
    },
    {   // bishop
        16, 16, 16, 16, 16, 16, 16, 16,
        16, 29, 31, 31, 31, 31, 29, 16,
        16, 28, 32, 32, 32, 32, 28, 16,
        16, 26, 32, 32, 32, 32, 26, 16,
        16, 26, 32, 32, 32, 32, 26, 16,
        26, 28, 32, 32, 32, 32, 28, 26,
        26, 29, 31, 31, 31, 31, 29, 26,
        16, 16, 16, 16, 16, 16, 16, 16,
    },
    {   // rook
         3,  3,  3,  3,  3,  3,  3,  3,
        10, 10, 10, 10, 10, 10, 10, 10,
        -2,  0,  0,  0,  0,  0,  0, -2,
        -2,  0,  0,  0,  0,  0,  0, -2,
        -2,  0,  0,  0,  0,  0,  0, -2,
        -2,  0,  0,  0,  0,  0,  0, -2,
        -2,  0,  0,  0,  0,  0,  0, -2,
         0,  0,  0,  3,  3,  0,  0,  0,
    },
    {   // queen
         0,  0,  0,  0,  0,  0,  0,  0,
         0,  0,  0,  0,  0,  0, -2, -2,
         0,  0,  0,  0,  0,  0, -2, -2,
         0,  0,  0,  2,  2,  0,  0,  0,
         0,  0,  0,  2,  2,  0,  0,  0,
         0,  0,  0,  1,  1,  1,  1,  0,
         0,  0,  0,  1,  1,  1,  0,  0,
        -2, -2, -2,  0,  0, -2, -2, -2,
    },
    {   // king, middlegame
       -20,-20,-20,-20,-20,-20,-20,-20,
       -20,-20,-20,-20,-20,-20,-20,-20,
       -20,-20,-20,-20,-20,-20,-20,-20,
       -20,-20,-20,-20,-20,-20,-20,-20,
       -20,-20,-20,-20,-20,-20,-20,-20,
        -7,-15,-15,-15,-15,-15,-15, -7,
        -5, -5,-12,-14,-14,-14, -5, -5,
         3,  3, 14,-14, -8,-14, 16,  5,
    },
};

// Rewards a central king, up to 15, where the middlegame table gives -20 in the centre and 16 on
// g1.
const int32_t endgameKingTable[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  2,  4,  5,  5,  4,  2,  0,
     0,  7, 10, 12, 12, 10,  7,  0,
     1,  4, 12, 15, 15, 12,  4,  1,
     1,  4, 10, 10, 10, 10,  4,  1,
     1,  4,  6,  7,  7,  6,  4,  1,
     0,  2,  4,  5,  5,  4,  2,  0,
     0,  0,  1,  2,  2,  1,  0,  0,
};
// clang-format on

namespace {

// Square of entry i of a table listed rank 8 first; mirrored gives the same file
// on the opposite rank, which is how Black's tables follow from White's.
Square tableSquare(int i, bool mirrored) {
    // Entry 52 is row 6, file 4: square 85 (e2) for White, and row 1, square 35 (e7), when
    // mirrored.
    const int row = mirrored ? 7 - i / 8 : i / 8;
    return 21 + row * 10 + i % 8;
}

// Black's bonuses keep the same sign as White's; boardScore does the subtracting. Only the 64
// playing squares of the piece's row are written.
void copyTable(int32_t* tables, Piece p, const int32_t* source) {
    for (int i = 0; i < 64; ++i) tables[bonusIndex(p, tableSquare(i, p < 0))] = source[i];
}

}  // namespace

// resetGame does not call this, so changed material values outlast it.
void resetMaterialValues() {
    for (int i = 0; i < PieceCodes; ++i) materialValueTable[i] = DefaultMaterialValues[i];
}

void resetSquareTables() {
    // The copies below leave border squares and the rows of codes 0 and 7 untouched. Those must be
    // zero, because boardScore looks up a bonus for border cells too.
    for (int i = 0; i < PieceCodes * BoardSize; ++i) {
        squareBonus[i] = 0;
        orderingBonus[i] = 0;
    }
    for (Piece p = 1; p <= 6; ++p) {
        for (int32_t* tables : {squareBonus, orderingBonus}) {
            copyTable(tables, p, defaultSquareTables[p - 1]);
            copyTable(tables, -p, defaultSquareTables[p - 1]);
        }
    }
}

// The sign of the king code picks the side, so each side can switch alone. orderingBonus keeps its
// middlegame king values, and scores already summed are not adjusted.
void useEndgameKingTable(Piece king) { copyTable(squareBonus, king, endgameKingTable); }

void useMiddlegameKingTable(Piece king) { copyTable(squareBonus, king, defaultSquareTables[WhiteKing - 1]); }

int32_t boardScore(const Position& pos) {
    int32_t material = 0, whiteBonus = 0, blackBonus = 0;
    for (Square s = 21; s <= 98; ++s) {
        const Piece p = pos.board[s];
        material += materialValue[p];
        if (p > 0) whiteBonus += squareBonus[bonusIndex(p, s)];
        if (p < 0) blackBonus += squareBonus[bonusIndex(p, s)];
    }
    // Material is already signed by colour, while the bonuses are not. By the defaults, with both
    // kings at home cancelling out, a White knight on f3 (300 + 22) against a Black pawn on e5
    // (100 + 25) gives 22 - 25 + 200 = 197.
    return whiteBonus - blackBonus + material;
}
