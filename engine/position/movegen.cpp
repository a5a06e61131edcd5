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

// Whether the side may castle on the wing (0 short, 1 long) as far as its rook
// and the squares between are concerned; the king's counter, check and the
// attacked squares are the caller's to test.
template <int Us>
bool castlingPathFree(const Position& pos, int wing) {
    const CastlingRule& rule = (Us == 1 ? WhiteCastling : BlackCastling)[wing];
    const int32_t rookMoved = wing == 0 ? (Us == 1 ? pos.whiteRookHMoved : pos.blackRookHMoved)
                                        : (Us == 1 ? pos.whiteRookAMoved : pos.blackRookAMoved);
    if (rookMoved != 0 || pos.board[rule.rookSquare] != 4 * Us) return false;
    for (int i = 0; i < rule.emptyCount; ++i)
        if (pos.board[rule.mustBeEmpty[i]] != 0) return false;
    return true;
}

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

// The moves of the piece on s (not a king), in the generator's order. With
// probe set each is tried on the board and kept only when the own king is not
// left attacked; en-passant captures are always tried.
template <int Us, bool Write>
[[gnu::always_inline]] inline void pieceMoves(Position& pos, Square s, bool probe, Sink<Write>& sink) {
    BoardCell* b = pos.board;
    const Piece p = b[s] * Us;  // the piece as if it were White's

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

// Castling, short before long, for a king on its square that has never moved
// and is not in check.
template <int Us, bool Write>
void addCastlings(Position& pos, Square king, Sink<Write>& sink) {
    const CastlingRule* rules = Us == 1 ? WhiteCastling : BlackCastling;
    for (int wing = 0; wing < 2; ++wing) {
        const CastlingRule& rule = rules[wing];
        if (!castlingPathFree<Us>(pos, wing)) continue;
        if (probeKing<Us>(pos, rule.probed[0], king) || probeKing<Us>(pos, rule.probed[1], king)) continue;
        sink.add(Us == 1 ? SquareE1 : SquareE8, rule.to, 0, rule.type);
    }
}

// The king's steps to squares that are empty or hold an enemy piece and that
// no enemy attacks once the king stands there.
template <int Us, bool Write>
void addKingSteps(Position& pos, Square king, Sink<Write>& sink) {
    for (int step : LineSteps) {
        const Square t = king + step;
        const Piece target = pos.board[t];
        if (target != 0 && !isEnemy<Us>(target)) continue;
        if (!probeKing<Us>(pos, t, king)) sink.add(king, t, target, MoveNormal);
    }
}

// Check status is -1 when not yet known.
template <int Us, bool Write>
int generate(Position& pos, Move* list, int knownCheck = -1) {
    Sink<Write> sink{list};
    BoardCell* b = pos.board;
    const Square king = Us == 1 ? pos.whiteKing : pos.blackKing;
    const Piece ownKing = 6 * Us;
    const bool kingOnBoard = isInnerSquare(king) && b[king] == ownKing;

    // Check status, computed once for every candidate below.
    const int checked = knownCheck >= 0 ? knownCheck : kingAttacked<Us>(pos);

    const int32_t kingMoved = Us == 1 ? pos.whiteKingMoved : pos.blackKingMoved;
    if (kingOnBoard && kingMoved == 0 && !checked) addCastlings<Us, Write>(pos, king, sink);
    if (kingOnBoard) addKingSteps<Us, Write>(pos, king, sink);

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
    for (Square s = takeSquare<Us>(pieces); s != 0; s = takeSquare<Us>(pieces))
        pieceMoves<Us, Write>(pos, s, checked || (aligned[s] != 0 && isPinned(s)), sink);
    return sink.n;
}

// Counting without a list. The count of the last level of a perft walk needs no
// order, so outside check it is taken from 64-bit square sets: one bit per
// playing square, rank 8 first, files a to h. The sets follow from the same
// steps as the board walks above, so both count the same moves; pinned pieces,
// en passant and every position in check or without its king still go through
// the board code.
struct Geometry {
    int8_t bitOf[BoardSize];  // -1 off the playing area
    Square squareOf[64];
    uint64_t knightReach[64];
    uint64_t kingReach[64];
    uint64_t whitePawnFrom[64];  // where a white pawn attacking the square stands
    uint64_t blackPawnFrom[64];
    uint64_t rays[8][64];  // in LineSteps order; the square itself excluded
    uint64_t straightLines[64];
    uint64_t diagonalLines[64];
};

constexpr Geometry buildGeometry() {
    Geometry g{};
    for (Square s = 0; s < BoardSize; ++s) g.bitOf[s] = -1;
    int bit = 0;
    for (Square s = 0; s < BoardSize; ++s) {
        if (!isPlayingSquare(s)) continue;
        g.bitOf[s] = static_cast<int8_t>(bit);
        g.squareOf[bit] = s;
        ++bit;
    }
    auto bitAt = [&](Square s) { return isPlayingSquare(s) ? uint64_t{1} << g.bitOf[s] : uint64_t{0}; };
    constexpr int KnightSteps[8] = {19, -19, 8, -8, 12, -12, 21, -21};
    for (int i = 0; i < 64; ++i) {
        const Square s = g.squareOf[i];
        for (int step : KnightSteps) g.knightReach[i] |= bitAt(s + step);
        for (int step : LineSteps) g.kingReach[i] |= bitAt(s + step);
        g.whitePawnFrom[i] = bitAt(s + 9) | bitAt(s + 11);
        g.blackPawnFrom[i] = bitAt(s - 9) | bitAt(s - 11);
        for (int d = 0; d < 8; ++d) {
            for (Square t = s + LineSteps[d]; isPlayingSquare(t); t += LineSteps[d]) g.rays[d][i] |= bitAt(t);
            (d < 4 ? g.straightLines[i] : g.diagonalLines[i]) |= g.rays[d][i];
        }
    }
    return g;
}

constexpr Geometry geometry = buildGeometry();

// The nearest set bit of blockers along direction d (LineSteps order): the
// positive steps run towards higher bits.
inline int nearest(int d, uint64_t blockers) {
    return LineSteps[d] > 0 ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
}

// The squares a slider on bit reaches along direction d, up to and including
// the first occupied one.
inline uint64_t rayReach(int d, int bit, uint64_t occupied) {
    const uint64_t ray = geometry.rays[d][bit];
    const uint64_t blockers = ray & occupied;
    return blockers == 0 ? ray : ray ^ geometry.rays[d][nearest(d, blockers)];
}

// One side's view of the board as square sets.
struct Sets {
    uint64_t occupied, own;
    uint64_t pawns, knights, bishops, rooks, queens;  // own
    uint64_t enemyPawns, enemyKnights, enemyKings, enemyDiagonal, enemyStraight;
};

template <int Us>
Sets readSets(const BoardCell* b) {
    Sets sets{};
#if defined(__SSE2__)
    // Two ranks of eight cells in each register; a comparison's byte mask is
    // sixteen bits of a set.
    __m128i pairs[4];
    for (int k = 0; k < 4; ++k) {
        const __m128i upper = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + 21 + 20 * k));
        const __m128i lower = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + 31 + 20 * k));
        pairs[k] = _mm_unpacklo_epi64(upper, lower);
    }
    auto equal = [&](Piece code) {
        const __m128i c = _mm_set1_epi8(static_cast<char>(code));
        uint64_t set = 0;
        for (int k = 0; k < 4; ++k)
            set |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(pairs[k], c))))
                   << (16 * k);
        return set;
    };
    const __m128i zero = _mm_setzero_si128();
    uint64_t own = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i mine = Us == 1 ? _mm_cmpgt_epi8(pairs[k], zero) : _mm_cmplt_epi8(pairs[k], zero);
        own |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(mine))) << (16 * k);
    }
    sets.occupied = ~equal(0);
    sets.own = own;
