// Hash keys and the copy-make of the modern search's nodes.
#include "search/modern/modernboard.h"

#include <array>
#include <cassert>

#include "position/makemove.h"

namespace {

struct Keys {
    uint64_t pieces[PieceCodes][BoardSize];
    uint64_t castling[16];
    uint64_t enPassant[BoardSize];
    uint64_t side;
};

// A fixed generator, so that the keys, and with them the table's contents and
// the node counts of a fixed-depth search, are the same in every run.
constexpr uint64_t nextRandom(uint64_t& state) {
    state += 0x9e3779b97f4a7c15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

constexpr Keys makeKeys() {
    Keys keys{};
    uint64_t state = 0x5a454c4b2d4b4559ull;
    for (auto& row : keys.pieces)
        for (uint64_t& key : row) key = nextRandom(state);
    for (uint64_t& key : keys.castling) key = nextRandom(state);
    for (uint64_t& key : keys.enPassant) key = nextRandom(state);
    keys.side = nextRandom(state);
    // An empty square changes no key, so a move needs no test for what it takes.
    for (Square s = 0; s < BoardSize; ++s) keys.pieces[7][s] = 0;
    return keys;
}

constexpr Keys keys = makeKeys();

inline uint64_t pieceKey(Piece p, Square s) { return keys.pieces[p + 7][s]; }

int castlingBits(const Position& pos) {
    return (castlingRightKept(pos, CastlingRight::WhiteShort) ? 1 : 0) |
           (castlingRightKept(pos, CastlingRight::WhiteLong) ? 2 : 0) |
           (castlingRightKept(pos, CastlingRight::BlackShort) ? 4 : 0) |
           (castlingRightKept(pos, CastlingRight::BlackLong) ? 8 : 0);
}

inline uint64_t stateKey(const Position& pos) {
    uint64_t key = keys.castling[castlingBits(pos)] ^ keys.enPassant[pos.epSquare];
    if (pos.side == -1) key ^= keys.side;
    return key;
}

}  // namespace

uint64_t positionKey(const Position& pos) {
    uint64_t key = stateKey(pos);
    for (Square s = 21; s <= 98; ++s) {
        const Piece p = pos.board[s];
        if (p != 0 && p != OffBoard) key ^= pieceKey(p, s);
    }
    return key;
}

ModernNode readNode(const Position& pos) { return ModernNode{pos, positionKey(pos), readEvalTerms(pos)}; }

void playNodeMove(const ModernNode& parent, const Move& move, ModernNode& child) {
    const Position& before = parent.pos;
    child.pos = before;
    child.terms = evalTermsAfterMove(before, parent.terms, move);
    const Piece p = before.board[move.from];
    const Piece c = before.board[move.to];
    Position& pos = child.pos;
    pos.ply += 1;
    pos.fiftyCount += 1;
    if (c != 0 || p == WhitePawn || p == BlackPawn) pos.fiftyCount = 0;
    playMoveOnBoard(pos, move);

    // The squares whose pieces changed: the mover's two, the taken piece's,
    // and those of a castling rook or a pawn taken en passant, all read off
    // the two boards.
    uint64_t key = parent.key ^ stateKey(before) ^ stateKey(pos);
    key ^= pieceKey(p, move.from) ^ pieceKey(c, move.to) ^ pieceKey(pos.board[move.to], move.to);
    const int32_t k = move.type;
    if (k >= CastleWhiteShort && k <= CastleBlackLong) {
        const Square row = p > 0 ? SquareA1 : SquareA8;
        for (Square s = row; s < row + 8; ++s)
            if (s != move.from && s != move.to) key ^= pieceKey(before.board[s], s) ^ pieceKey(pos.board[s], s);
    } else if (k == EnPassant) {
        const Square taken = p > 0 ? move.to + 10 : move.to - 10;
        key ^= pieceKey(before.board[taken], taken);
    }
    child.key = key;
    assert(child.key == positionKey(pos));
}

void playNullMove(const ModernNode& parent, ModernNode& child) {
    child = parent;
    Position& pos = child.pos;
    child.key ^= stateKey(pos);
    pos.side = static_cast<int16_t>(-pos.side);
    pos.epSquare = 0;
    pos.ply += 1;
    pos.fiftyCount += 1;
    child.key ^= stateKey(pos);
}

int gameHistoryKeys(const Position& pos, uint64_t* keys, int room) {
    const int32_t savedTop = undoTop, savedPly = searchPly;
    int back = pos.fiftyCount < undoTop ? pos.fiftyCount : undoTop;
    if (back > room) back = room;
    Position walk = pos;
    // Walked back newest first, written oldest first.
    for (int i = back - 1; i >= 0; --i) {
        unmakeMove(walk);
        keys[i] = positionKey(walk);
    }
    undoTop = savedTop;
    searchPly = savedPly;
    return back;
}
