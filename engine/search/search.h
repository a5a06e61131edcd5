// The alpha-beta search and its move ordering. Owns searchState, the record of
// the search shared by every front end: the root line, the best moves and
// killers by ply, the counts, the root-move progress and the stop flag.
#pragma once

#include <cstdint>

#include "position/position.h"

constexpr int MaxPly = 64;

struct PvLine {
    int32_t count;
    Move moves[MaxPly];
};

// What a search leaves for its driver and the next search, and what it counts
// while it runs. One record, cleared by resetSearch.
struct SearchState {
    PvLine rootLine;           // the principal variation of the last iteration
    Move bestAtPly[MaxPly];    // the best move found at each ply
    Move killerFirst[MaxPly];  // the two killer slots of each ply
    Move killerSecond[MaxPly];
    uint64_t nodeCount;
    int32_t iterationDepth;
    Move currentRootMove;  // the root move being searched, for progress lines
    int32_t currentRootMoveNumber;
    int32_t rootMoveCount;
    int32_t lastAlphaScore;
    int32_t pollCountdown;    // search calls until the next look at the clock and input
    int32_t reportCountdown;  // search calls until the next progress line
    int32_t stopRequested;
    int32_t rootMoveLimit;  // the root searches only rootMovesAllowed; all moves while 0
    int32_t quietCeiling;   // the highest ordering score of a quiet move outside the ply's slots
    int32_t quietGain;      // the most a quiet move can raise its side's score
    MoveList rootMovesAllowed;
};

extern SearchState searchState;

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
