// Legal move generation in its fixed order, and the square-alignment table.
// The generator lists moves; the counter used at the last level of perft
// counts them on square sets, sharing only castling and the pinned pieces'
// walk with it. The perft and reference tests hold the two together.
#include "position/movegen.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "position/attacks.h"
#include "position/makemove.h"
#include "position/scoretables.h"

int32_t alignment[BoardSize][BoardSize];

namespace {
// The eight directions of a queen's lines, in the order the king steps are tried.
constexpr int LineSteps[8] = {1, -1, 10, -10, 9, -9, 11, -11};
// A knight's steps, in the order its moves are listed.
constexpr int KnightSteps[8] = {19, -19, 8, -8, 12, -12, 21, -21};
}  // namespace

void buildAlignment() {
    for (auto& row : alignment)
        for (auto& entry : row) entry = 0;
    for (Square b = 0; b < BoardSize; ++b) {
        if (!isPlayingSquare(b)) continue;
        // A lone queen on b: every square it reaches lies on a line with b.
        for (int step : LineSteps) {
            // The line's step, without its sign.
            for (Square a = b + step; emptyBoard[a] == 0; a += step) alignment[a][b] = step < 0 ? -step : step;
        }
    }
}

namespace {

// Collects moves for one side, at most MoveListSize (or the given room). With
// Write off it only counts, which is all the last level of a perft walk needs.
template <bool Write>
struct Sink;

template <>
struct Sink<true> {
    Move* next;  // the entry the next move goes to
    Move* const end;
    Move* const list;

    explicit Sink(Move* first, int room = MoveListSize) : next(first), end(first + room), list(first) {}

    [[gnu::always_inline]] inline void add(Square from, Square to, Piece captured, int32_t type) {
        if (next == end) return;
        next->from = from;
        next->to = to;
        next->captured = captured;
        next->type = type;
        ++next;
    }
    [[gnu::always_inline]] inline void addEnPassant(Square from, Square to, Piece captured) {
        add(from, to, captured, EnPassant);
    }
    // The piece whose moves follow, on its square; only a scoring sink reads it.
    void notePiece(Piece, Square) {}
    int count() const { return static_cast<int>(next - list); }
};

template <>
struct Sink<false> {
    int n = 0;

    explicit Sink(Move*) {}

    [[gnu::always_inline]] inline void add(Square, Square, Piece, int32_t) {
        if (n < MoveListSize) ++n;
    }
    [[gnu::always_inline]] inline void addEnPassant(Square, Square, Piece) { add(0, 0, 0, 0); }
    void notePiece(Piece, Square) {}
    int count() const { return n; }
};

// Lists moves as Sink<true> does, each with its plain ordering score (see
// plainOrder) in its order field: the noted piece's row of the ordering
// bonuses is read once for all its moves.
template <int Us>
struct ScoringSink : Sink<true> {
    const int32_t* row = orderingBonus;
    int32_t leaving = 0;

    explicit ScoringSink(Move* first) : Sink<true>(first) {}

