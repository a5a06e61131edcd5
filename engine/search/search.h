// The alpha-beta search and its move ordering. Owns the search records shared by
// every front end: rootLine, bestAtPly, the killer slots, nodeCount, the root-move
// progress fields, lastAlphaScore, the poll and report countdowns and stopRequested.
#pragma once

#include <cstdint>

#include "position/position.h"

constexpr int MaxPly = 64;

struct PvLine {
    int32_t count;
    Move moves[MaxPly];
};

extern PvLine rootLine;
extern Move bestAtPly[MaxPly];
extern Move killerFirst[MaxPly];
extern Move killerSecond[MaxPly];
extern uint64_t nodeCount;
extern int32_t iterationDepth;
extern Move currentRootMove;
extern int32_t currentRootMoveNumber;
extern int32_t rootMoveCount;
extern int32_t lastAlphaScore;
extern int32_t pollCountdown;
extern int32_t reportCountdown;
extern int32_t stopRequested;

// Scores beyond this magnitude are mates within the deepest line.
constexpr int32_t MateThreshold = 9999935;

// Fail-hard negamax search of the position to the given depth, filling line with
// the best line below it. Scores are from the side to move's point of view.
int alphaBeta(int alpha, int beta, Position pos, int depth, PvLine& line);

// Writes each move's ordering score: victim value or square-bonus gain, plus a
// bonus for the killer moves and the previous principal variation at this ply.
void scoreMoves(Move* list, int count, const Position& pos);

// Sorts the moves by ordering score, ascending, with a halving-gap Shell sort;
// the order of equal scores it leaves is part of the search's behaviour.
void sortMoves(Move* list, int count);

// Clears every search record, as at program start; for tests.
void resetSearch();
