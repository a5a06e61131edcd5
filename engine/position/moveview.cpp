// The search's partial generators, on the view's sets, and the piece's own
// moves from the generator's steps where the sets do not settle a move.
#include "position/moveview.h"

#include <cassert>
#include <cstring>
#include <initializer_list>

#include "position/piecemoves.h"

namespace {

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
        const BoardSets sets = setsAfterOwnPlainMove(parent.sets, uint64_t{1} << squareBit(move.from),
                                                     uint64_t{1} << squareBit(move.to), child.board[move.to] * -Them);
#ifndef NDEBUG
        const BoardSets read = readSets<Them, true>(child.board);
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

    constexpr int PieceMoveRoom = 32;  // one piece's moves: more than a queen has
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
    const BoardSets& sets = view.sets;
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

bool readMoveView(const Position& pos, MoveView& view) {
    ensureSliderTables();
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
