// Counting moves on square sets. The counter shares only castling and the
// pinned pieces' walk with the generator, and falls back to it in check.
#include "position/movecount.h"

#include <cassert>
#include <cstring>

#include "position/makemove.h"
#include "position/piecemoves.h"

namespace {

template <int Us>
int countOnSets(Position& pos, const BoardSets& sets) {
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

template <int Us>
uint64_t countAfterEach(Position& pos, const Move* list, int n) {
    const BoardSets mover = readSets<Us, true>(pos.board);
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
        const BoardSets sets = setsAfterOwnPlainMove(mover, uint64_t{1} << squareBit(move.from),
                                                     uint64_t{1} << squareBit(move.to), child.board[move.to] * Us);
#ifndef NDEBUG
        const BoardSets read = readSets<-Us, true>(child.board);
        assert(std::memcmp(&sets, &read, sizeof sets) == 0);
#endif
        count += static_cast<uint64_t>(countOnSets<-Us>(child, sets));
    }
    return count;
}

}  // namespace

int countMoves(Position& pos) {
    ensureSliderTables();
    return pos.side == 1 ? countOnSets<1>(pos, readSets<1, true>(pos.board))
                         : countOnSets<-1>(pos, readSets<-1, true>(pos.board));
}

uint64_t countMovesAfterEach(Position& pos, const Move* list, int n) {
    ensureSliderTables();
    return pos.side == 1 ? countAfterEach<1>(pos, list, n) : countAfterEach<-1>(pos, list, n);
}
