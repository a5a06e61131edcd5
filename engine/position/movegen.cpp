// Legal move generation in its fixed order, and the square-alignment table.
#include "position/movegen.h"

#include <cassert>
#include <cstring>

#include "position/moveview.h"
#include "position/piecemoves.h"

int32_t alignment[BoardSize][BoardSize];

void buildAlignment() {
    for (auto& row : alignment)
        for (auto& entry : row) entry = 0;
    for (Square b = 0; b < BoardSize; ++b) {
        if (!isPlayingSquare(b)) continue;
        // A lone queen on b: every square it reaches lies on a line with b.
        for (int step : LineSteps) {
            // The line's step, without its sign.
            for (Square a = b + step; emptyBoard[a] == 0; a += step) alignment[a][b] = step < 0 ? -step : step;
        }
    }
}

int generateMoves(Position& pos, Move* list) {
    return pos.side == 1 ? generate<1, Sink<true>>(pos, list) : generate<-1, Sink<true>>(pos, list);
}

int generateScoredMoves(Position& pos, const MoveView* view, Move* list, int checked) {
#ifndef NDEBUG
    MoveView read;
    assert(view == nullptr ||
           (readMoveView(pos, read) && std::memcmp(&read.sets, &view->sets, sizeof view->sets) == 0 &&
            read.pinned == view->pinned && read.king == view->king && read.kingBit == view->kingBit));
#endif
    return pos.side == 1 ? generate<1, ScoringSink<1>>(pos, list, checked, view)
                         : generate<-1, ScoringSink<-1>>(pos, list, checked, view);
}
