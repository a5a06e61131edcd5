// Material and piece-square evaluation over the score tables. Owns endgameMode;
// setupEvaluation writes a position's score and may switch a king's square
// bonuses to the endgame table; makeMove keeps the score up to date.
#pragma once

#include "position/position.h"
#include "position/scoretables.h"

extern int32_t endgameMode;

// Computes the position's score from its board, sets endgameMode, and gives each
// king its endgame table when the opposing side has no queen, its default one
// otherwise.
void setupEvaluation(Position& pos);

// The score from the side to move's point of view.
inline int evaluate(const Position& pos) { return pos.side == 1 ? pos.score : -pos.score; }
