// Making and taking back moves, with the incremental score, the castling
// counters and the fifty-move count.
#include "position/makemove.h"

#include <cassert>

#include "position/scoretables.h"

namespace {
// Promotions: a fixed gain, the difference to a pawn at the built-in values.
constexpr int32_t PromotionGain[4] = {800, 400, 225, 200};
constexpr Piece PromotedPiece[4] = {WhiteQueen, WhiteRook, WhiteBishop, WhiteKnight};

// The four castlings, in the order of their move kinds: the squares the king
// and the rook leave and reach, and the counters and king square they touch.
struct CastlingMove {
    Square kingFrom, kingTo, rookFrom, rookTo;
    Piece king, rook;
    int32_t Position::*kingMoved;
    Square Position::*kingSquare;
};

constexpr CastlingMove Castlings[4] = {
    {SquareE1, SquareG1, SquareH1, SquareF1, WhiteKing, WhiteRook, &Position::whiteKingMoved, &Position::whiteKing},
    {SquareE1, SquareC1, SquareA1, SquareD1, WhiteKing, WhiteRook, &Position::whiteKingMoved, &Position::whiteKing},
    {SquareE8, SquareG8, SquareH8, SquareF8, BlackKing, BlackRook, &Position::blackKingMoved, &Position::blackKing},
    {SquareE8, SquareC8, SquareA8, SquareD8, BlackKing, BlackRook, &Position::blackKingMoved, &Position::blackKing},
};
static_assert(CastleWhiteLong == CastleWhiteShort + 1 && CastleBlackShort == CastleWhiteShort + 2 &&
              CastleBlackLong == CastleWhiteShort + 3);

inline const CastlingMove& castlingOf(int32_t kind) { return Castlings[kind - CastleWhiteShort]; }

// Adds step to the rook counter of the corner s, when s is a corner.
inline void countCornerCapture(Position& pos, Square s, int32_t step) {
    if (int32_t* counter = rookCounterOf(pos, s)) *counter += step;
}

// The counter of the rook p when it stands on its own starting corner s; null
// for any other piece or square, and for a rook on the other side's corner.
inline int32_t* homeRookCounter(Position& pos, Square s, Piece p) {
    return homeRookOf(s) == p ? rookCounterOf(pos, s) : nullptr;
}

// For assertions: a plain move that takes nothing changes the score as it
// changes the board's score. Captures, promotions and castling keep their own
// fixed rules, which a fresh score of the board need not follow.
[[maybe_unused]] bool scoreFollowsBoard(const Position& before, const Position& after, const Move& move) {
    if (move.type != MoveNormal || before.board[move.to] != 0) return true;
    return after.score - before.score == boardScore(after) - boardScore(before);
}

}  // namespace

int32_t scoreAfterMove(const Position& pos, const Move& move) {
    const Square f = move.from, t = move.to;
    const int32_t k = move.type;
    const Piece p = pos.board[f];
    const Piece c = pos.board[t];
    int32_t score = pos.score;

    // Square values of the mover, and material taken: without jumps, which
    // the processor would mispredict between quiet moves and captures. An
    // empty square has no square values and no material value.
    const int32_t gain = squareBonus[bonusIndex(p, t)] - squareBonus[bonusIndex(p, f)];
    score += p > 0 ? gain : -gain;
    score -= materialValue[c];
    if (k == EnPassant) score -= materialValue[p > 0 ? BlackPawn : WhitePawn];

    // Promotions, the move kinds past en passant: one test for every other move.
    if (k > EnPassant) {
        if (k >= PromoteWhiteQueen && k <= PromoteWhiteKnight)
            score += PromotionGain[k - PromoteWhiteQueen];
        else if (k >= PromoteBlackQueen && k <= PromoteBlackKnight)
            score -= PromotionGain[k - PromoteBlackQueen];
    }
    return score;
}

