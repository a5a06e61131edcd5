// Material and piece-square evaluation: the full set-up of a position's score
// before a search.
#include "search/evaluation.h"

int32_t endgameMode = 0;

void setupEvaluation(Position& pos) {
    // The kings' tables follow this position alone, whatever an earlier
    // search switched.
    endgameMode = 0;
    useMiddlegameKingTable(WhiteKing);
    useMiddlegameKingTable(BlackKing);
    bool whiteQueen = false, blackQueen = false;
    for (Square s = 21; s <= 98; ++s) {
        if (pos.board[s] == WhiteQueen) whiteQueen = true;
        if (pos.board[s] == BlackQueen) blackQueen = true;
    }
    if (!whiteQueen) {
        useEndgameKingTable(BlackKing);
        endgameMode = 1;
    }
    if (!blackQueen) {
        useEndgameKingTable(WhiteKing);
        endgameMode = 1;
    }
    // Scored with the tables the search's moves will keep it with.
    pos.score = boardScore(pos);
}
