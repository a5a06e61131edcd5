// The game state every other unit works on: squares, pieces, the Position and Move
// records, the move list, and the global undo stack and search-ply counter.
#include "position/position.h"

#include "position/scoretables.h"

// Sets a position to its starting state, answers questions about it and checks that its redundant
// fields agree with the board. The undo stack, its top and the search ply are globals outside the
// Position: resetGame leaves them as they are, and resetUndoStack clears the two counters
// separately.
Move undoStack[UndoStackSize];
int32_t undoTop = 0;
int32_t searchPly = 0;

namespace {
constexpr Piece X = OffBoard;
}

// clang-format off
const Piece emptyBoard[BoardSize] = {
    X, X, X, X, X, X, X, X, X, X,
    X, X, X, X, X, X, X, X, X, X,
    X, 0, 0, 0, 0, 0, 0, 0, 0, X,
    X, 0, 0, 0, 0, 0, 0, 0, 0, X,
    X, 0, 0, 0, 0, 0, 0, 0, 0, X,
    X, 0, 0, 0, 0, 0, 0, 0, 0, X,
    X, 0, 0, 0, 0, 0, 0, 0, 0, X,
    X, 0, 0, 0, 0, 0, 0, 0, 0, X,
    X, 0, 0, 0, 0, 0, 0, 0, 0, X,
    X, 0, 0, 0, 0, 0, 0, 0, 0, X,
    X, X, X, X, X, X, X, X, X, X,
    X, X, X, X, X, X, X, X, X, X,
};
// clang-format on

void resetUndoStack() {
    undoTop = 0;
    searchPly = 0;
}

void resetGame(Position& pos) {
    for (int s = 0; s < BoardSize; ++s) pos.board[s] = emptyBoard[s];
    // The square tables are global, so an endgame king table in use is dropped for every position,
    // not just this one.
    resetSquareTables();
    pos.whiteKingMoved = 0;
    pos.blackKingMoved = 0;
    pos.whiteRookHMoved = 0;
    pos.whiteRookAMoved = 0;
    pos.blackRookHMoved = 0;
    pos.blackRookAMoved = 0;
    pos.epSquare = 0;
    pos.ply = 0;
    pos.fiftyCount = 0;
    pos.side = 1;
}

int countMaterial(Position pos) {
    // Separate from the adjustable material table, with kings counting 0: a White rook against a
    // Black knight and pawn gives 500 - 300 - 100 = 100.
    static constexpr int fixedValue[7] = {0, 100, 300, 325, 500, 900, 0};
    int sum = 0;
    for (Square s = 21; s <= 98; ++s) {
        const Piece p = pos.board[s];
        // The loop also crosses border cells, whose code 7 would index past the table.
        if (p > 0 && p < OffBoard)
            sum += fixedValue[p];
        else if (p < 0)
            sum -= fixedValue[-p];
    }
    return sum;
}

bool canCastle(const Position& pos, CastlingRight right) {
    const bool white = right == CastlingRight::WhiteShort || right == CastlingRight::WhiteLong;
    const bool kingHome = white ? pos.whiteKing == SquareE1 : pos.blackKing == SquareE8;
    return kingHome && castlingRightKept(pos, right);
}

// White to move at ply 3 and Black to move at ply 4 both give 2.
int moveNumber(const Position& pos) { return pos.side == 1 ? (pos.ply + 1) / 2 : pos.ply / 2; }

bool positionIsConsistent(const Position& pos) {
    if (undoTop < 0 || undoTop > UndoStackSize) return false;
    if (pos.side != 1 && pos.side != -1) return false;
    int whiteKings = 0, blackKings = 0;
    Square whiteKing = 0, blackKing = 0;
    for (Square s = 0; s < BoardSize; ++s) {
        const Piece p = pos.board[s];
        if (!isPlayingSquare(s)) {
            if (p != OffBoard) return false;
            continue;
        }
        if (p < BlackKing || p > WhiteKing) return false;
        if (p == WhiteKing) ++whiteKings, whiteKing = s;
        if (p == BlackKing) ++blackKings, blackKing = s;
    }
    // With no king or several, no single square is the right one, so the field is not compared.
    if (whiteKings == 1 && pos.whiteKing != whiteKing) return false;
    if (blackKings == 1 && pos.blackKing != blackKing) return false;
    return true;
}