void recordUndoEntry(const Position& pos, const Move& move) {
    assert(undoTop >= 0 && undoTop < UndoStackSize);
    const Square f = move.from, t = move.to;
    const int32_t k = move.type;
    Move& entry = undoStack[undoTop];
    entry.savedScore = pos.score;
    entry.from = f;
    entry.to = t;
    entry.captured = pos.board[t];
    entry.type = k;
    switch (k) {
        case CastleWhiteShort:
        case CastleWhiteLong:
        case CastleBlackShort:
        case CastleBlackLong: {
            const CastlingMove& castling = castlingOf(k);
            entry.from = castling.kingFrom, entry.to = castling.kingTo, entry.captured = 0;
            break;
        }
        case EnPassant: entry.captured = pos.board[f] == WhitePawn ? BlackPawn : WhitePawn; break;
        default: break;
    }
}

void playMoveOnBoard(Position& pos, const Move& move) {
    const Square f = move.from, t = move.to;
    const int32_t k = move.type;
    BoardCell* b = pos.board;
    const Piece p = b[f];
    const Piece c = b[t];
    pos.side = -pos.side;

    if (k != EnPassant) pos.epSquare = 0;

    // Castling counters and king squares.
    if (p == WhiteKing) {
        pos.whiteKingMoved += 1;
        pos.whiteKing = t;
    } else if (p == BlackKing) {
        pos.blackKingMoved += 1;
        pos.blackKing = t;
    } else if (p == WhiteRook || p == BlackRook) {
        if (int32_t* rookMoved = homeRookCounter(pos, f, p)) *rookMoved += 1;
    }
    // A rook taken on its corner can never castle again, whatever comes to stand there later.
    if (c != 0) countCornerCapture(pos, t, 1);

    // The square a double step passed over.
    if (p == WhitePawn && t - f == -20) pos.epSquare = f - 10;
    if (p == BlackPawn && t - f == 20) pos.epSquare = f + 10;

    // Board change, by kind.
    switch (k) {
        case MoveNormal:
            b[t] = p;
            b[f] = 0;
            break;
        case CastleWhiteShort:
        case CastleWhiteLong:
        case CastleBlackShort:
        case CastleBlackLong: {
            const CastlingMove& castling = castlingOf(k);
            b[castling.kingFrom] = 0, b[castling.rookFrom] = 0;
            b[castling.kingTo] = castling.king, b[castling.rookTo] = castling.rook;
            break;
        }
        case EnPassant:
            if (p == WhitePawn) {
                b[t] = WhitePawn, b[f] = 0, b[t + 10] = 0;
            } else {
                b[t] = BlackPawn, b[f] = 0, b[t - 10] = 0;
            }
            pos.epSquare = 0;
            break;
        default:
            b[f] = 0;
            if (k >= PromoteWhiteQueen && k <= PromoteWhiteKnight) {
                b[t] = PromotedPiece[k - PromoteWhiteQueen];
            } else if (k >= PromoteBlackQueen && k <= PromoteBlackKnight) {
                b[t] = -PromotedPiece[k - PromoteBlackQueen];
            } else {
                b[t] = p;  // not a move kind: played as a plain move
            }
            break;
    }
}

void makeMove(Position& pos, Move move) {
    assert(undoTop >= 0 && undoTop < UndoStackSize);
    [[maybe_unused]] const Position before = pos;
    const Piece p = pos.board[move.from];
    const Piece c = pos.board[move.to];

    recordUndoEntry(pos, move);
    pos.score = scoreAfterMove(pos, move);
    pos.ply += 1;
    searchPly += 1;

    pos.fiftyCount += 1;
    if (c != 0 || p == WhitePawn || p == BlackPawn) pos.fiftyCount = 0;

    playMoveOnBoard(pos, move);
    undoTop += 1;
    assert(positionIsConsistent(pos) && scoreFollowsBoard(before, pos, move));
}

