// The board as 64-bit square sets and the tables that read them: the squares'
// geometry, the slider reach tables, and the pinned pieces and checks found on
// the sets. Owns sliderTables (filled once, on first use); reads the board only.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "position/position.h"

// The eight directions of a queen's lines, in the order the king steps are tried.
inline constexpr int LineSteps[8] = {1, -1, 10, -10, 9, -9, 11, -11};
// A knight's steps, in the order its moves are listed.
inline constexpr int KnightSteps[8] = {19, -19, 8, -8, 12, -12, 21, -21};

// The square set bit of each playing square, -1 elsewhere.
inline constexpr std::array<int8_t, BoardSize> SquareBits = [] {
    std::array<int8_t, BoardSize> bits{};
    for (Square s = 0; s < BoardSize; ++s) bits[s] = isPlayingSquare(s) ? (s - 21) / 10 * 8 + (s - 21) % 10 : -1;
    return bits;
}();
constexpr int squareBit(Square s) { return SquareBits[s]; }

// The board as 64-bit square sets, one bit per playing square, rank 8 first,
// files a to h, from the side to move's point of view.
struct BoardSets {
    uint64_t occupied, own;
    uint64_t ownPieces;                               // all but the king
    uint64_t pawns, knights, bishops, rooks, queens;  // own, when read
    uint64_t enemyPawns, enemyKnights, enemyKings, enemyDiagonal, enemyStraight;
};

// The side to move's board read once, for asking about a few of its moves
// without listing them all: its sets, its king and its pinned pieces.
struct MoveView {
    BoardSets sets;
    uint64_t pinned;
    Square king;
    int kingBit;
};

// What each square reaches, as sets in the bit order above, in which a higher
// bit is a higher square. The generator asks them whether the king may stand
// on a square, which pieces are pinned and what answers a check; the perft
// counter also counts moves on them.
struct Geometry {
    Square squareOf[64];
    uint64_t knightReach[64];
    uint64_t kingReach[64];
    uint64_t whitePawnFrom[64];  // where a white pawn attacking the square stands
    uint64_t blackPawnFrom[64];
    uint64_t rays[8][64];  // in LineSteps order; the square itself excluded
    uint64_t straightLines[64];
    uint64_t diagonalLines[64];
    uint64_t between[64][64];  // the squares between two on one line; none off a line
};

constexpr Geometry buildGeometry() {
    Geometry g{};
    for (Square s = 0; s < BoardSize; ++s)
        if (isPlayingSquare(s)) g.squareOf[squareBit(s)] = s;
    auto bitAt = [&](Square s) { return isPlayingSquare(s) ? uint64_t{1} << squareBit(s) : uint64_t{0}; };
    for (int i = 0; i < 64; ++i) {
        const Square s = g.squareOf[i];
        for (int step : KnightSteps) g.knightReach[i] |= bitAt(s + step);
        for (int step : LineSteps) g.kingReach[i] |= bitAt(s + step);
        g.whitePawnFrom[i] = bitAt(s + 9) | bitAt(s + 11);
        g.blackPawnFrom[i] = bitAt(s - 9) | bitAt(s - 11);
        for (int d = 0; d < 8; ++d) {
            for (Square t = s + LineSteps[d]; isPlayingSquare(t); t += LineSteps[d]) {
                g.between[i][squareBit(t)] = g.rays[d][i];
                g.rays[d][i] |= bitAt(t);
            }
            (d < 4 ? g.straightLines[i] : g.diagonalLines[i]) |= g.rays[d][i];
        }
    }
    return g;
}

inline constexpr Geometry geometry = buildGeometry();

// The playing square of a bit, computed: eight bits a rank, ten squares a rank
// on the board. Cheaper than the table in the generator's piece walk, where the
// square decides which code runs next.
constexpr Square squareOfBit(int bit) { return 21 + (bit >> 3) * 10 + (bit & 7); }

constexpr bool squareOfBitMatchesTheTable() {
    for (int bit = 0; bit < 64; ++bit)
        if (squareOfBit(bit) != geometry.squareOf[bit]) return false;
    return true;
}
static_assert(squareOfBitMatchesTheTable());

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

// The playing area in bit planes: which squares hold a piece, which a black
// one, and the three bits of each piece's kind (its code without the sign).
struct Planes {
    uint64_t occupied, black, low, middle, high;
};