#else
    auto equal = [&](Piece code) {
        uint64_t set = 0;
        for (int i = 0; i < 64; ++i)
            if (b[geometry.squareOf[i]] == code) set |= uint64_t{1} << i;
        return set;
    };
    sets.occupied = ~equal(0);
    for (int i = 0; i < 64; ++i)
        if (isOwn<Us>(b[geometry.squareOf[i]])) sets.own |= uint64_t{1} << i;
#endif
    sets.pawns = equal(WhitePawn * Us);
    sets.knights = equal(WhiteKnight * Us);
    sets.bishops = equal(WhiteBishop * Us);
    sets.rooks = equal(WhiteRook * Us);
    sets.queens = equal(WhiteQueen * Us);
    const uint64_t enemyQueens = equal(-WhiteQueen * Us);
    sets.enemyPawns = equal(-WhitePawn * Us);
    sets.enemyKnights = equal(-WhiteKnight * Us);
    sets.enemyKings = equal(-WhiteKing * Us);
    sets.enemyDiagonal = equal(-WhiteBishop * Us) | enemyQueens;
    sets.enemyStraight = equal(-WhiteRook * Us) | enemyQueens;
    return sets;
}

// attackedBy on square sets: 1 when an enemy piece attacks the square's bit.
template <int Us>
bool attackedOnSets(const Sets& sets, int bit, uint64_t occupied) {
    const Geometry& g = geometry;
    const uint64_t pawnFrom = Us == 1 ? g.blackPawnFrom[bit] : g.whitePawnFrom[bit];
    if ((g.knightReach[bit] & sets.enemyKnights) | (g.kingReach[bit] & sets.enemyKings) | (pawnFrom & sets.enemyPawns))
        return true;
    if (g.straightLines[bit] & sets.enemyStraight) {
        for (int d = 0; d < 4; ++d) {
            const uint64_t blockers = g.rays[d][bit] & occupied;
            if (blockers != 0 && (sets.enemyStraight >> nearest(d, blockers) & 1)) return true;
        }
    }
    if (g.diagonalLines[bit] & sets.enemyDiagonal) {
        for (int d = 4; d < 8; ++d) {
            const uint64_t blockers = g.rays[d][bit] & occupied;
            if (blockers != 0 && (sets.enemyDiagonal >> nearest(d, blockers) & 1)) return true;
        }
    }
    return false;
}