void unmakeMove(Position& pos) {
    assert(undoTop > 0 && undoTop <= UndoStackSize);
    pos.ply -= 1;
    searchPly -= 1;
    pos.side = -pos.side;
    if (pos.fiftyCount != 0) pos.fiftyCount -= 1;

    undoTop -= 1;
    const Move& e = undoStack[undoTop];
    pos.score = e.savedScore;
    const Square F = e.from, T = e.to;
    BoardCell* b = pos.board;
    const Piece moved = b[T];
    if (e.captured != 0) countCornerCapture(pos, T, -1);

    if (moved == WhiteKing) {
        pos.whiteKing = F;
        if (F == SquareE1) pos.whiteKingMoved -= 1;
    } else if (moved == BlackKing) {
        pos.blackKing = F;
        if (F == SquareE8) pos.blackKingMoved -= 1;
    }

    if ((moved == WhitePawn && T - F == -20) || (moved == BlackPawn && T - F == 20)) pos.epSquare = 0;

    if (e.type == EnPassant) {
        if (moved == WhitePawn) {
            b[F] = WhitePawn, b[T + 10] = BlackPawn, b[T] = 0;
        } else {
            b[F] = BlackPawn, b[T - 10] = WhitePawn, b[T] = 0;
        }
        pos.epSquare = T;
        assert(positionIsConsistent(pos));
        return;
    }

    if (int32_t* rookMoved = homeRookCounter(pos, F, moved); rookMoved != nullptr && *rookMoved == 1) *rookMoved = 0;

    switch (e.type) {
        case CastleWhiteShort:
        case CastleWhiteLong:
        case CastleBlackShort:
        case CastleBlackLong: {
            const CastlingMove& castling = castlingOf(e.type);
            b[castling.kingTo] = 0, b[castling.rookTo] = 0;
            b[castling.rookFrom] = castling.rook, b[castling.kingFrom] = castling.king;
            pos.*castling.kingMoved = 0, *rookCounterOf(pos, castling.rookFrom) = 0,
            pos.*castling.kingSquare = castling.kingFrom;
            break;
        }
        default:
            if (e.type > EnPassant) {
                b[F] = moved > 1 ? WhitePawn : BlackPawn;
            } else {
                b[F] = moved;
            }
            b[T] = e.captured;
            break;
    }
    // The score comes back as saved; the square tables may have changed since
    // the move was made (an endgame king table), so it is not held against them.
    assert(positionIsConsistent(pos));
}

void takeBackCopiedMove(Position& pos, const Move& move) {
    assert(undoTop > 0 && searchPly > 0);
    undoTop -= 1;
    searchPly -= 1;
    leaveAsUnmade(pos, move);
}

namespace {
[[gnu::noinline]] void playOut(Position& pos, const Move& move) {
    makeMove(pos, move);
    unmakeMove(pos);
}
}  // namespace

void leaveAsUnmade(Position& pos, const Move& move) {
    const int32_t k = move.type;
    if (k >= CastleWhiteShort && k <= CastleBlackLong) {
        // Rare enough to be played out, out of line so that the common path
        // keeps its registers.
        playOut(pos, move);
        return;
    }
    const Square f = move.from;
    const Piece p = pos.board[f];
    if (pos.board[move.to] != 0 || p == WhitePawn || p == BlackPawn) pos.fiftyCount = 0;
    pos.epSquare = static_cast<int16_t>(k == EnPassant ? move.to : 0);
    // Unmaking counts a king's move back only from its home square, and a
    // rook's only when it was the rook's first; a capture on a corner is
    // counted back as it was counted.
    switch (p) {
        case WhiteKing: pos.whiteKingMoved += f != SquareE1; break;
        case BlackKing: pos.blackKingMoved += f != SquareE8; break;
        case WhiteRook:
        case BlackRook:
            if (int32_t* rookMoved = homeRookCounter(pos, f, p)) *rookMoved += *rookMoved != 0;
            break;
        default: break;
    }
}
