// Attack tests and the single-move probes that the move generator and the
// front ends use to tell check, mate and stalemate apart; the templates behind
// them live in the header.
#include "position/attacks.h"

#include <array>
#include <cstdint>

int attackedByBlack(const Position& pos, Square s) { return attackedBySide<-1>(pos, s); }

int attackedByWhite(const Position& pos, Square s) { return attackedBySide<1>(pos, s); }

int inCheck(const Position& pos) {
    return pos.side == 1 ? attackedByBlack(pos, pos.whiteKing) : attackedByWhite(pos, pos.blackKing);
}

int probeWhiteKing(Position& pos, Square to, Square from) { return probeKingMove<1>(pos, to, from); }

int probeBlackKing(Position& pos, Square to, Square from) { return probeKingMove<-1>(pos, to, from); }

int probeWhiteMove(Position& pos, Square to, Square from) { return probeMove<1>(pos, to, from); }

int probeBlackMove(Position& pos, Square to, Square from) { return probeMove<-1>(pos, to, from); }

namespace {

// The step of the line from a to b (b - a a multiple of it, with the sign of
// b - a), for the lines a queen could use; 0 for none. Squares on such a
// multiple across the board's edge get a step too: a walk along it stops at
// the border. The step depends on the difference alone, so it is read from a
// table of every difference.
constexpr int lineStepOf(int d) {
    const int size = d < 0 ? -d : d;
    int step = 0;
    if (size < 8)
        step = 1;
    else if (size % 10 == 0)
        step = 10;
    else if (size % 9 == 0)
        step = 9;
    else if (size % 11 == 0)
        step = 11;
    return d < 0 ? -step : step;
}

constexpr std::array<int8_t, 2 * BoardSize - 1> LineStepTable = [] {
    std::array<int8_t, 2 * BoardSize - 1> table{};
    for (int d = 1 - BoardSize; d < BoardSize; ++d) table[d + BoardSize - 1] = static_cast<int8_t>(lineStepOf(d));
    return table;
}();

inline int lineStep(Square a, Square b) { return LineStepTable[b - a + BoardSize - 1]; }

// Whether the piece on t, as if it were White's (3 bishop, 4 rook, 5 queen),
// attacks along a line of the given step.
inline bool slidesAlong(Piece piece, int step) {
    const bool straight = step == 1 || step == -1 || step == 10 || step == -10;
    return piece == WhiteQueen || piece == (straight ? WhiteRook : WhiteBishop);
}

// firstOccupied on the board a plain move from `from` to `to` leaves: the
// square it left is empty, the square it reached is not. The same on a board
// where the move is already made.
inline Square firstOccupiedAfter(const BoardCell* b, Square s, int step, Square from, Square to) {
    Square t = s + step;
    while (t != to && (t == from || b[t] == 0)) t += step;
    return t;
}

// Whether the piece `moved`, gone from `from` to `to`, leaves the king of
// side in check, for a king that was not attacked before: only the piece
// itself, or a line through the square it left, can attack it. The board may
// show the piece on either square.
int checkByMove(const BoardCell* b, Square king, int side, Square from, Square to, Piece moved) {
    // The piece, as if it were White's.
    const Piece mover = moved * -side;
    const int d = to - king;
    switch (mover) {
        case WhitePawn:
            // A pawn of the other side attacks from 9 or 11 squares behind it.
            if (d == -9 * side || d == -11 * side) return 1;
            break;
        case WhiteKnight:
            for (int step : KnightAttackSteps)
                if (d == step) return 1;
            break;
        case WhiteKing:
            for (int step : KingAttackSteps)
                if (d == step) return 1;
            break;
        case WhiteBishop:
        case WhiteRook:
        case WhiteQueen: {
            const int step = lineStep(king, to);
            if (step != 0 && firstOccupiedAfter(b, king, step, from, to) == to && slidesAlong(mover, step)) return 1;
            break;
        }
        default: break;
    }

    // A line through the square it left.
    const int step = lineStep(king, from);
    if (step == 0) return 0;
    const Square t = firstOccupiedAfter(b, king, step, from, to);
    const Piece there = (t == to ? moved : b[t]) * -side;
    return there > 0 && slidesAlong(there, step) ? 1 : 0;
}

}  // namespace

int checkAfterMove(const Position& pos, const Move& move) {
    const BoardCell* b = pos.board;
    const int side = pos.side;
    const Square king = side == 1 ? pos.whiteKing : pos.blackKing;
    const bool twoPieces = move.type >= CastleWhiteShort && move.type <= EnPassant;
    if (twoPieces || !isInnerSquare(king) || b[king] != WhiteKing * side) return inCheck(pos);
    return checkByMove(b, king, side, move.from, move.to, b[move.to]);
}

int checkBeforeMove(const Position& pos, const Move& move) {
    const BoardCell* b = pos.board;
    const int side = -pos.side;  // the side to move once the move is made
    const Square king = side == 1 ? pos.whiteKing : pos.blackKing;
    const Square from = move.from, to = move.to;
    if (move.type != MoveNormal || !isInnerSquare(king) || b[king] != WhiteKing * side || king == from || king == to)
        return -1;
    return checkByMove(b, king, side, from, to, b[from]);
}