inline uint64_t sliderReach(int bit, uint64_t occupied, int firstDirection, int lastDirection) {
    uint64_t reach = 0;
    for (int d = firstDirection; d < lastDirection; ++d) reach |= rayReach(d, bit, occupied);
    return reach;
}

template <int Us>
int countOnSets(Position& pos) {
    BoardCell* b = pos.board;
    const Square king = Us == 1 ? pos.whiteKing : pos.blackKing;
    if (!isInnerSquare(king) || b[king] != 6 * Us) return generate<Us, false>(pos, nullptr);
    const Sets sets = readSets<Us>(b);
    const Geometry& g = geometry;
    const int kingBit = g.bitOf[king];
    if (attackedOnSets<Us>(sets, kingBit, sets.occupied)) return generate<Us, false>(pos, nullptr);

    // Squares a piece may go to: empty or an enemy piece other than the king.
    const uint64_t free = ~sets.own & ~sets.enemyKings;
    const uint64_t empty = ~sets.occupied;
    const uint64_t enemy = sets.occupied & free;
    const uint64_t withoutKing = sets.occupied & ~(uint64_t{1} << kingBit);
    int n = 0;

    // Castling: the king's path as the board code probes it.
    const int32_t kingMoved = Us == 1 ? pos.whiteKingMoved : pos.blackKingMoved;
    if (kingMoved == 0) {
        const CastlingRule* rules = Us == 1 ? WhiteCastling : BlackCastling;
        for (int wing = 0; wing < 2; ++wing) {
            const CastlingRule& rule = rules[wing];
            if (!castlingPathFree<Us>(pos, wing)) continue;
            if (attackedOnSets<Us>(sets, g.bitOf[rule.probed[0]], withoutKing) ||
                attackedOnSets<Us>(sets, g.bitOf[rule.probed[1]], withoutKing))
                continue;
            ++n;
        }
    }

    // King steps.
    for (uint64_t targets = g.kingReach[kingBit] & free; targets != 0; targets &= targets - 1)
        if (!attackedOnSets<Us>(sets, std::countr_zero(targets), withoutKing)) ++n;

    // Pinned pieces, as findPinned finds them.
    uint64_t pinned = 0;
    for (int d = 0; d < 8; ++d) {
        const uint64_t blockers = g.rays[d][kingBit] & sets.occupied;
        if (blockers == 0) continue;
        const int first = nearest(d, blockers);
        if (!(sets.own >> first & 1)) continue;
        const uint64_t behind = g.rays[d][first] & sets.occupied;
        if (behind == 0) continue;
        const uint64_t sliders = d < 4 ? sets.enemyStraight : sets.enemyDiagonal;
        if (sliders >> nearest(d, behind) & 1) pinned |= uint64_t{1} << first;
    }

    // Knights and sliders that are not pinned.
    for (uint64_t set = sets.knights & ~pinned; set != 0; set &= set - 1)
        n += std::popcount(g.knightReach[std::countr_zero(set)] & free);
    for (uint64_t set = (sets.bishops | sets.queens) & ~pinned; set != 0; set &= set - 1)
        n += std::popcount(sliderReach(std::countr_zero(set), sets.occupied, 4, 8) & free);
    for (uint64_t set = (sets.rooks | sets.queens) & ~pinned; set != 0; set &= set - 1)
        n += std::popcount(sliderReach(std::countr_zero(set), sets.occupied, 0, 4) & free);

    // Pawns that are not pinned, all at once. Ranks are bytes of the set, rank 8
    // first; a pawn on its own back rank steps like one on its start rank.
    constexpr uint64_t FileA = 0x0101010101010101ull, FileH = FileA << 7;
    constexpr uint64_t Rank8 = 0xFFull, Rank7 = Rank8 << 8, Rank2 = Rank8 << 48, Rank1 = Rank8 << 56;
    const uint64_t pawns = sets.pawns & ~pinned;
    auto forward = [](uint64_t set) { return Us == 1 ? set >> 8 : set << 8; };
    const uint64_t promoting = pawns & (Us == 1 ? Rank7 : Rank2);
    const uint64_t stepping = pawns & ~promoting & ~(Us == 1 ? Rank8 : Rank1);
    const uint64_t starting = pawns & (Us == 1 ? Rank2 | Rank1 : Rank7 | Rank8);
    // Captures towards file h and towards file a.
    auto towardsH = [&](uint64_t set) { return forward(set & ~FileH) << 1; };
    auto towardsA = [&](uint64_t set) { return forward(set & ~FileA) >> 1; };
    n += std::popcount(forward(stepping) & empty);
    n += std::popcount(forward(forward(starting) & empty) & empty);
    n += std::popcount(towardsH(stepping) & enemy) + std::popcount(towardsA(stepping) & enemy);
    n += 4 * (std::popcount(forward(promoting) & empty) + std::popcount(towardsH(promoting) & enemy) +
              std::popcount(towardsA(promoting) & enemy));

    // En passant by pawns that are not pinned: always tried on the board.
    const Square ep = pos.epSquare;
    const bool epRankOk = Us == 1 ? ep < 49 : ep > 70;
    if (ep != 0 && isInnerSquare(ep) && b[ep] == 0 && epRankOk) {
        for (int side : {1, -1}) {
            const Square s = ep + 10 * Us + side;  // a pawn that captures onto ep
            const bool promotes = Us == 1 ? s < 39 : s > 80;
            if (b[s] != Us || promotes || (pinned >> g.bitOf[s] & 1)) continue;
            if (!probePawn<Us>(pos, ep, s)) ++n;
        }
    }

    // Pinned pieces, on the board.
    Sink<false> sink{nullptr};
    for (uint64_t set = pinned & ~(uint64_t{1} << kingBit); set != 0; set &= set - 1) {
        const Square s = g.squareOf[std::countr_zero(set)];
        const Piece p = b[s] * Us;
        if (p >= 1 && p <= 5) pieceMoves<Us, false>(pos, s, true, sink);
    }
    n += sink.n;
    return n < MoveListSize ? n : MoveListSize;
}

}  // namespace

int generateMoves(Position& pos, Move* list) {
    return pos.side == 1 ? generate<1, true>(pos, list) : generate<-1, true>(pos, list);
}

int generateMovesInCheckState(Position& pos, Move* list, int checked) {
    return pos.side == 1 ? generate<1, true>(pos, list, checked) : generate<-1, true>(pos, list, checked);
}

int countMoves(Position& pos) {
    return pos.side == 1 ? countOnSets<1>(pos) : countOnSets<-1>(pos);
}
