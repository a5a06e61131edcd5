// Material and piece-square evaluation: the full set-up of a position's score
// before a search.
#include "search/evaluation.h"

int32_t endgameMode = 0;

void setupEvaluation(Position& pos) {
    endgameMode = 0;
    int material = 0, whiteBonus = 0, blackBonus = 0;
    bool whiteQueen = false, blackQueen = false;
    for (Square s = 21; s <= 98; ++s) {
        const Piece p = pos.board[s];
        material += materialValue[p];
        if (p > 0) whiteBonus += squareBonus[bonusIndex(p, s)];
        if (p < 0) blackBonus += squareBonus[bonusIndex(p, s)];
        if (p == WhiteQueen) whiteQueen = true;
        if (p == BlackQueen) blackQueen = true;
    }
    pos.score = whiteBonus - blackBonus + material;
    if (!whiteQueen) {
        useEndgameKingTable(BlackKing);
        endgameMode = 1;
    }
    if (!blackQueen) {
        useEndgameKingTable(WhiteKing);
        endgameMode = 1;
    }
}