inline Planes readPlanes(const BoardCell* b) {
    Planes planes{};
#if defined(__SSE2__)
    // Two ranks of eight cells in each register; a byte mask of a register is
    // sixteen bits of a set. The kind's bits come up to each byte's top bit,
    // which is the bit a byte mask reads.
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
        const __m128i upper = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + 21 + 20 * k));
        const __m128i lower = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + 31 + 20 * k));
        const __m128i cells = _mm_unpacklo_epi64(upper, lower);
        const __m128i negative = _mm_cmplt_epi8(cells, zero);
        const __m128i kind = _mm_sub_epi8(_mm_xor_si128(cells, negative), negative);
        auto mask = [](__m128i bytes) {
            return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(bytes)));
        };
        const int shift = 16 * k;
        planes.black |= mask(negative) << shift;
        planes.low |= mask(_mm_slli_epi16(kind, 7)) << shift;
        planes.middle |= mask(_mm_slli_epi16(kind, 6)) << shift;
        planes.high |= mask(_mm_slli_epi16(kind, 5)) << shift;
    }
#else
    for (int i = 0; i < 64; ++i) {
        const Piece p = b[geometry.squareOf[i]];
        const int kind = p < 0 ? -p : p;
        const uint64_t bit = uint64_t{1} << i;
        if (p < 0) planes.black |= bit;
        if (kind & 1) planes.low |= bit;
        if (kind & 2) planes.middle |= bit;
        if (kind & 4) planes.high |= bit;
    }
#endif
    planes.occupied = planes.low | planes.middle | planes.high;
    return planes;
}

// The own pieces by kind only with OwnKinds; the generator needs them as one set.
template <int Us, bool OwnKinds>
BoardSets readSets(const BoardCell* b) {
    static_assert(WhitePawn == 1 && WhiteKnight == 2 && WhiteBishop == 3 && WhiteRook == 4 && WhiteQueen == 5 &&
                  WhiteKing == 6);
    const Planes planes = readPlanes(b);
    const uint64_t low = planes.low, middle = planes.middle, high = planes.high;
    const uint64_t white = planes.occupied & ~planes.black;
    const uint64_t own = Us == 1 ? white : planes.black;
    const uint64_t enemy = Us == 1 ? planes.black : white;
    // Kinds by their bits: pawn 1, knight 2, bishop 3, rook 4, queen 5, king 6.
    const uint64_t pawns = low & ~middle & ~high;
    const uint64_t knights = ~low & middle & ~high;
    const uint64_t kings = ~low & middle & high;
    const uint64_t diagonal = low & (middle ^ high);  // bishops and queens
    const uint64_t straight = high & ~middle;         // rooks and queens
    BoardSets sets{};
    sets.occupied = planes.occupied;
    sets.own = own;
    if constexpr (OwnKinds) {
        sets.pawns = pawns & own;
        sets.knights = knights & own;
        sets.bishops = low & middle & ~high & own;
        sets.rooks = ~low & ~middle & high & own;
        sets.queens = low & ~middle & high & own;
    }
    sets.ownPieces = own & ~kings;
    sets.enemyPawns = pawns & enemy;
    sets.enemyKnights = knights & enemy;
    sets.enemyKings = kings & enemy;
    sets.enemyDiagonal = diagonal & enemy;
    sets.enemyStraight = straight & enemy;
    return sets;
}

