// Legal move generation in its fixed order, and the square-alignment table.
// One template serves both the generator and the counter used at the last
// level of perft, so the two can never disagree.
#include "position/movegen.h"

#include <bit>
#include <initializer_list>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "position/attacks.h"

int32_t alignment[BoardSize][BoardSize];

namespace {
// The eight directions of a queen's lines, in the order the king steps are tried.
constexpr int LineSteps[8] = {1, -1, 10, -10, 9, -9, 11, -11};
}  // namespace

void buildAlignment() {
    for (auto& row : alignment)
        for (auto& entry : row) entry = 0;
    for (Square b = 0; b < BoardSize; ++b) {
        if (!isPlayingSquare(b)) continue;
        // A lone queen on b: every square it reaches lies on a line with b.
        for (int step : LineSteps) {
            for (Square a = b + step; emptyBoard[a] == 0; a += step) {
                const int d = a > b ? a - b : b - a;
                int value = 0;
                if (d < 8) value = 1;
                else if (d % 10 == 0) value = 10;
                else if (d % 9 == 0) value = 9;
                else if (d % 11 == 0) value = 11;
                alignment[a][b] = value;
            }
        }
    }
}

namespace {

// Collects moves for one side. With Write off it only counts, which is all the
// last level of a perft walk needs.
template <bool Write>
struct Sink {
    Move* list;
    int n = 0;

    inline void add(Square from, Square to, Piece captured, int32_t type) {
        if (n >= MoveListSize) return;
        if constexpr (Write) {
            Move& m = list[n];
            m.from = from;
            m.to = to;
            m.captured = captured;
            m.type = type;
        }
        ++n;
    }
};

template <int Us>
constexpr bool isOwn(Piece p) {
    if constexpr (Us == 1) return p > 0 && p < OffBoard;
    else return p < 0;
}

// A piece of the other side that may be taken. Never its king: after legal moves
// the side to move cannot attack it, and a set-up position that lets it must
// not lead to a side losing its king.
template <int Us>
constexpr bool isEnemy(Piece p) {
    if constexpr (Us == 1) return p < 0 && p > BlackKing;
    else return p > 0 && p < WhiteKing;
}

template <int Us>
inline int kingAttacked(const Position& pos) {
    if constexpr (Us == 1) return attackedByBlack(pos, pos.whiteKing);
    else return attackedByWhite(pos, pos.blackKing);
}

template <int Us>
inline int probeKing(Position& pos, Square to, Square from) {
    if constexpr (Us == 1) return probeWhiteKing(pos, to, from);
    else return probeBlackKing(pos, to, from);
}

template <int Us>
inline int probePawn(Position& pos, Square to, Square from) {
    if constexpr (Us == 1) return probeWhiteMove(pos, to, from);
    else return probeBlackMove(pos, to, from);
}

// Tries a knight or slider move in place: 1 when it leaves the own king attacked.
template <int Us>
inline int probePiece(Position& pos, Square to, Square from) {
    BoardCell* b = pos.board;
    const Piece kept = b[to];
    b[to] = b[from];
    b[from] = 0;
    const int attacked = kingAttacked<Us>(pos);
    b[from] = b[to];
    b[to] = kept;
    return attacked;
}

struct CastlingRule {
    int32_t type;
    Square to;
    Square mustBeEmpty[3];
    int emptyCount;
    Square rookSquare;
    Square probed[2];
};

constexpr CastlingRule WhiteCastling[2] = {
    {CastleWhiteShort, SquareG1, {SquareF1, SquareG1, 0}, 2, SquareH1, {SquareF1, SquareG1}},
    {CastleWhiteLong, SquareC1, {SquareB1, SquareC1, SquareD1}, 3, SquareA1, {SquareD1, SquareC1}},
};
constexpr CastlingRule BlackCastling[2] = {
    {CastleBlackShort, SquareG8, {SquareF8, SquareG8, 0}, 2, SquareH8, {SquareF8, SquareG8}},
    {CastleBlackLong, SquareC8, {SquareB8, SquareC8, SquareD8}, 3, SquareA8, {SquareC8, SquareD8}},
};

// The squares of one side's pieces other than the king, one bit a square from
// ScanBase on: low holds the first 64 squares, high the rest of the board.
struct SquareSet {
    uint64_t low = 0;
    uint64_t high = 0;
};
constexpr Square ScanBase = 16;

template <int Us>
SquareSet ownPieceSquares(const BoardCell* b) {
    SquareSet set;
#if defined(__SSE2__)
    // Sixteen squares a step: a piece as if it were White's lies in 1..5.
    const __m128i zero = _mm_setzero_si128();
    const __m128i six = _mm_set1_epi8(6);
    const __m128i minusSix = _mm_set1_epi8(-6);
    uint64_t masks[6];
    for (int k = 0; k < 6; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + ScanBase + 16 * k));
        const __m128i own = Us == 1 ? _mm_and_si128(_mm_cmpgt_epi8(v, zero), _mm_cmplt_epi8(v, six))
                                    : _mm_and_si128(_mm_cmplt_epi8(v, zero), _mm_cmpgt_epi8(v, minusSix));
        masks[k] = static_cast<uint32_t>(_mm_movemask_epi8(own));
    }
    set.low = masks[0] | masks[1] << 16 | masks[2] << 32 | masks[3] << 48;
    set.high = masks[4] | masks[5] << 16;
