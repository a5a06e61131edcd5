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

namespace {

// The step of the line from a to b (b - a a multiple of it, with the sign of
// b - a), for the lines a queen could use; 0 for none. Squares on such a
// multiple across the board's edge get a step too: a walk along it stops at
// the border.
inline int lineStep(Square a, Square b) {
    const int d = b - a;
    const int size = d < 0 ? -d : d;
    int step = 0;
    if (size < 8) step = 1;
    else if (size % 10 == 0) step = 10;
    else if (size % 9 == 0) step = 9;
    else if (size % 11 == 0) step = 11;
    return d < 0 ? -step : step;
}

// The first occupied square from s along step.
inline Square firstOccupied(const BoardCell* b, Square s, int step) {
    Square t = s + step;
    while (b[t] == 0) t += step;
    return t;
}

// Whether the piece on t, as if it were White's (3 bishop, 4 rook, 5 queen),
// attacks along a line of the given step.
inline bool slidesAlong(Piece piece, int step) {
    const bool straight = step == 1 || step == -1 || step == 10 || step == -10;
    return piece == WhiteQueen || piece == (straight ? WhiteRook : WhiteBishop);
}

}  // namespace

int checkAfterMove(const Position& pos, const Move& move) {
    const BoardCell* b = pos.board;
    const int side = pos.side;
    const Square king = side == 1 ? pos.whiteKing : pos.blackKing;
    const bool twoPieces = move.type >= CastleWhiteShort && move.type <= EnPassant;
    if (twoPieces || !isInnerSquare(king) || b[king] != WhiteKing * side) return inCheck(pos);

    // The piece that moved, as if it were White's, from where it now stands.
    const Square to = move.to;
    const Piece mover = b[to] * -side;
    const int d = to - king;
    switch (mover) {
        case WhitePawn:
            // A pawn of the other side attacks from 9 or 11 squares behind it.
            if (d == -9 * side || d == -11 * side) return 1;
            break;
        case WhiteKnight:
            for (int step : KnightSteps)
                if (d == step) return 1;
            break;
        case WhiteKing:
            for (int step : KingSteps)
                if (d == step) return 1;
            break;
        case WhiteBishop:
        case WhiteRook:
        case WhiteQueen: {
            const int step = lineStep(king, to);
            if (step != 0 && firstOccupied(b, king, step) == to && slidesAlong(mover, step)) return 1;
            break;
        }
        default:
            break;
    }

    // A line through the square it left.
    const int step = lineStep(king, move.from);
    if (step == 0) return 0;
    const Square t = firstOccupied(b, king, step);
    return b[t] * -side > 0 && slidesAlong(b[t] * -side, step) ? 1 : 0;
}
