// What the fuzz harnesses share: engine set-up once per process, positions
// from fuzz input, a board sanity check, and a failure report that aborts so
// that libFuzzer keeps the input.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "position/fen.h"
#include "position/movegen.h"
#include "position/position.h"
#include "search/evaluation.h"

// Prints what went wrong, with the FEN text that set up the position, and aborts.
[[noreturn]] inline void fail(const std::string& fen, const char* format, ...) {
    std::fprintf(stderr, "\n==== fuzz check failed for FEN \"%s\": ", fen.c_str());
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fprintf(stderr, "\n");
    std::abort();
}

// The tables every unit expects, as the program sets them at start-up.
inline void setUpEngineTables() {
    resetUndoStack();
    resetMaterialValues();
    resetSquareTables();
    buildAlignment();
}

// A position as the console's setboard leaves it: the start position first, as
// at program start, then the text read over it.
inline Position positionFromText(const std::string& text) {
    Position pos{};
    resetGame(pos);
    readFen(pos, StartPositionText);
    readFen(pos, text.c_str());
    resetUndoStack();
    setupEvaluation(pos);
    return pos;
}

struct PieceCounts {
    int pieces[2] = {0, 0};  // White, Black
    int kings[2] = {0, 0};
};

// Counts the pieces of each side on the playing squares, after checking that
// every playing square holds a piece code and every border square the border.
inline PieceCounts countPieces(const Position& pos, const std::string& fen, const char* when) {
    PieceCounts counts;
    for (Square s = 0; s < BoardSize; ++s) {
        const Piece p = pos.board[s];
        if (!isPlayingSquare(s)) {
            if (p != OffBoard) fail(fen, "%s: border square %d holds %d", when, s, p);
            continue;
        }
        if (p < -6 || p > 6) fail(fen, "%s: square %d holds %d", when, s, p);
        if (p == 0) continue;
        const int side = p > 0 ? 0 : 1;
        counts.pieces[side] += 1;
        if (p == WhiteKing || p == BlackKing) counts.kings[side] += 1;
    }
    return counts;
}

// The coordinate text of a move as the engine prints it: e2e4, e7e8q.
inline std::string moveText(const Move& m) {
    auto square = [](Square s) {
        std::string name;
        name += static_cast<char>('a' + s % 10 - 1);
        name += static_cast<char>('0' + 10 - s / 10);
        return name;
    };
    std::string text = square(m.from) + square(m.to);
    switch (m.type) {
        case PromoteWhiteQueen:
        case PromoteBlackQueen: text += 'q'; break;
        case PromoteWhiteRook:
        case PromoteBlackRook: text += 'r'; break;
        case PromoteWhiteBishop:
        case PromoteBlackBishop: text += 'b'; break;
        case PromoteWhiteKnight:
        case PromoteBlackKnight: text += 'n'; break;
        default: break;
    }
    return text;
}

// Faults already known and being mended elsewhere that a run may step around,
// named in ZELK_FUZZ_KNOWN (comma-separated), so that it can look for others:
//   castling   positions whose castling counters grant a right with the king off its square
//   enpassant  positions whose en-passant square has no enemy pawn to take
inline bool knownFault(const char* name) {
    const char* list = std::getenv("ZELK_FUZZ_KNOWN");
    if (list == nullptr) return false;
    const std::string names = std::string(",") + list + ",";
    return names.find(std::string(",") + name + ",") != std::string::npos;
}

// True when a set-up holds one of the known faults that the run steps around.
inline bool stepsAroundKnownFault(const Position& pos) {
    if (knownFault("castling")) {
        const bool white = pos.whiteKingMoved == 0 && (pos.whiteRookHMoved == 0 || pos.whiteRookAMoved == 0);
        const bool black = pos.blackKingMoved == 0 && (pos.blackRookHMoved == 0 || pos.blackRookAMoved == 0);
        if (white && (pos.whiteKing != SquareE1 || pos.board[SquareE1] != WhiteKing)) return true;
        if (black && (pos.blackKing != SquareE8 || pos.board[SquareE8] != BlackKing)) return true;
    }
    if (knownFault("enpassant") && pos.epSquare != 0) {
        const Square behind = pos.epSquare + (pos.side == 1 ? 10 : -10);
        const Piece pawn = pos.side == 1 ? BlackPawn : WhitePawn;
        const bool rankOk =
            pos.side == 1 ? pos.epSquare >= 41 && pos.epSquare <= 48 : pos.epSquare >= 71 && pos.epSquare <= 78;
        if (!rankOk || pos.board[pos.epSquare] != 0 || pos.board[behind] != pawn) return true;
    }
    return false;
}