#else
    for (Square s = 21; s <= 98; ++s) {
        const Piece p = b[s] * Us;
        if (p <= 0 || p >= 6) continue;
        const int bit = s - ScanBase;
        if (bit < 64) set.low |= uint64_t{1} << bit;
        else set.high |= uint64_t{1} << (bit - 64);
    }
#endif
    return set;
}

// Takes the next square of the set in the side's scan order: White from the
// highest square down, Black from the lowest up. 0 when the set is empty.
template <int Us>
inline Square takeSquare(SquareSet& set) {
    if constexpr (Us == 1) {
        if (set.high != 0) {
            const int bit = 63 - std::countl_zero(set.high);
            set.high ^= uint64_t{1} << bit;
            return ScanBase + 64 + bit;
        }
        if (set.low != 0) {
            const int bit = 63 - std::countl_zero(set.low);
            set.low ^= uint64_t{1} << bit;
            return ScanBase + bit;
        }
    } else {
        if (set.low != 0) {
            const int bit = std::countr_zero(set.low);
            set.low &= set.low - 1;
            return ScanBase + bit;
        }
        if (set.high != 0) {
            const int bit = std::countr_zero(set.high);
            set.high &= set.high - 1;
            return ScanBase + 64 + bit;
        }
    }
    return 0;
}

// Own pieces standing between the king and an enemy slider that would attack it
// along that line; returns their number.
template <int Us>
int findPinned(const BoardCell* b, Square king, Square* pinned) {
    int count = 0;
    for (int i = 0; i < 8; ++i) {
        const int step = LineSteps[i];
        Square t = king + step;
        while (b[t] == 0) t += step;
        if (!isOwn<Us>(b[t])) continue;
        Square u = t + step;
        while (b[u] == 0) u += step;
        const Piece slider = b[u] * -Us;  // the attacker as if it were White's
        const bool straight = i < 4;  // ranks and files come first
        if (slider == WhiteQueen || slider == (straight ? WhiteRook : WhiteBishop)) pinned[count++] = t;
    }
    return count;
}

