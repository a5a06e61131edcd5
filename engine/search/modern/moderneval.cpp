// The modern evaluation: the built-in tables, the setters, and the terms kept
// from move to move.
#include "search/modern/moderneval.h"

#include <cstdlib>

#include "position/scoretables.h"
#include "search/modern/modernterms.h"

// Scores a position from square tables and piece values, mostly by adding up entries prepared in
// advance. The setters change tables or values in modernEval and then rebuild pieceSquare, the
// signed sums that the term functions read. readEvalTerms adds a whole board up once, and
// evalTermsAfterMove carries that sum through a move. whiteScore adds the kings, whose bonus
// depends on the phase and so cannot be summed in advance. Terms taken before a setter ran hold
// the old entries and must be read again.
ModernEval modernEval;

namespace {

constexpr int32_t BuiltInValues[6] = {0, 100, 300, 325, 500, 900};
constexpr int PhaseWeights[7] = {0, 0, 1, 1, 2, 4, 0};

// The table that holds a piece code's bonus (kings: their middlegame table).
int tableOf(Piece p) { return p > 0 ? p - 1 : BlackTables + (-p - 1); }

// Kings, the empty code and codes 7 and -7 get rows of zeros, so callers can add or subtract them
// without a test. Black's entries are stored negated: a black knight worth 300 on a square with
// bonus 20 is kept as -320.
void refreshPieceSquare(Piece p) {
    for (Square s = 0; s < BoardSize; ++s) {
        int32_t entry = 0;
        if (p != 0 && std::abs(p) < 6 && isPlayingSquare(s))
            entry = modernEval.values[p + 7] + modernEval.tables[tableOf(p)][s];
        modernEval.pieceSquare[p + 7][s] = p > 0 ? entry : -entry;
    }
}

// The square of entry i of a built-in table (rank 8 first), mirrored for Black.
Square builtInSquare(int i, bool mirrored) { return 21 + (mirrored ? 7 - i / 8 : i / 8) * 10 + i % 8; }

// Clears the whole table first, because the 64 source entries never reach the border squares.
void copyBuiltIn(int table, const int32_t* source, bool mirrored) {
    for (Square s = 0; s < BoardSize; ++s) modernEval.tables[table][s] = 0;
    for (int i = 0; i < 64; ++i) modernEval.tables[table][builtInSquare(i, mirrored)] = source[i];
}

struct RookStep {
    Square from, to;
};
RookStep castlingRook(int32_t kind) {
    switch (kind) {
        case CastleWhiteShort: return {SquareH1, SquareF1};
        case CastleWhiteLong: return {SquareA1, SquareD1};
        case CastleBlackShort: return {SquareH8, SquareF8};
        default: return {SquareA8, SquareD8};
    }
}

// Relies on the move types running from queen down to knight for each colour: an offset of 3 gives
// 5 - 3 = 2 for White and -5 + 3 = -2 for Black, the knights.
Piece promotedPiece(int32_t kind) {
    if (kind >= PromoteWhiteQueen && kind <= PromoteWhiteKnight) return WhiteQueen - (kind - PromoteWhiteQueen);
    return BlackQueen + (kind - PromoteBlackQueen);
}

inline int32_t pieceSquare(Piece p, Square s) { return modernEval.pieceSquare[p + 7][s]; }

// One king's blended bonus for its owner.
inline int32_t kingBonus(const Position& pos, int colour, Square s, int32_t phase) {
    if (!isPlayingSquare(s) || pos.board[s] != 6 * colour) return 0;
    const int base = colour == 1 ? 0 : BlackTables;
    const int32_t middlegame = modernEval.tables[base + KingMiddlegameTable][s];
    const int32_t endgame = modernEval.tables[base + KingEndgameTable][s];
    // With phase 12, a middlegame bonus of 20 and an endgame bonus of -10 give (240 - 120) / 24 =
    // 5. The phase must already be capped, or the endgame weight would turn negative.
    return (middlegame * phase + endgame * (FullPhase - phase)) / FullPhase;
}

}  // namespace

