// Attack tests: is a square attacked by one colour, is the side to move in check,
// and the probes that try one candidate move on the board and put it back.
// Reads board and the king squares; the probes change them only for the call.
// The tests are templates on the side so that the move generator inlines them;
// the White and Black functions are the same tests for every other caller.
#pragma once

#include "position/position.h"

inline constexpr int KnightAttackSteps[8] = {-12, -19, -21, -8, 12, 19, 21, 8};
inline constexpr int KingAttackSteps[8] = {1, -1, 9, -9, 10, -10, 11, -11};
inline constexpr int DiagonalAttackSteps[4] = {-11, -9, 9, 11};
inline constexpr int StraightAttackSteps[4] = {10, -10, 1, -1};

// The first occupied square from s along step; the border stops every walk.
inline Square firstOccupied(const BoardCell* b, Square s, int step) {
    Square t = s + step;
    while (b[t] == 0) t += step;
    return t;
}

// 1 when a piece of the side whose pieces carry Sign (+1 White, -1 Black)
// attacks the square, else 0. A square outside the inner board (no king on the
// board) is never attacked.
template <int Sign>
inline int attackedBySide(const Position& pos, Square s) {
    if (!isInnerSquare(s)) return 0;
    const BoardCell* b = pos.board;
    const Piece knight = 2 * Sign, pawn = Sign, king = 6 * Sign;
    const Piece bishop = 3 * Sign, rook = 4 * Sign, queen = 5 * Sign;
    // Where a pawn attacking the square stands: pawns take towards the far side.
    const int pawnStepA = 9 * Sign, pawnStepB = 11 * Sign;

    // Contact attacks first: a table read each.
    for (int step : KnightAttackSteps)
        if (b[s + step] == knight) return 1;
    if (b[s + pawnStepA] == pawn || b[s + pawnStepB] == pawn) return 1;
    for (int step : KingAttackSteps)
        if (b[s + step] == king) return 1;

    // Sliders: the first occupied square of each ray decides.
    for (int step : DiagonalAttackSteps) {
        const Piece first = b[firstOccupied(b, s, step)];
        if (first == bishop || first == queen) return 1;
    }
    for (int step : StraightAttackSteps) {
        const Piece first = b[firstOccupied(b, s, step)];
        if (first == rook || first == queen) return 1;
    }
    return 0;
}

// 1 when a black piece attacks the square, else 0.
int attackedByBlack(const Position& pos, Square s);
// 1 when a white piece attacks the square, else 0.
int attackedByWhite(const Position& pos, Square s);
// 1 when the side to move's king is attacked.
int inCheck(const Position& pos);

// The king square of the side whose pieces carry Us.
template <int Us>
inline Square& kingSquare(Position& pos) {
    if constexpr (Us == 1)
        return pos.whiteKing;
    else
        return pos.blackKing;
}

// 1 when Us's king moving from `from` to `to` would stand attacked.
template <int Us>
inline int probeKingMove(Position& pos, Square to, Square from) {
    Square& king = kingSquare<Us>(pos);
    const Piece kept = pos.board[to];
    const Piece mover = pos.board[from];
    king = to;
    pos.board[to] = 6 * Us;
    pos.board[from] = 0;
    const int attacked = attackedBySide<-Us>(pos, to);
    king = from;
    pos.board[from] = mover;
    pos.board[to] = kept;
    return attacked;
}

// 1 when moving Us's non-king piece from `from` to `to`, as a plain move (no
// en passant), would leave Us's king attacked.
template <int Us>
inline int probePlainMove(Position& pos, Square to, Square from) {
    BoardCell* b = pos.board;
    const Piece kept = b[to];
    b[to] = b[from];
    b[from] = 0;
    const int attacked = attackedBySide<-Us>(pos, kingSquare<Us>(pos));
    b[from] = b[to];
    b[to] = kept;
    return attacked;
}

// probePlainMove, except that a pawn's diagonal step onto an empty square is
// tried as en passant: the pawn taken stands behind the target square.
template <int Us>
inline int probeMove(Position& pos, Square to, Square from) {
    BoardCell* b = pos.board;
    if (b[from] == Us && (to - from == -9 * Us || to - from == -11 * Us) && b[to] == 0) {
        const Square passed = to + 10 * Us;
        const Piece taken = b[passed];
        b[to] = Us;
        b[from] = 0;
        b[passed] = 0;
        const int attacked = attackedBySide<-Us>(pos, kingSquare<Us>(pos));
        b[from] = Us;
        b[to] = 0;
        b[passed] = taken;
        return attacked;
    }
    return probePlainMove<Us>(pos, to, from);
}

// The probes for callers outside the generator.
int probeWhiteKing(Position& pos, Square to, Square from);
int probeBlackKing(Position& pos, Square to, Square from);
int probeWhiteMove(Position& pos, Square to, Square from);
int probeBlackMove(Position& pos, Square to, Square from);

// inCheck after the move just made on the position, for a side to move whose
// king was not attacked before that move: then only the piece that moved, or a
// line through the square it left, can attack it. Castling, en passant and a
// side whose king is not on its square get the full test.
int checkAfterMove(const Position& pos, const Move& move);

// checkAfterMove for the position a plain move would leave, read on the
// position before it, without making the move: for a search that needs only
// whether its child is in check. -1 where it needs the position after the move
// (any other kind of move, a king not on its square).
int checkBeforeMove(const Position& pos, const Move& move);
