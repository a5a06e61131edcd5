// A plain reference move generator for the tests: every candidate move in the
// generator's fixed order, tried on a copy of the board with the plain attack test.
#pragma once

#include <vector>

#include "position/attacks.h"
#include "position/position.h"

// The board after the move, king squares following the king; castling is not
// needed here (its squares are tested before the move).
inline Position afterOnBoard(const Position& pos, const Move& m, int us) {
    Position after = pos;
    BoardCell* b = after.board;
    if (m.type == EnPassant) b[m.to + 10 * us] = 0;
    b[m.to] = b[m.from];
    b[m.from] = 0;
    if (b[m.to] == 6 * us) (us == 1 ? after.whiteKing : after.blackKing) = m.to;
    return after;
}

inline bool attackedByOpponent(const Position& pos, Square s, int us) {
    return us == 1 ? attackedByBlack(pos, s) != 0 : attackedByWhite(pos, s) != 0;
}

// The moves of the side to move in the generator's fixed order, by the plain
// rules of each piece. With onlySafe (the reference list) a move is kept when the
// mover's king is not attacked after it; without, every candidate is kept, and
// only castling keeps its rules about check and passed squares.
inline std::vector<Move> referenceMoves(const Position& pos, bool onlySafe = true) {
    const int us = pos.side;
    const BoardCell* b = pos.board;
    const Square king = us == 1 ? pos.whiteKing : pos.blackKing;
    const bool kingOnBoard = isPlayingSquare(king) && b[king] == 6 * us;
    const bool checked = attackedByOpponent(pos, king, us);
    auto enemy = [&](Piece p) { return p * us < 0 && p * us > -6; };  // never the king
    std::vector<Move> moves;
    auto add = [&](Square from, Square to, Piece captured, int32_t type) {
        Move m{};
        m.from = from, m.to = to, m.captured = captured, m.type = type;
        if (moves.size() < MoveListSize) moves.push_back(m);
    };
    auto safe = [&](Square from, Square to, int32_t type) {
        Move m{};
        m.from = from, m.to = to, m.type = type;
        const Position after = afterOnBoard(pos, m, us);
        const Square k = us == 1 ? after.whiteKing : after.blackKing;
        return !attackedByOpponent(after, k, us);
    };
    auto legal = [&](Square from, Square to, int32_t type) { return !onlySafe || safe(from, to, type); };

    // Castling, short then long: counters at zero, the rook in its corner, the
    // squares between empty, the king not in check and not passing an attacked square.
    const int32_t kingMoved = us == 1 ? pos.whiteKingMoved : pos.blackKingMoved;
    if (kingOnBoard && kingMoved == 0 && !checked) {
        const Square home = us == 1 ? SquareE1 : SquareE8;
        struct Wing {
            int32_t rookMoved;
            Square corner;
            std::vector<int> between, passed;
            int32_t type;
        };
        const Wing wings[2] = {
            {us == 1 ? pos.whiteRookHMoved : pos.blackRookHMoved,
             home + 3,
             {1, 2},
             {1, 2},
             us == 1 ? CastleWhiteShort : CastleBlackShort},
            {us == 1 ? pos.whiteRookAMoved : pos.blackRookAMoved,
             home - 4,
             {-1, -2, -3},
             {-1, -2},
             us == 1 ? CastleWhiteLong : CastleBlackLong},
        };
        for (const Wing& w : wings) {
            bool ok = w.rookMoved == 0 && b[w.corner] == 4 * us;
            for (int d : w.between) ok = ok && b[home + d] == 0;
            for (int d : w.passed) ok = ok && safe(king, home + d, MoveNormal);
            if (ok) add(home, home + 2 * w.passed[0], 0, w.type);
        }
    }

    // The king's steps.
    if (kingOnBoard) {
        for (int step : {1, -1, 10, -10, 9, -9, 11, -11}) {
            const Square t = king + step;
            if ((b[t] == 0 || enemy(b[t])) && legal(king, t, MoveNormal)) add(king, t, b[t], MoveNormal);
        }
    }

    // Every other piece, White from h1 towards a8, Black from a8 towards h1.
    for (int i = 0; i < 78; ++i) {
        const Square s = us == 1 ? 98 - i : 21 + i;
        if (!isPlayingSquare(s)) continue;
        const Piece p = b[s] * us;
        auto tryTo = [&](Square t, int32_t type) {
            if (legal(s, t, type)) add(s, t, type == EnPassant ? -us : b[t], type);
        };
        if (p == 1) {
            const int forward = -10 * us;
            const int rank = us == 1 ? 10 - s / 10 : s / 10 - 1;  // from the own side
            // Captures towards h first for White, towards a first for Black.
            const Square captures[2] = {s + forward + us, s + forward - us};
            if (rank >= 7) {
                const int32_t queen = us == 1 ? PromoteWhiteQueen : PromoteBlackQueen;
                std::vector<Square> targets;
                if (b[s + forward] == 0) targets.push_back(s + forward);
                for (Square t : captures)
                    if (enemy(b[t])) targets.push_back(t);
                for (Square t : targets)
                    if (legal(s, t, MoveNormal))
                        for (int k = 0; k < 4; ++k) add(s, t, b[t], queen + k);
                continue;
            }
            if (b[s + forward] == 0) {
                tryTo(s + forward, MoveNormal);
                if (rank <= 2 && b[s + 2 * forward] == 0) tryTo(s + 2 * forward, MoveNormal);
            }
            const Square ep = pos.epSquare;
            // Any en-passant square beyond the middle ranks is taken as it is.
            const bool epRank = us == 1 ? ep < 49 : ep > 70;
            for (Square t : captures) {
                if (enemy(b[t])) tryTo(t, MoveNormal);
                if (t == ep && b[t] == 0 && epRank) tryTo(t, EnPassant);
            }
        } else if (p == 2) {
            for (int step : {19, -19, 8, -8, 12, -12, 21, -21})
                if (b[s + step] == 0 || enemy(b[s + step])) tryTo(s + step, MoveNormal);
        } else if (p >= 3 && p <= 5) {
            // Rook lines, then bishop lines; a queen has both.
            constexpr int Steps[8] = {1, -1, 10, -10, 9, 11, -11, -9};
            for (int k = p == 3 ? 4 : 0; k < (p == 4 ? 4 : 8); ++k) {
                const int step = Steps[k];
                Square t = s + step;
                for (; b[t] == 0; t += step) tryTo(t, MoveNormal);
                if (enemy(b[t])) tryTo(t, MoveNormal);
            }
        }
    }
    return moves;
}