    [[gnu::always_inline]] inline void notePiece(Piece p, Square from) {
        row = orderingBonus + bonusIndex(p, 0);
        leaving = row[from];
    }
    [[gnu::always_inline]] inline void add(Square from, Square to, Piece captured, int32_t type) {
        if (next == end) return;
        next->order = row[to] - leaving - materialValue[captured] * Us;
        Sink<true>::add(from, to, captured, type);
    }
    // The pawn taken en passant does not stand on the square the move goes to.
    [[gnu::always_inline]] inline void addEnPassant(Square from, Square to, Piece captured) {
        if (next == end) return;
        next->order = row[to] - leaving;
        Sink<true>::add(from, to, captured, EnPassant);
    }
};

template <int Us>
constexpr bool isOwn(Piece p) {
    if constexpr (Us == 1)
        return p > 0 && p < OffBoard;
    else
        return p < 0;
}

// A piece of the other side that may be taken. Never its king: after legal moves
// the side to move cannot attack it, and a set-up position that lets it must
// not lead to a side losing its king.
template <int Us>
constexpr bool isEnemy(Piece p) {
    if constexpr (Us == 1)
        return p < 0 && p > BlackKing;
    else
        return p > 0 && p < WhiteKing;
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

// The board as 64-bit square sets: one bit per playing square, rank 8 first,
// files a to h, so that a higher bit is a higher square. The generator asks
// them whether the king may stand on a square, which pieces are pinned and what
// answers a check; the perft counter also counts moves on them.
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

constexpr Geometry geometry = buildGeometry();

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

// One side's view of the board as square sets.
using Sets = BoardSets;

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
Sets readSets(const BoardCell* b) {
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
    Sets sets{};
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

// Slider reach by table, for the perft counter and the search's first-move
// view: the occupied squares of a slider's lines, without the last square of
// each line (a piece there blocks nothing beyond it), times the square's
// multiplier give, in the top bits, the place of the reach in that square's
// part of the table. The multipliers come from
// scripts/find_slider_multipliers.cpp, a seeded search over all blocker
// patterns of each square. The table (about 0.9 MB) is filled from the ray
// walks above on its first use, by a count or a search, and the fill checks
// that no two patterns with different reaches share a place; it costs about 5
// million instructions once. Against the ray walks, perft 5 from the start runs
// 14% fewer instructions.
constexpr uint64_t StraightMultipliers[64] = {
    0x1080004008801020ull, 0x0840092002c03000ull, 0x1900200010400900ull, 0x0880100008000480ull, 0x4200100420080200ull,
    0x8100020100080400ull, 0x0200040110886200ull, 0x0200008040220411ull, 0x0404800084400220ull, 0x0000401000402000ull,
    0x0086001081220440ull, 0x0408800800100280ull, 0x000a001201040820ull, 0x8848800200840080ull, 0x4001000100040200ull,
    0x0442000102105084ull, 0x9080010020804100ull, 0x0040404000201009ull, 0x0000808010002009ull, 0x2200090021d00100ull,
    0x0008008008040080ull, 0x0004004002010040ull, 0x0011040008015042ull, 0x00000a0001768104ull, 0x0000800080204009ull,
    0x2010004140002001ull, 0x9800200280100080ull, 0x1000100080080080ull, 0x0442000a00049020ull, 0x2100040080020080ull,
    0x0800120400900148ull, 0x0010040a00128541ull, 0x2800804000800030ull, 0x1010002000400041ull, 0x4000200011004100ull,
    0x0610008410800800ull, 0x0400802402800800ull, 0xc100020080800400ull, 0x0002000802000401ull, 0x0182085882000401ull,
    0x0220204000808000ull, 0x2860100040024022ull, 0x0001002004110040ull, 0x99101042000a0020ull, 0x0004080004008080ull,
    0x0010040002008080ull, 0x2012004881020004ull, 0x8300842444820011ull, 0x0088403882010200ull, 0x0820400080210100ull,
    0x0110910040a00300ull, 0x0801100280080480ull, 0x0242009008200600ull, 0x1002000489500200ull, 0x0040800200010080ull,
    0x0091800041000080ull, 0x0000209300488001ull, 0x04c1002414824001ull, 0x020020000b001041ull, 0x7000100004200901ull,
    0x8002002004100802ull, 0x30010002084c0007ull, 0x0888221800813004ull, 0x4000002840840112ull,
};
constexpr uint64_t DiagonalMultipliers[64] = {
    0xa010041108003100ull, 0x006082020a002900ull, 0x6810010619200000ull, 0x08281a0520000408ull, 0x0001104001000400ull,
    0x0018901008048400ull, 0x00040a0210245280ull, 0x000200210808a402ull, 0x9140048410821200ull, 0x0800091010820041ull,
    0x20504804832202c0ull, 0x0100091401081000ull, 0x8021011140000012ull, 0x0810020804450400ull, 0x208b0542109008a2ull,
    0x0080084a08040204ull, 0x0040e2a80811244cull, 0x2505022008008108ull, 0x0430220100420040ull, 0x010a040420220040ull,
    0x1105000290400000ull, 0x0093001200822120ull, 0x4000a62048043004ull, 0x280120048a015004ull, 0x006090002a020814ull,
    0x44042000240800d0ull, 0x01102800040a4400ull, 0x1004080080220040ull, 0x0001001011004024ull, 0x0010044000805040ull,
    0x0914041200820100ull, 0x0004821012821480ull, 0x0024040500c05021ull, 0x0088611002080200ull, 0x0116080a00040020ull,
    0x4000020080080080ull, 0x2450450140840040ull, 0x0000880201484100ull, 0x0222020404020092ull, 0x8081110600002e00ull,
    0x2842101105000801ull, 0x1100809008001025ull, 0x00020202221c0400ull, 0x0422014022009020ull, 0x0210046102100c00ull,
    0xc004008082029102ull, 0x00aa461801101200ull, 0x0404080080201108ull, 0x020542108c205002ull, 0x0410544804100100ull,
    0x0040910841100000ull, 0x0400200042021100ull, 0x00004204850400c0ull, 0x0200100410a42102ull, 0x1040020801210102ull,
    0x0805040410420000ull, 0x2884804130100200ull, 0x800c262201242000ull, 0x1058000194108800ull, 0x0014221054420204ull,
    0x0104000012a02200ull, 0x0200881003300100ull, 0x0140400202840100ull, 0x0402020801010201ull,
};

struct SliderLookup {
    uint64_t mask;
    uint64_t multiplier;
    uint32_t offset;
    uint32_t shift;
};

// 2^12 blocker patterns at most for a straight slider, 2^9 for a diagonal one;
// summed over the squares, 102,400 and 5,248.
constexpr int SliderTableSize = 102400 + 5248;

struct SliderTables {
    SliderLookup straight[64];
    SliderLookup diagonal[64];
    uint64_t reach[SliderTableSize];
};

SliderTables sliderTables;

// The farthest bit of a ray, the opposite of nearest.
inline int farthest(int d, uint64_t ray) {
    return LineSteps[d] > 0 ? 63 - std::countl_zero(ray) : std::countr_zero(ray);
}

void fillSliderLookup(SliderLookup& lookup, int bit, int firstDirection, uint64_t multiplier, uint32_t& offset) {
    uint64_t mask = 0;
    for (int d = firstDirection; d < firstDirection + 4; ++d) {
        const uint64_t ray = geometry.rays[d][bit];
        if (ray != 0) mask |= ray & ~(uint64_t{1} << farthest(d, ray));
    }
    lookup = {mask, multiplier, offset, static_cast<uint32_t>(64 - std::popcount(mask))};
    uint64_t blockers = 0;
    do {
        const uint64_t reach = sliderReach(bit, blockers, firstDirection, firstDirection + 4);
        uint64_t& place = sliderTables.reach[offset + ((blockers * multiplier) >> lookup.shift)];
        assert(place == 0 || place == reach);
        place = reach;
        blockers = (blockers - mask) & mask;  // the next pattern of the mask's bits
    } while (blockers != 0);
    offset += uint32_t{1} << (64 - lookup.shift);
}

bool fillSliderTables() {
    uint32_t offset = 0;
    for (int bit = 0; bit < 64; ++bit) {
        fillSliderLookup(sliderTables.straight[bit], bit, 0, StraightMultipliers[bit], offset);
        fillSliderLookup(sliderTables.diagonal[bit], bit, 4, DiagonalMultipliers[bit], offset);
    }
    assert(offset == SliderTableSize);
    return true;
}

inline uint64_t tableReach(const SliderLookup& lookup, uint64_t occupied) {
    return sliderTables.reach[lookup.offset + (((occupied & lookup.mask) * lookup.multiplier) >> lookup.shift)];
}

// Own pieces standing alone between the king and an enemy slider that would
// attack it along that line.
template <int Us>
uint64_t pinnedOnSets(const Sets& sets, int kingBit) {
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
Checks checksOnSets(const Sets& sets, int kingBit) {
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

// How pieceMoves settles each candidate: keep it untried (a piece that cannot
// uncover an attack on its king, outside check), try it on the board (a pinned
// piece), or keep it when its target is one of the squares that answer a check.
enum class Legality { Free, Probe, Answers };
// The moves of the piece on s (not a king), in the generator's order, each
// settled as Rule says; answers marks the squares that answer a check.
// En-passant captures are always tried on the board: the pawn taken may shield
// the king.
template <int Us, Legality Rule, typename S>
[[gnu::always_inline]] inline void pieceMoves(Position& pos, Square s, const bool* answers, S& sink) {
    BoardCell* b = pos.board;
    const Piece p = b[s] * Us;  // the piece as if it were White's
    sink.notePiece(b[s], s);

    auto legal = [&](Square t) __attribute__((always_inline)) {
        if constexpr (Rule == Legality::Free)
            return true;
        else if constexpr (Rule == Legality::Probe)
            return !probePlainMove<Us>(pos, t, s);
        else
            return answers[t];
    };
    auto tryPiece = [&](Square t, Piece captured) __attribute__((always_inline)) {
        if (legal(t)) sink.add(s, t, captured, MoveNormal);
    };
    auto ray = [&](int step) __attribute__((always_inline)) {
        Square t = s + step;
        while (b[t] == 0) {
            tryPiece(t, 0);
            t += step;
        }
        if (isEnemy<Us>(b[t])) tryPiece(t, b[t]);
    };

    switch (p) {
        case 1: {
            const int forward = -10 * Us;           // towards the promotion rank
            const int nearSide = Us == 1 ? 1 : -1;  // the capture on the lower step comes first
            const bool promotes = Us == 1 ? s < 39 : s > 80;
            if (promotes) {
                const int32_t queen = Us == 1 ? PromoteWhiteQueen : PromoteBlackQueen;
                auto promote = [&](Square t) __attribute__((always_inline)) {
                    if (!legal(t)) return;
                    for (int k = 0; k < 4; ++k) sink.add(s, t, b[t], queen + k);
                };
                if (b[s + forward] == 0) promote(s + forward);
                if (isEnemy<Us>(b[s + forward + nearSide])) promote(s + forward + nearSide);
                if (isEnemy<Us>(b[s + forward - nearSide])) promote(s + forward - nearSide);
                break;
            }
            const bool onStartRank = Us == 1 ? s > 80 : s < 39;
            if (b[s + forward] == 0) {
                tryPiece(s + forward, 0);
                if (onStartRank && b[s + 2 * forward] == 0) tryPiece(s + 2 * forward, 0);
            }
            const bool epRankOk = Us == 1 ? pos.epSquare < 49 : pos.epSquare > 70;
            for (int side : {nearSide, -nearSide}) {
                const Square t = s + forward + side;
                if (isEnemy<Us>(b[t])) tryPiece(t, b[t]);
                if (t == pos.epSquare && b[t] == 0 && epRankOk && !probeMove<Us>(pos, t, s))
                    sink.addEnPassant(s, t, -Us);
            }
            break;
        }
        case 2: {
            for (int step : KnightSteps) {
                const Square t = s + step;
                const Piece target = b[t];
                if (target == 0)
                    tryPiece(t, 0);
                else if (isEnemy<Us>(target))
                    tryPiece(t, target);
            }
            break;
        }
        case 3: ray(9), ray(11), ray(-11), ray(-9); break;
        case 4: ray(1), ray(-1), ray(10), ray(-10); break;
        case 5: ray(1), ray(-1), ray(10), ray(-10), ray(9), ray(11), ray(-11), ray(-9); break;
    }
}

// The squares that must be empty for a castling, as a set.
constexpr uint64_t castlingPathSet(const CastlingRule& rule) {
    uint64_t set = 0;
    for (int i = 0; i < rule.emptyCount; ++i) set |= uint64_t{1} << squareBit(rule.mustBeEmpty[i]);
    return set;
}

// Castling, short before long, for a king on its square that has never moved
// and is not in check: the squares the king passes must not be attacked once it
// has left its own (withoutKing is the occupancy without it).
template <int Us, typename S>
void addCastlings(const Position& pos, const Sets& sets, uint64_t withoutKing, S& sink) {
    const CastlingRule* rules = Us == 1 ? WhiteCastling : BlackCastling;
    // The squares between king and rook, as sets: a piece on one of them, the
    // common case, settles the wing at once.
    constexpr uint64_t between[2] = {castlingPathSet(Us == 1 ? WhiteCastling[0] : BlackCastling[0]),
                                     castlingPathSet(Us == 1 ? WhiteCastling[1] : BlackCastling[1])};
    for (int wing = 0; wing < 2; ++wing) {
        const CastlingRule& rule = rules[wing];
        if ((sets.occupied & between[wing]) != 0 || !castlingPathFree<Us>(pos, wing)) continue;
        if (attackedOnSets<Us>(sets, squareBit(rule.probed[0]), withoutKing) ||
            attackedOnSets<Us>(sets, squareBit(rule.probed[1]), withoutKing))
            continue;
        const Square from = Us == 1 ? SquareE1 : SquareE8;
        sink.notePiece(pos.board[from], from);
        sink.add(from, rule.to, 0, rule.type);
    }
}

// The king's steps to squares that are empty or hold an enemy piece and that
// no enemy attacks once the king stands there.
template <int Us, typename S>
void addKingSteps(const Position& pos, const Sets& sets, Square king, uint64_t withoutKing, S& sink) {
    sink.notePiece(pos.board[king], king);
    for (int step : LineSteps) {
        const Square t = king + step;
        const Piece target = pos.board[t];
        if (target != 0 && !isEnemy<Us>(target)) continue;
        if (!attackedOnSets<Us>(sets, squareBit(t), withoutKing)) sink.add(king, t, target, MoveNormal);
    }
}

// Takes the next piece of the set in the side's square order: White from the
// highest square down, Black from the lowest up.
template <int Us>
inline int takeBit(uint64_t& set) {
    if constexpr (Us == 1) {
        const int bit = 63 - std::countl_zero(set);
        set ^= uint64_t{1} << bit;
        return bit;
    } else {
        const int bit = std::countr_zero(set);
        set &= set - 1;
        return bit;
    }
}

// The moves of the pieces in the set, in the fixed square order of the side to
// move: the pinned ones tried on the board, the others settled as Unpinned says.
// Returns the number of moves listed.
template <int Us, Legality Unpinned, typename S>
[[gnu::always_inline]] inline int otherPieceMoves(Position& pos, uint64_t pieces, uint64_t pinned, const bool* answers,
                                                  S& sink) {
    while (pieces != 0) {
        const int bit = takeBit<Us>(pieces);
        const Square s = squareOfBit(bit);
        if (pinned >> bit & 1)
            pieceMoves<Us, Legality::Probe>(pos, s, nullptr, sink);
        else
            pieceMoves<Us, Unpinned>(pos, s, answers, sink);
    }
    return sink.count();
}

// Check status is -1 when not yet known. A view read on this board, when
// given, spares reading the sets and the pinned pieces again.
// S is the sink: Sink<true> lists, Sink<false> counts, ScoringSink<Us> lists
// with ordering scores.
template <int Us, typename S>
int generate(Position& pos, Move* list, int knownCheck = -1, const MoveView* view = nullptr) {
    S sink(list);
    const BoardCell* b = pos.board;
    const Geometry& g = geometry;
    const Square king = kingSquare<Us>(pos);
    const bool kingOnBoard = isInnerSquare(king) && b[king] == 6 * Us;
    Sets read;
    if (view == nullptr) read = readSets<Us, false>(b);
    const Sets& sets = view != nullptr ? view->sets : read;
    const int kingBit = kingOnBoard ? squareBit(king) : 0;

    // Check status, computed once for every candidate below.
    int checked = knownCheck;
    if (checked < 0)
        checked = kingOnBoard ? attackedOnSets<Us>(sets, kingBit, sets.occupied) : attackedBySide<-Us>(pos, king);

    if (kingOnBoard) {
        const uint64_t withoutKing = sets.occupied & ~(uint64_t{1} << kingBit);
        const int32_t kingMoved = Us == 1 ? pos.whiteKingMoved : pos.blackKingMoved;
        if (kingMoved == 0 && !checked) addCastlings<Us>(pos, sets, withoutKing, sink);
        addKingSteps<Us>(pos, sets, king, withoutKing, sink);
    }

    // Every other piece. Only a pinned piece can uncover an attack on its king;
    // those are tried on the board, and so is every piece when the side is in
    // check but its king cannot be found on the sets.
    const uint64_t pinned = view != nullptr ? view->pinned : kingOnBoard ? pinnedOnSets<Us>(sets, kingBit) : 0;
    if (!checked) return otherPieceMoves<Us, Legality::Free>(pos, sets.ownPieces, pinned, nullptr, sink);
    const Checks checks = kingOnBoard ? checksOnSets<Us>(sets, kingBit) : Checks{0, 0};
    if (checks.checkers == 0) return otherPieceMoves<Us, Legality::Probe>(pos, sets.ownPieces, pinned, nullptr, sink);
    bool answers[BoardSize] = {};
    for (uint64_t set = checks.answers; set != 0; set &= set - 1) answers[g.squareOf[std::countr_zero(set)]] = true;
    return otherPieceMoves<Us, Legality::Answers>(pos, sets.ownPieces, pinned, answers, sink);
}

template <int Us>
int countOnSets(Position& pos, const Sets& sets) {
    BoardCell* b = pos.board;
    const Square king = kingSquare<Us>(pos);
    if (!isInnerSquare(king) || b[king] != 6 * Us) return generate<Us, Sink<false>>(pos, nullptr);
    const Geometry& g = geometry;
    const int kingBit = squareBit(king);
    if (attackedOnSets<Us>(sets, kingBit, sets.occupied)) return generate<Us, Sink<false>>(pos, nullptr);

    // Squares a piece may go to: empty or an enemy piece other than the king.
    const uint64_t free = ~sets.own & ~sets.enemyKings;
    const uint64_t empty = ~sets.occupied;
    const uint64_t enemy = sets.occupied & free;
    const uint64_t withoutKing = sets.occupied & ~(uint64_t{1} << kingBit);
    int n = 0;

    // Castling, as the generator finds it.
    const int32_t kingMoved = Us == 1 ? pos.whiteKingMoved : pos.blackKingMoved;
    if (kingMoved == 0) {
        Sink<false> castlings(nullptr);
        addCastlings<Us>(pos, sets, withoutKing, castlings);
        n += castlings.count();
    }

    // King steps.
    for (uint64_t targets = g.kingReach[kingBit] & free; targets != 0; targets &= targets - 1)
        if (!attackedOnSets<Us>(sets, std::countr_zero(targets), withoutKing)) ++n;

    const uint64_t pinned = pinnedOnSets<Us>(sets, kingBit);

    // Knights and sliders that are not pinned.
    for (uint64_t set = sets.knights & ~pinned; set != 0; set &= set - 1)
        n += std::popcount(g.knightReach[std::countr_zero(set)] & free);
    for (uint64_t set = (sets.bishops | sets.queens) & ~pinned; set != 0; set &= set - 1)
        n += std::popcount(tableReach(sliderTables.diagonal[std::countr_zero(set)], sets.occupied) & free);
    for (uint64_t set = (sets.rooks | sets.queens) & ~pinned; set != 0; set &= set - 1)
        n += std::popcount(tableReach(sliderTables.straight[std::countr_zero(set)], sets.occupied) & free);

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
            if (b[s] != Us || promotes || (pinned >> squareBit(s) & 1)) continue;
            if (!probeMove<Us>(pos, ep, s)) ++n;
        }
    }

    // Pinned pieces, on the board.
    Sink<false> sink(nullptr);
    for (uint64_t set = pinned & ~(uint64_t{1} << kingBit); set != 0; set &= set - 1) {
        const Square s = g.squareOf[std::countr_zero(set)];
        const Piece p = b[s] * Us;
        if (p >= 1 && p <= 5) pieceMoves<Us, Legality::Probe>(pos, s, nullptr, sink);
    }
    n += sink.count();
    return n < MoveListSize ? n : MoveListSize;
}

// The sets of the side to move (Them) after the other side moved a piece of
// the given kind from one set to another, taking what stood there, from that
// side's own sets before the move: readSets<Them, true> on the child's board.
[[gnu::always_inline]] inline Sets setsAfterOwnPlainMove(const Sets& mover, uint64_t fromSet, uint64_t toSet,
                                                         int kind) {
    // By mask: the kind would be a jump the processor mispredicts.
    auto moved = [&](bool onKind) { return toSet & (uint64_t{0} - onKind); };
    const uint64_t staying = ~fromSet;
    const uint64_t queens = mover.enemyDiagonal & mover.enemyStraight;
    Sets sets{};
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

template <int Us>
uint64_t countAfterEach(Position& pos, const Move* list, int n) {
    const Sets mover = readSets<Us, true>(pos.board);
    uint64_t count = 0;
    for (int i = 0; i < n; ++i) {
        const Move& move = list[i];
        Position child = pos;
        playMoveOnBoard(child, move);
        // Castling, en passant and promotion change more than two squares or
        // the piece's kind; they are rare, and read from the child's board.
        if (move.type != MoveNormal) {
            count += static_cast<uint64_t>(countOnSets<-Us>(child, readSets<-Us, true>(child.board)));
            continue;
        }
        const Sets sets = setsAfterOwnPlainMove(mover, uint64_t{1} << squareBit(move.from),
                                                uint64_t{1} << squareBit(move.to), child.board[move.to] * Us);
#ifndef NDEBUG
        const Sets read = readSets<-Us, true>(child.board);
        assert(std::memcmp(&sets, &read, sizeof sets) == 0);
#endif
        count += static_cast<uint64_t>(countOnSets<-Us>(child, sets));
    }
    return count;
}

// The view of the side to move (Us), with the sets that setsNow gives; false
// when its king is not on its square.
template <int Us, typename SetsNow>
[[gnu::always_inline]] inline bool fillView(const Position& pos, MoveView& view, SetsNow setsNow) {
    const Square king = Us == 1 ? pos.whiteKing : pos.blackKing;
    if (!isInnerSquare(king) || pos.board[king] != 6 * Us) return false;
    view.sets = setsNow();
    view.king = king;
    view.kingBit = squareBit(king);
    view.pinned = pinnedOnSets<Us>(view.sets, view.kingBit);
    return true;
}

template <int Us>
bool readView(const Position& pos, MoveView& view) {
    return fillView<Us>(pos, view, [&] { return readSets<Us, true>(pos.board); });
}

template <int Them>
bool readChildView(const Position& child, const MoveView& parent, const Move& move, MoveView& view) {
    // Castling, en passant and promotion change more than two squares or the
    // piece's kind; they are rare, and read from the child's board.
    if (move.type != MoveNormal) return readView<Them>(child, view);
    return fillView<Them>(child, view, [&] {
        const Sets sets = setsAfterOwnPlainMove(parent.sets, uint64_t{1} << squareBit(move.from),
                                                uint64_t{1} << squareBit(move.to), child.board[move.to] * -Them);
#ifndef NDEBUG
        const Sets read = readSets<Them, true>(child.board);
        assert(std::memcmp(&sets, &read, sizeof read) == 0);
#endif
        return sets;
    });
}

template <int Us>
int movesBetween(Position& pos, const MoveView& view, Square from, Square to, Move* list) {
    const BoardCell* b = pos.board;
    const Geometry& g = geometry;
    if (!isInnerSquare(from) || !isInnerSquare(to) || !isOwn<Us>(b[from])) return 0;
    const Piece target = b[to];
    const int fromBit = squareBit(from), toBit = squareBit(to);
    if (toBit < 0 || (target != 0 && !isEnemy<Us>(target))) return 0;
    const uint64_t toSet = uint64_t{1} << toBit;
    const Piece p = b[from] * Us;  // the piece as if it were White's
    const bool pinned = view.pinned >> fromBit & 1;
    const uint64_t withoutKing = view.sets.occupied & ~(uint64_t{1} << view.kingBit);
    Sink<true> sink(list);

    // A plain move of a piece that is not pinned, settled on the sets: knights
    // and sliders, the king's steps and the pawn's steps and captures off the
    // promotion rank. The rest, from the piece's own list.
    if (!pinned && p >= 2 && p <= 5) {
        uint64_t reach = 0;
        if (p == 2) reach = g.knightReach[fromBit];
        if (p == 3 || p == 5) reach |= tableReach(sliderTables.diagonal[fromBit], view.sets.occupied);
        if (p == 4 || p == 5) reach |= tableReach(sliderTables.straight[fromBit], view.sets.occupied);
        if (reach & toSet) sink.add(from, to, target, MoveNormal);
        return sink.count();
    }
    if (p == 6 && from == view.king && (g.kingReach[fromBit] & toSet)) {
        if (!attackedOnSets<Us>(view.sets, toBit, withoutKing)) sink.add(from, to, target, MoveNormal);
        return sink.count();
    }
    const int forward = -10 * Us;
    const bool promotes = Us == 1 ? from < 39 : from > 80;
    if (!pinned && p == 1 && !promotes && to != pos.epSquare) {
        const bool onStartRank = Us == 1 ? from > 80 : from < 39;
        if (to == from + forward       ? target == 0
            : to == from + 2 * forward ? onStartRank && target == 0 && b[from + forward] == 0
                                       : (to == from + forward + 1 || to == from + forward - 1) && target != 0)
            sink.add(from, to, target, MoveNormal);
        return sink.count();
    }

    constexpr int PieceMoveRoom = 32;  // one piece's moves, at most a queen's 27
    Move moves[PieceMoveRoom];
    Sink<true> all(moves, PieceMoveRoom);
    if (from == view.king) {
        const int32_t kingMoved = Us == 1 ? pos.whiteKingMoved : pos.blackKingMoved;
        if (kingMoved == 0) addCastlings<Us>(pos, view.sets, withoutKing, all);
        addKingSteps<Us>(pos, view.sets, view.king, withoutKing, all);
    } else if (pinned) {
        pieceMoves<Us, Legality::Probe>(pos, from, nullptr, all);
    } else {
        pieceMoves<Us, Legality::Free>(pos, from, nullptr, all);
    }
    for (const Move* m = moves; m != all.next; ++m)
        if (m->to == to) sink.add(m->from, m->to, m->captured, m->type);
    return sink.count();
}

template <int Us>
int capturesOf(Position& pos, const MoveView& view, uint32_t kinds, Move* list) {
    const BoardCell* b = pos.board;
    const Geometry& g = geometry;
    const Sets& sets = view.sets;
    const uint64_t queens = sets.enemyDiagonal & sets.enemyStraight;
    const uint64_t victims = (kinds >> 1 & 1 ? sets.enemyPawns : 0) | (kinds >> 2 & 1 ? sets.enemyKnights : 0) |
                             (kinds >> 3 & 1 ? sets.enemyDiagonal & ~queens : 0) |
                             (kinds >> 4 & 1 ? sets.enemyStraight & ~queens : 0) | (kinds >> 5 & 1 ? queens : 0);
    Sink<true> sink(list);
    if (victims == 0) return 0;
    // The victims each own piece attacks, piece by piece: a pinned one takes
    // only where the board says the capture leaves its king safe.
    auto take = [&](int fromBit, uint64_t targets) __attribute__((always_inline)) {
        const Square s = squareOfBit(fromBit);
        const bool pinned = view.pinned >> fromBit & 1;
        for (; targets != 0; targets &= targets - 1) {
            const Square t = squareOfBit(std::countr_zero(targets));
            if (pinned && probePlainMove<Us>(pos, t, s)) continue;
            sink.add(s, t, b[t], MoveNormal);
        }
    };
    for (uint64_t set = sets.knights; set != 0; set &= set - 1) {
        const int bit = std::countr_zero(set);
        if (const uint64_t targets = g.knightReach[bit] & victims) take(bit, targets);
    }
    const uint64_t diagonal = sets.bishops | sets.queens, straight = sets.rooks | sets.queens;
    for (uint64_t set = diagonal | straight; set != 0; set &= set - 1) {
        const int bit = std::countr_zero(set);
        uint64_t reach = 0;
        if (diagonal >> bit & 1) reach |= tableReach(sliderTables.diagonal[bit], sets.occupied);
        if (straight >> bit & 1) reach |= tableReach(sliderTables.straight[bit], sets.occupied);
        if (const uint64_t targets = reach & victims) take(bit, targets);
    }
    // Pawns, towards each side at once: ranks are bytes of the set, rank 8
    // first. A pawn that reaches the last rank promotes in four ways.
    constexpr uint64_t FileA = 0x0101010101010101ull, FileH = FileA << 7;
    const int32_t queen = Us == 1 ? PromoteWhiteQueen : PromoteBlackQueen;
    for (const int side : {1, -1}) {
        const uint64_t pawns = sets.pawns & ~(side == 1 ? FileH : FileA);
        const int shift = (Us == 1 ? -8 : 8) + side;  // from a pawn's bit to its target's
        uint64_t targets = (shift > 0 ? pawns << shift : pawns >> -shift) & victims;
        for (; targets != 0; targets &= targets - 1) {
            const int bit = std::countr_zero(targets);
            const Square t = squareOfBit(bit), s = squareOfBit(bit - shift);
            if ((view.pinned >> (bit - shift) & 1) && probePlainMove<Us>(pos, t, s)) continue;
            const bool promotes = Us == 1 ? s < 39 : s > 80;
            if (!promotes)
                sink.add(s, t, b[t], MoveNormal);
            else
                for (int k = 0; k < 4; ++k) sink.add(s, t, b[t], queen + k);
        }
    }
    // The king, onto a square no enemy attacks once it has left its own.
    const uint64_t withoutKing = sets.occupied & ~(uint64_t{1} << view.kingBit);
    for (uint64_t targets = g.kingReach[view.kingBit] & victims; targets != 0; targets &= targets - 1) {
        const int bit = std::countr_zero(targets);
        const Square t = squareOfBit(bit);
        if (!attackedOnSets<Us>(sets, bit, withoutKing)) sink.add(view.king, t, b[t], MoveNormal);
    }
    return sink.count();
}

}  // namespace

int generateMoves(Position& pos, Move* list) {
    return pos.side == 1 ? generate<1, Sink<true>>(pos, list) : generate<-1, Sink<true>>(pos, list);
}

int generateScoredMoves(Position& pos, const MoveView* view, Move* list, int checked) {
#ifndef NDEBUG
    MoveView read;
    assert(view == nullptr ||
           (readMoveView(pos, read) && std::memcmp(&read.sets, &view->sets, sizeof view->sets) == 0 &&
            read.pinned == view->pinned && read.king == view->king && read.kingBit == view->kingBit));
#endif
    return pos.side == 1 ? generate<1, ScoringSink<1>>(pos, list, checked, view)
                         : generate<-1, ScoringSink<-1>>(pos, list, checked, view);
}

namespace {
void fillSliderTablesOnce() {
    static const bool filled = fillSliderTables();
    (void)filled;
}
}  // namespace

int countMoves(Position& pos) {
    fillSliderTablesOnce();
    return pos.side == 1 ? countOnSets<1>(pos, readSets<1, true>(pos.board))
                         : countOnSets<-1>(pos, readSets<-1, true>(pos.board));
}

uint64_t countMovesAfterEach(Position& pos, const Move* list, int n) {
    fillSliderTablesOnce();
    return pos.side == 1 ? countAfterEach<1>(pos, list, n) : countAfterEach<-1>(pos, list, n);
}
bool readMoveView(const Position& pos, MoveView& view) {
    fillSliderTablesOnce();
    return pos.side == 1 ? readView<1>(pos, view) : readView<-1>(pos, view);
}

bool readChildView(const Position& child, const MoveView& parent, const Move& move, MoveView& view) {
    return child.side == 1 ? readChildView<1>(child, parent, move, view) : readChildView<-1>(child, parent, move, view);
}

CheckSquares readCheckSquares(const Position& pos, const MoveView& view) {
    const Geometry& g = geometry;
    const int us = pos.side;
    const Square king = us == 1 ? pos.blackKing : pos.whiteKing;
    if (!isInnerSquare(king) || pos.board[king] != -WhiteKing * us) return {};
    const int bit = squareBit(king);
    const uint64_t occupied = view.sets.occupied;
    const uint64_t lines =
        tableReach(sliderTables.straight[bit], occupied) | tableReach(sliderTables.diagonal[bit], occupied);
    // The squares next to the king, from which a pawn or a king would attack
    // it, are the first on their lines.
    return {lines, lines | g.knightReach[bit]};
}

int generateMovesBetween(Position& pos, const MoveView& view, Square from, Square to, Move* list) {
    return pos.side == 1 ? movesBetween<1>(pos, view, from, to, list) : movesBetween<-1>(pos, view, from, to, list);
}

int generateCapturesOf(Position& pos, const MoveView& view, uint32_t kinds, Move* list) {
    return pos.side == 1 ? capturesOf<1>(pos, view, kinds, list) : capturesOf<-1>(pos, view, kinds, list);
}