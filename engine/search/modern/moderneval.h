// The modern search's evaluation: material plus the settings' fourteen square
// tables, the king's two tables blended by the material left. Owns modernEval;
// the front ends write it through the setters, the search only reads it.
#pragma once

#include <cstdint>

#include "position/position.h"
#include "position/scoretables.h"

// The tables in the order of the settings' keys: White's pawn, knight, bishop,
// rook, queen, king middlegame, king endgame, then Black's in the same order.
constexpr int EvalTableCount = 14;
constexpr int KingMiddlegameTable = 5, KingEndgameTable = 6, BlackTables = 7;

// The full phase: every piece of the start position on the board.
constexpr int FullPhase = 24;

// score from White's side = sum over White's pieces minus sum over Black's of
// (value + the owner's table entry at the piece's square); a king contributes
// (middlegame * phase + endgame * (FullPhase - phase)) / FullPhase, truncated
// toward zero, with phase = min(FullPhase, knights + bishops + 2 rooks + 4
// queens of both sides). No other term.
struct ModernEval {
    int32_t tables[EvalTableCount][BoardSize];  // the owner's bonus at each square, borders zero
    int32_t values[PieceCodes];                 // by signed piece code, positive for both colours
    // What the search adds up, derived from the two above by refreshModernEval:
    // value plus table for every piece but the kings, signed from White's side.
    int32_t pieceSquare[PieceCodes][BoardSize];
};

extern ModernEval modernEval;

// The built-in tables (Black's the vertical mirrors of White's) and values.
void resetModernEval();

// Replaces one table, given as the settings list it: 120 entries, entry
// 10*row+col of the mailbox, borders ignored.
void setModernTable(int table, const int32_t* entries);

// The value of a piece kind (1 pawn .. 5 queen) for one colour (1 White, -1 Black).
void setModernPieceValue(Piece kind, int colour, int32_t value);

// The phase weight of a piece code (0 for pawns, kings and empty squares).
int phaseWeight(Piece p);

// What a position's score is made of, kept up to date move by move: the
// pieces but the kings, and the raw phase (not yet capped).
struct EvalTerms {
    int32_t pieces;
    int32_t phase;
};

// The terms read from the whole board.
EvalTerms readEvalTerms(const Position& pos);

// The terms after the move, from those before it and the board before it.
EvalTerms evalTermsAfterMove(const Position& pos, EvalTerms terms, const Move& move);

// The score from White's side for the position with these terms.
int32_t whiteScore(const Position& pos, EvalTerms terms);

// The score the search uses, from the side to move's point of view: the
// formula above plus the terms of modernterms.h (pawn structure, passed pawns,
// mobility, the bishop pair, rooks on open files, the king's pawn shield),
// which games showed to gain; a tuner of the tables alone should fit
// whiteScore, the formula, to the positions' results.
int32_t modernEvaluate(const Position& pos, EvalTerms terms);
