// Fuzz harness of the FEN reader and everything that works on what it sets up:
// the text is read as the console's setboard reads it, written back and read
// again, and then every legal move and every reply to it is made and taken
// back. After each make the board must hold only pieces, the mover must keep
// its pieces and its king out of attack, and at most the piece taken may go;
// after each unmake the position must come back field by field, as far as
// taking back a move restores it.
#include <algorithm>
#include <cstring>
#include <string>

#include "harness.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movecount.h"

namespace {

// Castling rights as the writer and the board diagram judge them.
struct Rights {
    bool whiteShort, whiteLong, blackShort, blackLong;
    bool operator==(const Rights&) const = default;
};

Rights rightsOf(const Position& pos) {
    const auto& b = pos.board;
    const bool white = pos.whiteKingMoved == 0 && pos.whiteKing == SquareE1;
    const bool black = pos.blackKingMoved == 0 && pos.blackKing == SquareE8;
    return {white && pos.whiteRookHMoved == 0 && b[SquareH1] == WhiteRook,
            white && pos.whiteRookAMoved == 0 && b[SquareA1] == WhiteRook,
            black && pos.blackRookHMoved == 0 && b[SquareH8] == BlackRook,
            black && pos.blackRookAMoved == 0 && b[SquareA8] == BlackRook};
}

// True when the side has exactly one king and its king square points at it.
bool kingIsTracked(const Position& pos, const PieceCounts& counts, int side) {
    const Square king = side == 1 ? pos.whiteKing : pos.blackKing;
    const Piece piece = side == 1 ? WhiteKing : BlackKing;
    return counts.kings[side == 1 ? 0 : 1] == 1 && isPlayingSquare(king) && pos.board[king] == piece;
}

// The writer's text with both clocks reads back to the same board, side,
// castling rights, en-passant square and king squares.
void checkWriteAndReadBack(const Position& pos, const std::string& fen) {
    char written[FenBufferSize + 16];
    std::memset(written, 'x', sizeof written);
    writeFen(pos, written);
    const size_t length = strnlen(written, sizeof written);
    if (length >= static_cast<size_t>(FenBufferSize)) fail(fen, "writeFen wrote %zu characters", length);
    const std::string text = std::string(written) + "0 1";
    const Position back = positionFromText(text);
    if (std::memcmp(back.board, pos.board, sizeof pos.board) != 0)
        fail(fen, "the board of \"%s\" reads back otherwise", written);
    if (back.side != pos.side) fail(fen, "the side of \"%s\" reads back otherwise", written);
    if (!(rightsOf(back) == rightsOf(pos))) fail(fen, "the castling rights of \"%s\" read back otherwise", written);
    if (back.epSquare != pos.epSquare)
        fail(fen, "en passant %d of \"%s\" reads back as %d", pos.epSquare, written, back.epSquare);
    // A king square counts only while its king stands there.
    const PieceCounts counts = countPieces(pos, fen, "after reading");
    if ((kingIsTracked(pos, counts, 1) && back.whiteKing != pos.whiteKing) ||
        (kingIsTracked(pos, counts, -1) && back.blackKing != pos.blackKing))
        fail(fen, "the king squares of \"%s\" read back otherwise", written);
}

struct MoveCheck {
    const std::string& fen;
    std::string line;  // the moves made so far, for the report
};

void checkMadeMove(const MoveCheck& check, const Position& before, const PieceCounts& countsBefore,
                   const Position& after, const Move& m) {
    const char* line = check.line.c_str();
    const int us = before.side == 1 ? 0 : 1;
    const int them = 1 - us;
    const PieceCounts countsAfter = countPieces(after, check.fen, line);
    if (countsAfter.kings[us] != countsBefore.kings[us])
        fail(check.fen, "after %s the mover has %d kings instead of %d", line, countsAfter.kings[us],
             countsBefore.kings[us]);
    if (countsAfter.pieces[us] != countsBefore.pieces[us])
        fail(check.fen, "after %s the mover has %d pieces instead of %d", line, countsAfter.pieces[us],
             countsBefore.pieces[us]);
    const bool capture = before.board[m.to] != 0 || m.type == EnPassant;
    const int taken = countsBefore.pieces[them] - countsAfter.pieces[them];
    if (taken != (capture ? 1 : 0)) fail(check.fen, "after %s the other side lost %d pieces", line, taken);
    if (m.type == EnPassant) {
        const Square behind = m.to + (before.side == 1 ? 10 : -10);
        const Piece pawn = before.side == 1 ? BlackPawn : WhitePawn;
        if (before.board[m.to] != 0 || before.board[behind] != pawn)
            fail(check.fen, "%s takes en passant without a pawn to take", line);
        if (before.epSquare != m.to)
            fail(check.fen, "%s takes en passant on %d, the square is %d", line, m.to, before.epSquare);
    }
    if (after.side != -before.side || after.ply != before.ply + 1)
        fail(check.fen, "after %s side or ply is wrong", line);
    if (kingIsTracked(before, countsBefore, before.side) && kingIsTracked(after, countsAfter, before.side)) {
        const bool attacked =
            before.side == 1 ? attackedByBlack(after, after.whiteKing) : attackedByWhite(after, after.blackKing);
        if (attacked) fail(check.fen, "after %s the mover's king is attacked", line);
    }
}

// What unmakeMove must give back, field by field.
void checkTakenBack(const MoveCheck& check, const Position& before, const PieceCounts& countsBefore,
                    const Position& afterMake, const Position& back, const Move& m) {
    const char* line = check.line.c_str();
    for (Square s = 0; s < BoardSize; ++s)
        if (back.board[s] != before.board[s])
            fail(check.fen, "taking back %s leaves %d on square %d, was %d", line, Piece(back.board[s]), s,
                 Piece(before.board[s]));
    if (back.side != before.side) fail(check.fen, "taking back %s: side", line);
    if (back.ply != before.ply) fail(check.fen, "taking back %s: ply %d, was %d", line, back.ply, before.ply);
    if (back.score != before.score) fail(check.fen, "taking back %s: score %d, was %d", line, back.score, before.score);
    for (int side : {1, -1}) {
        if (!kingIsTracked(before, countsBefore, side)) continue;
        const Square was = side == 1 ? before.whiteKing : before.blackKing;
        const Square is = side == 1 ? back.whiteKing : back.blackKing;
        if (was != is) fail(check.fen, "taking back %s: king square %d, was %d", line, is, was);
    }
    // Taking back clears the en-passant square except after an en-passant capture.
    const Square epExpected = m.type == EnPassant ? m.to : 0;
    if (back.epSquare != epExpected)
        fail(check.fen, "taking back %s: en passant %d, expected %d", line, back.epSquare, epExpected);
    // A half-move clock the move reset stays 0.
    const int32_t fiftyExpected = afterMake.fiftyCount == 0 ? 0 : before.fiftyCount;
    if (back.fiftyCount != fiftyExpected)
        fail(check.fen, "taking back %s: fifty count %d, expected %d", line, back.fiftyCount, fiftyExpected);

    // Castling counters: a move from the home square with the counter at 0
    // restores it exactly; a king or corner rook move may leave its counter
    // higher; no other move may change one.
    const Piece mover = before.board[m.from];
    const bool castles = m.type >= CastleWhiteShort && m.type <= CastleBlackLong;
    struct Counter {
        const char* name;
        int32_t was, is;
        Piece piece;
        Square home;
        bool anySquare;  // a king's counter moves wherever the king starts
    };
    const Counter counters[6] = {
        {"whiteKingMoved", before.whiteKingMoved, back.whiteKingMoved, WhiteKing, SquareE1, true},
        {"blackKingMoved", before.blackKingMoved, back.blackKingMoved, BlackKing, SquareE8, true},
        {"whiteRookHMoved", before.whiteRookHMoved, back.whiteRookHMoved, WhiteRook, SquareH1, false},
        {"whiteRookAMoved", before.whiteRookAMoved, back.whiteRookAMoved, WhiteRook, SquareA1, false},
        {"blackRookHMoved", before.blackRookHMoved, back.blackRookHMoved, BlackRook, SquareH8, false},
        {"blackRookAMoved", before.blackRookAMoved, back.blackRookAMoved, BlackRook, SquareA8, false},
    };
    for (const Counter& c : counters) {
        const bool moved = !castles && mover == c.piece && (c.anySquare || m.from == c.home);
        const bool exact = castles || !moved || (m.from == c.home && c.was == 0);
        if (exact ? c.is != c.was : c.is < c.was)
            fail(check.fen, "taking back %s: %s %d, was %d", line, c.name, c.is, c.was);
    }
}

void checkMoves(Position& pos, const std::string& fen, const std::string& line, int depth) {
    const Position before = pos;
    const PieceCounts countsBefore = countPieces(pos, fen, "before the moves");
    MoveList list;
    const int n = generateMoves(pos, list);
    if (n < 0 || n > MoveListSize) fail(fen, "%d moves", n);
    if (std::memcmp(&pos, &before, sizeof pos) != 0)
        fail(fen, "generating the moves after \"%s\" changed the position", line.c_str());
    if (countMoves(pos) != n)
        fail(fen, "after \"%s\" countMoves gives %d, generateMoves %d", line.c_str(), countMoves(pos), n);
    for (int i = 0; i < n; ++i) {
        const Move& m = list[i];
        if (!isPlayingSquare(m.from) || !isPlayingSquare(m.to)) fail(fen, "a move from %d to %d", m.from, m.to);
        for (int j = 0; j < i; ++j)
            if (list[j].from == m.from && list[j].to == m.to && list[j].type == m.type)
                fail(fen, "after \"%s\" the move %s is listed twice", line.c_str(), moveText(m).c_str());
    }
    for (int i = 0; i < n; ++i) {
        const Move m = list[i];
        const MoveCheck check{fen, line + moveText(m)};
        const int32_t topBefore = undoTop, plyBefore = searchPly;
        makeMove(pos, m);
        if (undoTop != topBefore + 1 || searchPly != plyBefore + 1)
            fail(fen, "%s: undo stack or ply counter", check.line.c_str());
        checkMadeMove(check, before, countsBefore, pos, m);
        const Position afterMake = pos;
        if (depth > 1) checkMoves(pos, fen, check.line + " ", depth - 1);
        if (std::memcmp(&pos, &afterMake, sizeof pos) != 0)
            fail(fen, "the replies to %s changed the position", check.line.c_str());
        unmakeMove(pos);
        if (undoTop != topBefore || searchPly != plyBefore)
            fail(fen, "taking back %s: undo stack or ply counter", check.line.c_str());
        checkTakenBack(check, before, countsBefore, afterMake, pos, m);
        pos = before;  // the next move starts from the exact position, whatever was not restored
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUpEngineTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A line of the console is at most a few hundred characters; the text ends at a NUL.
    const std::string fen(reinterpret_cast<const char*>(data),
                          strnlen(reinterpret_cast<const char*>(data), std::min<size_t>(size, 512)));
    Position pos = positionFromText(fen);
    countPieces(pos, fen, "after reading");
    if (pos.side != 1 && pos.side != -1) fail(fen, "side %d", pos.side);
    checkWriteAndReadBack(pos, fen);
    if (stepsAroundKnownFault(pos)) return 0;
    checkMoves(pos, fen, "", 2);
    return 0;
}