template <int Us, bool Write>
int generate(Position& pos, Move* list) {
    Sink<Write> sink{list};
    BoardCell* b = pos.board;
    const Square king = Us == 1 ? pos.whiteKing : pos.blackKing;
    const Piece ownKing = 6 * Us;
    const bool kingOnBoard = isInnerSquare(king) && b[king] == ownKing;

    // Check status, computed once for every candidate below.
    const int checked = kingAttacked<Us>(pos);

    // Castling, short before long.
    const int32_t kingMoved = Us == 1 ? pos.whiteKingMoved : pos.blackKingMoved;
    if (kingOnBoard && kingMoved == 0 && !checked) {
        const CastlingRule* rules = Us == 1 ? WhiteCastling : BlackCastling;
        const int32_t rookMoved[2] = {Us == 1 ? pos.whiteRookHMoved : pos.blackRookHMoved,
                                      Us == 1 ? pos.whiteRookAMoved : pos.blackRookAMoved};
        for (int wing = 0; wing < 2; ++wing) {
            const CastlingRule& rule = rules[wing];
            if (rookMoved[wing] != 0 || b[rule.rookSquare] != 4 * Us) continue;
            bool empty = true;
            for (int i = 0; i < rule.emptyCount; ++i) empty = empty && b[rule.mustBeEmpty[i]] == 0;
            if (!empty) continue;
            if (probeKing<Us>(pos, rule.probed[0], king) || probeKing<Us>(pos, rule.probed[1], king)) continue;
            sink.add(Us == 1 ? SquareE1 : SquareE8, rule.to, 0, rule.type);
        }
    }

    // King steps.
    if (kingOnBoard) {
        for (int step : LineSteps) {
            const Square t = king + step;
            const Piece target = b[t];
            if (target != 0 && !isEnemy<Us>(target)) continue;
            if (!probeKing<Us>(pos, t, king)) sink.add(king, t, target, MoveNormal);
        }
    }

    // A piece on a line with its own king can only uncover an attack when an
    // enemy slider of that line's kind stands behind it; only such pinned pieces
    // (and every piece while in check) need their moves tried on the board.
    Square pinned[8];
    const int pinnedCount = checked || !kingOnBoard ? 0 : findPinned<Us>(b, king, pinned);
    const int32_t* aligned = alignment[isInnerSquare(king) ? king : 0];
    auto isPinned = [&](Square s) {
        for (int k = 0; k < pinnedCount; ++k)
            if (pinned[k] == s) return true;
        return false;
    };

    // Every other piece, in the fixed square order of the side to move.
    SquareSet pieces = ownPieceSquares<Us>(b);
    for (Square s = takeSquare<Us>(pieces); s != 0; s = takeSquare<Us>(pieces)) {
        const Piece p = b[s] * Us;  // the piece as if it were White's
        const bool probe = checked || (aligned[s] != 0 && isPinned(s));

        auto tryPiece = [&](Square t, Piece captured) {
            if (!probe || !probePiece<Us>(pos, t, s)) sink.add(s, t, captured, MoveNormal);
        };
        auto ray = [&](int step) {
            Square t = s + step;
            while (b[t] == 0) {
                tryPiece(t, 0);
                t += step;
            }
            if (isEnemy<Us>(b[t])) tryPiece(t, b[t]);
        };

        switch (p) {
            case 1: {
                const int forward = -10 * Us;  // towards the promotion rank
                const int nearSide = Us == 1 ? 1 : -1;  // the capture on the lower step comes first
                const bool promotes = Us == 1 ? s < 39 : s > 80;
                auto tryPawn = [&](Square t, Piece captured, int32_t type) {
                    if (!probe || !probePawn<Us>(pos, t, s)) sink.add(s, t, captured, type);
                };
                if (promotes) {
                    const int32_t queen = Us == 1 ? PromoteWhiteQueen : PromoteBlackQueen;
                    auto promote = [&](Square t) {
                        if (probe && probePawn<Us>(pos, t, s)) return;
                        for (int k = 0; k < 4; ++k) sink.add(s, t, b[t], queen + k);
                    };
                    if (b[s + forward] == 0) promote(s + forward);
                    if (isEnemy<Us>(b[s + forward + nearSide])) promote(s + forward + nearSide);
                    if (isEnemy<Us>(b[s + forward - nearSide])) promote(s + forward - nearSide);
                    break;
                }
                const bool onStartRank = Us == 1 ? s > 80 : s < 39;
                if (b[s + forward] == 0) {
                    tryPawn(s + forward, 0, MoveNormal);
                    if (onStartRank && b[s + 2 * forward] == 0) tryPawn(s + 2 * forward, 0, MoveNormal);
                }
                const bool epRankOk = Us == 1 ? pos.epSquare < 49 : pos.epSquare > 70;
                for (int side : {nearSide, -nearSide}) {
                    const Square t = s + forward + side;
                    if (isEnemy<Us>(b[t])) tryPawn(t, b[t], MoveNormal);
                    if (t == pos.epSquare && b[t] == 0 && epRankOk) {
                        // Always tried: the pawn taken may shield the king.
                        if (!probePawn<Us>(pos, t, s)) sink.add(s, t, -Us, EnPassant);
                    }
                }
                break;
            }
            case 2: {
                static constexpr int KnightSteps[8] = {19, -19, 8, -8, 12, -12, 21, -21};
                for (int step : KnightSteps) {
                    const Square t = s + step;
                    const Piece target = b[t];
                    if (target == 0) tryPiece(t, 0);
                    else if (isEnemy<Us>(target)) tryPiece(t, target);
                }
                break;
            }
            case 3:
                ray(9), ray(11), ray(-11), ray(-9);
                break;
            case 4:
                ray(1), ray(-1), ray(10), ray(-10);
                break;
            case 5:
                ray(1), ray(-1), ray(10), ray(-10), ray(9), ray(11), ray(-11), ray(-9);
                break;
        }
    }
    return sink.n;
}

}  // namespace

int generateMoves(Position& pos, Move* list) {
    return pos.side == 1 ? generate<1, true>(pos, list) : generate<-1, true>(pos, list);
}

int countMoves(Position& pos) {
    return pos.side == 1 ? generate<1, false>(pos, nullptr) : generate<-1, false>(pos, nullptr);
}