// attackedBy on square sets: 1 when an enemy piece attacks the square's bit.
template <int Us>
bool attackedOnSets(const BoardSets& sets, int bit, uint64_t occupied) {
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

// Slider reach by table, for the perft counter and the search's first-move
// view: the occupied squares of a slider's lines, without the last square of
// each line (a piece there blocks nothing beyond it), times the square's
// multiplier give, in the top bits, the place of the reach in that square's
// part of the table. The multipliers come from
// scripts/find_slider_multipliers.cpp, a seeded search over all blocker
// patterns of each square. The table is filled from the ray walks above on its
// first use, by a count or a search, and the fill checks that no two patterns
// with different reaches share a place. A lookup runs fewer instructions than
// the ray walks, which the generator keeps for its own fixed move order.
struct SliderLookup {
    uint64_t mask;
    uint64_t multiplier;
    uint32_t offset;
    uint32_t shift;
};

// A straight slider has at most 2^12 blocker patterns, a diagonal one 2^9;
// the sizes are their sums over the squares.
constexpr int SliderTableSize = 102400 + 5248;

struct SliderTables {
    SliderLookup straight[64];
    SliderLookup diagonal[64];
    uint64_t reach[SliderTableSize];
};

extern SliderTables sliderTables;

// Fills sliderTables on its first call; every entry that reads the tables
// calls it, which makes the fill safe from any thread.
void ensureSliderTables();

inline uint64_t tableReach(const SliderLookup& lookup, uint64_t occupied) {
    return sliderTables.reach[lookup.offset + (((occupied & lookup.mask) * lookup.multiplier) >> lookup.shift)];
}

// Own pieces standing alone between the king and an enemy slider that would
// attack it along that line.
template <int Us>
uint64_t pinnedOnSets(const BoardSets& sets, int kingBit) {
    const Geometry& g = geometry;
    uint64_t pinned = 0;
    for (uint64_t snipers =
             (g.straightLines[kingBit] & sets.enemyStraight) | (g.diagonalLines[kingBit] & sets.enemyDiagonal);
         snipers != 0; snipers &= snipers - 1) {
        const uint64_t between = g.between[kingBit][std::countr_zero(snipers)] & sets.occupied;
        if ((between & (between - 1)) == 0) pinned |= between & sets.own;
    }
    return pinned;
}

// The enemy pieces that attack the king, and the squares where a piece that is
// not pinned answers the check: the checker's and those between it and the king.
struct Checks {
    uint64_t checkers;
    uint64_t answers;
};

template <int Us>
Checks checksOnSets(const BoardSets& sets, int kingBit) {
    const Geometry& g = geometry;
    const uint64_t pawnFrom = Us == 1 ? g.blackPawnFrom[kingBit] : g.whitePawnFrom[kingBit];
    Checks checks;
    checks.checkers = (g.knightReach[kingBit] & sets.enemyKnights) | (g.kingReach[kingBit] & sets.enemyKings) |
                      (pawnFrom & sets.enemyPawns);
    checks.answers = checks.checkers;
    for (int d = 0; d < 8; ++d) {
        const uint64_t sliders = d < 4 ? sets.enemyStraight : sets.enemyDiagonal;
        if ((g.rays[d][kingBit] & sliders) == 0) continue;
        const uint64_t reach = rayReach(d, kingBit, sets.occupied);
        if (reach & sliders) {
            checks.checkers |= reach & sliders;
            checks.answers |= reach;
        }
    }
    // Against two checkers only the king can move.
    if ((checks.checkers & (checks.checkers - 1)) != 0) checks.answers = 0;
    return checks;
}

// The sets of the side to move (Them) after the other side moved a piece of
// the given kind from one set to another, taking what stood there, from that
// side's own sets before the move: readSets<Them, true> on the child's board.
[[gnu::always_inline]] inline BoardSets setsAfterOwnPlainMove(const BoardSets& mover, uint64_t fromSet, uint64_t toSet,
                                                              int kind) {
    // By mask: the kind would be a jump the processor mispredicts.
    auto moved = [&](bool onKind) { return toSet & (uint64_t{0} - onKind); };
    const uint64_t staying = ~fromSet;
    const uint64_t queens = mover.enemyDiagonal & mover.enemyStraight;
    BoardSets sets{};
    sets.own = mover.occupied & ~mover.own & ~toSet;
    sets.occupied = sets.own | (mover.own & staying) | toSet;
    sets.ownPieces = sets.own & ~mover.enemyKings;
    sets.pawns = mover.enemyPawns & ~toSet;
    sets.knights = mover.enemyKnights & ~toSet;
    sets.bishops = mover.enemyDiagonal & ~queens & ~toSet;
    sets.rooks = mover.enemyStraight & ~queens & ~toSet;
    sets.queens = queens & ~toSet;
    sets.enemyPawns = (mover.pawns & staying) | moved(kind == 1);
    sets.enemyKnights = (mover.knights & staying) | moved(kind == 2);
    sets.enemyKings = (mover.own & ~mover.ownPieces & staying) | moved(kind == 6);
    sets.enemyDiagonal = ((mover.bishops | mover.queens) & staying) | moved(kind == 3 || kind == 5);
    sets.enemyStraight = ((mover.rooks | mover.queens) & staying) | moved(kind == 4 || kind == 5);
    return sets;
}