void resetModernEval() {
    for (int colour = 0; colour < 2; ++colour) {
        const int base = colour == 0 ? 0 : BlackTables;
        for (int k = 0; k < 5; ++k) copyBuiltIn(base + k, defaultSquareTables[k], colour == 1);
        copyBuiltIn(base + KingMiddlegameTable, defaultSquareTables[5], colour == 1);
        copyBuiltIn(base + KingEndgameTable, endgameKingTable, colour == 1);
    }
    for (int i = 0; i < PieceCodes; ++i) modernEval.values[i] = 0;
    for (Piece k = 1; k <= 5; ++k) modernEval.values[k + 7] = modernEval.values[-k + 7] = BuiltInValues[k];
    // Comes last, since the rows are derived from the tables and values set above.
    for (Piece p = -7; p <= 7; ++p) refreshPieceSquare(p);
}

void setModernTable(int table, const int32_t* entries) {
    if (table < 0 || table >= EvalTableCount) return;
    for (Square s = 0; s < BoardSize; ++s) modernEval.tables[table][s] = isPlayingSquare(s) ? entries[s] : 0;
    for (Piece p = -7; p <= 7; ++p) refreshPieceSquare(p);
}

void setModernPieceValue(Piece kind, int colour, int32_t value) {
    if (kind < 1 || kind > 5) return;
    const Piece p = colour == 1 ? kind : -kind;
    modernEval.values[p + 7] = value;
    refreshPieceSquare(p);
}

// The remainder folds codes 7 and -7 onto index 0, which weighs nothing.
int phaseWeight(Piece p) { return PhaseWeights[std::abs(p) % 7]; }

EvalTerms readEvalTerms(const Position& pos) {
    EvalTerms terms{0, 0};
    for (Square s = 21; s <= 98; ++s) {
        const Piece p = pos.board[s];
        if (p == OffBoard || p == 0) continue;
        terms.pieces += pieceSquare(p, s);
        terms.phase += phaseWeight(p);
    }
    return terms;
}

// Needs the board as it stood before the move, since both the mover and the taken piece are read
// from it.
EvalTerms evalTermsAfterMove(const Position& pos, EvalTerms terms, const Move& move) {
    const Square f = move.from, t = move.to;
    const Piece p = pos.board[f];
    const Piece c = pos.board[t];
    const int32_t k = move.type;
    // On an empty target both the entry and the weight are zero, so quiet moves need no separate
    // case.
    terms.pieces -= pieceSquare(p, f) + pieceSquare(c, t);
    terms.phase -= phaseWeight(c);
    if (k == MoveNormal) {
        terms.pieces += pieceSquare(p, t);
    } else if (k >= CastleWhiteShort && k <= CastleBlackLong) {
        // Only the rook is added here; the king's entries are zero and whiteScore reads its square
        // later.
        const RookStep rook = castlingRook(k);
        const Piece r = p > 0 ? WhiteRook : BlackRook;
        terms.pieces += pieceSquare(r, rook.to) - pieceSquare(r, rook.from);
    } else if (k == EnPassant) {
        // The target square was empty, so the pawn taken en passant is removed here, one rank
        // behind the target.
        const Square taken = p > 0 ? t + 10 : t - 10;
        terms.pieces += pieceSquare(p, t) - pieceSquare(-p, taken);
    } else {
        const Piece promoted = promotedPiece(k);
        terms.pieces += pieceSquare(promoted, t);
        // The pawn weighed nothing, so only the new piece counts. The sum may pass FullPhase and
        // is kept uncapped, so that later captures subtract correctly.
        terms.phase += phaseWeight(promoted);
    }
    return terms;
}

int32_t whiteScore(const Position& pos, EvalTerms terms) {
    const int32_t phase = terms.phase < FullPhase ? terms.phase : FullPhase;
    return terms.pieces + kingBonus(pos, 1, pos.whiteKing, phase) - kingBonus(pos, -1, pos.blackKing, phase);
}

int32_t modernEvaluate(const Position& pos, EvalTerms terms) {
    // Both parts are summed from White's side before the sign is turned for Black to move.
    const int32_t s = whiteScore(pos, terms) + positionalTerms(pos, terms.phase < FullPhase ? terms.phase : FullPhase);
    return pos.side == 1 ? s : -s;
}
