// The score tables that make/unmake keep the position's score with and the
// evaluation and move ordering read: material values, square bonuses, the copy
// move ordering uses, and the built-in defaults. Owns materialValue, squareBonus
// and orderingBonus.
#pragma once

#include <cstdint>

#include "position/position.h"

constexpr int32_t MateValue = 9999999;
constexpr int PieceCodes = 15;  // piece codes -7..7

// Material value per piece code, negative for Black; index with the signed code.
extern int32_t materialValueTable[PieceCodes];
inline int32_t* const materialValue = materialValueTable + 7;

// Piece-square bonuses, one table of the board's squares per piece code, flat.
extern int32_t squareBonus[PieceCodes * BoardSize];
extern int32_t orderingBonus[PieceCodes * BoardSize];

// White tables listed rank 8 first, files a to h, for codes 1..6; Black's are mirrored.
extern const int32_t defaultSquareTables[6][64];
extern const int32_t endgameKingTable[64];

constexpr int bonusIndex(Piece p, Square s) { return (p + 7) * BoardSize + s; }

// The ordering score of a move before the search's bonuses for its killer and
// line slots: the ordering bonus its piece gains and the value of what stands
// on its target, for the side to move.
inline int32_t plainOrder(const Position& pos, const Move& m) {
    const int32_t* row = orderingBonus + bonusIndex(pos.board[m.from], 0);
    return row[m.to] - row[m.from] - materialValue[pos.board[m.to]] * pos.side;
}

// Material and square bonuses of every piece on the board, White minus Black,
// from the tables as they stand.
int32_t boardScore(const Position& pos);

// Puts materialValue back to its built-in values (the settings file may change it later).
void resetMaterialValues();

// Copies the default tables into squareBonus and orderingBonus.
void resetSquareTables();

// Puts the endgame king table into squareBonus for the king of the given code;
// orderingBonus keeps the default.
void useEndgameKingTable(Piece king);

// Puts the default king table back into squareBonus for the king of the given
// code: undoes useEndgameKingTable.
void useMiddlegameKingTable(Piece king);
