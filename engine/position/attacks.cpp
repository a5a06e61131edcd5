// Attack tests and the single-move probes that the move generator and the
// front ends use to tell check, mate and stalemate apart.
#include "position/attacks.h"

namespace {

constexpr int KnightSteps[8] = {-12, -19, -21, -8, 12, 19, 21, 8};
constexpr int KingSteps[8] = {1, -1, 9, -9, 10, -10, 11, -11};
constexpr int DiagonalSteps[4] = {-11, -9, 9, 11};
constexpr int StraightSteps[4] = {10, -10, 1, -1};

// Attacks by the colour whose pieces carry `sign` (+1 White, -1 Black); pawnStep
// is the offset from the square to an attacking pawn's square.
inline int attackedBy(const Position& pos, Square s, int sign, int pawnStepA, int pawnStepB) {
    if (!isInnerSquare(s)) return 0;
    const BoardCell* b = pos.board;
    const Piece knight = 2 * sign, pawn = sign, king = 6 * sign;
    const Piece bishop = 3 * sign, rook = 4 * sign, queen = 5 * sign;

    // Contact attacks first: a table read each.
    for (int step : KnightSteps)
        if (b[s + step] == knight) return 1;
    if (b[s + pawnStepA] == pawn || b[s + pawnStepB] == pawn) return 1;
    for (int step : KingSteps)
        if (b[s + step] == king) return 1;

    // Sliders: the first occupied square of each ray decides; the border stops it.
    for (int step : DiagonalSteps) {
        Square t = s + step;
        while (b[t] == 0) t += step;
        if (b[t] == bishop || b[t] == queen) return 1;
    }
    for (int step : StraightSteps) {
        Square t = s + step;
        while (b[t] == 0) t += step;
        if (b[t] == rook || b[t] == queen) return 1;
    }
    return 0;
}

}  // namespace

int attackedByBlack(const Position& pos, Square s) {
    return attackedBy(pos, s, -1, -9, -11);
}

int attackedByWhite(const Position& pos, Square s) {
    return attackedBy(pos, s, 1, 9, 11);
}

int inCheck(const Position& pos) {
    return pos.side == 1 ? attackedByBlack(pos, pos.whiteKing) : attackedByWhite(pos, pos.blackKing);
}

namespace {

// The probes for the side whose pieces carry Sign (+1 White, -1 Black).
template <int Sign>
auto& kingOf(Position& pos) {
    if constexpr (Sign == 1)
        return pos.whiteKing;
    else
        return pos.blackKing;
}

template <int Sign>
int attackedByOpponent(const Position& pos, Square s) {
    return Sign == 1 ? attackedByBlack(pos, s) : attackedByWhite(pos, s);
}

template <int Sign>
int probeKing(Position& pos, Square to, Square from) {
    auto& king = kingOf<Sign>(pos);
    const Piece kept = pos.board[to];
    const Piece mover = pos.board[from];
    king = to;
    pos.board[to] = 6 * Sign;
    pos.board[from] = 0;
    const int attacked = attackedByOpponent<Sign>(pos, king);
    king = from;
    pos.board[from] = mover;
    pos.board[to] = kept;
    return attacked;
}

template <int Sign>
int probeMove(Position& pos, Square to, Square from) {
    BoardCell* b = pos.board;
    const Square king = kingOf<Sign>(pos);
    // A pawn's diagonal step to an empty square takes en passant: the pawn
    // taken stands behind the target square.
    if (b[from] == Sign && (to - from == -9 * Sign || to - from == -11 * Sign) && b[to] == 0) {
        const Square passed = to + 10 * Sign;
        const Piece taken = b[passed];
        b[to] = Sign;
        b[from] = 0;
        b[passed] = 0;
        const int attacked = attackedByOpponent<Sign>(pos, king);
        b[from] = Sign;
        b[to] = 0;
        b[passed] = taken;
        return attacked;
    }
    const Piece kept = b[to];
    b[to] = b[from];
    b[from] = 0;
    const int attacked = attackedByOpponent<Sign>(pos, king);
    b[from] = b[to];
    b[to] = kept;
    return attacked;
}

}  // namespace

int probeWhiteKing(Position& pos, Square to, Square from) {
    return probeKing<1>(pos, to, from);
}

int probeBlackKing(Position& pos, Square to, Square from) {
    return probeKing<-1>(pos, to, from);
}

int probeWhiteMove(Position& pos, Square to, Square from) {
    return probeMove<1>(pos, to, from);
}

int probeBlackMove(Position& pos, Square to, Square from) {
    return probeMove<-1>(pos, to, from);
}
