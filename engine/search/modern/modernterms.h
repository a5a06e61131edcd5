// The modern evaluation's terms beyond material and the square tables: pawn
// structure, passed pawns, mobility, the bishop pair, rooks on open files and
// the king's pawn shield, each a middlegame and an endgame weight blended by
// the same phase as the king's tables. Reads the board only; owns no state.
#pragma once

#include <cstdint>

#include "position/position.h"

// The terms' sum from White's side, blended by the phase (0 to FullPhase).
int32_t positionalTerms(const Position& pos, int32_t phase);
