// The generator's steps as templates over a sink that lists, counts or scores
// the moves: a piece's moves, the king's steps and castling, and the whole
// list in its fixed order. Shared by the generator, perft's counter and the
// search's partial generators. Reads the position; changes it only in probes.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

#include "position/attacks.h"
#include "position/position.h"
#include "position/scoretables.h"
#include "position/squaresets.h"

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

// A castling as the generator lists it: the king's target, the squares that
// must be empty, and the two squares the king passes that must not be attacked.
struct CastlingRule {
    int32_t type;
    Square to;
    Square mustBeEmpty[3];
    int emptyCount;
    CastlingRight right;
    Square probed[2];
};

inline constexpr CastlingRule WhiteCastling[2] = {
    {CastleWhiteShort, SquareG1, {SquareF1, SquareG1, 0}, 2, CastlingRight::WhiteShort, {SquareF1, SquareG1}},
    {CastleWhiteLong, SquareC1, {SquareB1, SquareC1, SquareD1}, 3, CastlingRight::WhiteLong, {SquareD1, SquareC1}},
};
inline constexpr CastlingRule BlackCastling[2] = {
    {CastleBlackShort, SquareG8, {SquareF8, SquareG8, 0}, 2, CastlingRight::BlackShort, {SquareF8, SquareG8}},
    {CastleBlackLong, SquareC8, {SquareB8, SquareC8, SquareD8}, 3, CastlingRight::BlackLong, {SquareC8, SquareD8}},
};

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

// Whether the side may castle on the wing (0 short, 1 long) as far as its rook
// and the squares between are concerned: the right is kept and the squares are
// empty. Check and the attacked squares are the caller's to test.
template <int Us>
[[gnu::always_inline]] inline bool castlingPathFree(const Position& pos, const BoardSets& sets, int wing) {
    const CastlingRule& rule = (Us == 1 ? WhiteCastling : BlackCastling)[wing];
    // A piece between king and rook, the common case, settles the wing at once.
    return (sets.occupied & castlingPathSet(rule)) == 0 && castlingRightKept(pos, rule.right);
}

// Castling, short before long, for a king on its square that has never moved
// and is not in check: the squares the king passes must not be attacked once it
// has left its own (withoutKing is the occupancy without it).
template <int Us, typename S>
void addCastlings(const Position& pos, const BoardSets& sets, uint64_t withoutKing, S& sink) {
    const CastlingRule* rules = Us == 1 ? WhiteCastling : BlackCastling;
    // Unrolled, so that each wing's right and squares are constants.
#pragma GCC unroll 2
    for (int wing = 0; wing < 2; ++wing) {
        const CastlingRule& rule = rules[wing];
        if (!castlingPathFree<Us>(pos, sets, wing)) continue;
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
void addKingSteps(const Position& pos, const BoardSets& sets, Square king, uint64_t withoutKing, S& sink) {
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
    BoardSets read;
    if (view == nullptr) read = readSets<Us, false>(b);
    const BoardSets& sets = view != nullptr ? view->sets : read;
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
