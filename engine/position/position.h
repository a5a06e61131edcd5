// The game state every other unit works on: squares, pieces, the Position and Move
// records, the move list, and the global undo stack and search-ply counter.
// Owns undoStack, undoTop and searchPly; resetGame also resets the square tables.
#pragma once

#include <cstdint>
#include <type_traits>

using Square = int32_t;
using Piece = int32_t;

constexpr Piece OffBoard = 7;
constexpr Piece WhitePawn = 1, WhiteKnight = 2, WhiteBishop = 3, WhiteRook = 4, WhiteQueen = 5, WhiteKing = 6;
constexpr Piece BlackPawn = -1, BlackKnight = -2, BlackBishop = -3, BlackRook = -4, BlackQueen = -5, BlackKing = -6;

constexpr Square SquareA8 = 21, SquareC8 = 23, SquareD8 = 24, SquareE8 = 25, SquareF8 = 26, SquareG8 = 27,
                 SquareH8 = 28;
constexpr Square SquareA1 = 91, SquareB1 = 92, SquareC1 = 93, SquareD1 = 94, SquareE1 = 95, SquareF1 = 96,
                 SquareG1 = 97, SquareH1 = 98;
constexpr Square SquareB8 = 22;
constexpr int BoardSize = 120;

// True for the 64 squares of the playing area.
constexpr bool isPlayingSquare(Square s) { return s >= 21 && s <= 98 && s % 10 != 0 && s % 10 != 9; }

// A square that every table lookup around it (knight jumps, pawn and king steps)
// keeps inside the board array. Playing squares all qualify; 0 (no square) does not.
constexpr bool isInnerSquare(Square s) { return static_cast<uint32_t>(s - 21) <= 77u; }

// One board square as the position stores it: a piece code in a byte, read and
// written as a Piece. Small cells keep the position, which the search copies at
// every node, a few cache lines long.
struct BoardCell {
    int8_t code;

    constexpr operator Piece() const { return code; }
    constexpr BoardCell& operator=(Piece p) {
        code = static_cast<int8_t>(p);
        return *this;
    }
};
static_assert(sizeof(BoardCell) == 1 && std::is_trivially_copyable_v<BoardCell>);

struct Position {
    BoardCell board[BoardSize];
    Square whiteKing;
    Square blackKing;
    int16_t epSquare;        // a square, 0 for none
    int16_t side;            // 1 White, -1 Black
    int32_t whiteKingMoved;  // counts of moves made
    int32_t blackKingMoved;
    int32_t whiteRookHMoved;
    int32_t whiteRookAMoved;
    int32_t blackRookHMoved;
    int32_t blackRookAMoved;
    int32_t score;
    int32_t ply;
    int32_t fiftyCount;
};
static_assert(std::is_trivially_copyable_v<Position>);
static_assert(sizeof(Position) <= 168, "the search copies the position at every node");

enum MoveKind : int32_t {
    MoveNormal = 0,
    CastleWhiteShort = 2,
    CastleWhiteLong = 3,
    CastleBlackShort = 4,
    CastleBlackLong = 5,
    EnPassant = 6,
    PromoteWhiteQueen = 7,
    PromoteWhiteRook = 8,
    PromoteWhiteBishop = 9,
    PromoteWhiteKnight = 10,
    PromoteBlackQueen = 17,
    PromoteBlackRook = 18,
    PromoteBlackBishop = 19,
    PromoteBlackKnight = 20,
};

struct Move {
    Square from;
    Square to;
    Piece captured;
    int32_t order;
    int32_t type;
    int32_t savedScore;
};
static_assert(std::is_trivially_copyable_v<Move>);

// Room for every legal move of any position that can arise in a game. The generator
// stops writing at this bound, so odd set-ups (a board full of queens) cannot overrun it.
constexpr int MoveListSize = 256;
using MoveList = Move[MoveListSize];

// The undo stack holds the moves of the game plus those of the search below it.
// Front ends refuse further game moves once fewer than UndoSearchReserve entries
// remain, so the deepest search always finds room.
constexpr int UndoStackSize = 4096;
constexpr int UndoSearchReserve = 256;

extern Move undoStack[UndoStackSize];
extern int32_t undoTop;
extern int32_t searchPly;

extern const Piece emptyBoard[BoardSize];

// True while a front end may still add a move of the game to the undo stack.
inline bool undoStackHasRoom() { return undoTop < UndoStackSize - UndoSearchReserve; }

// Empties the undo stack and the ply counter; for tests and program start.
void resetUndoStack();

// Puts the position into the new-game state: empty board, square tables back to
// their defaults, no moves made, White to move. The king squares keep their values.
void resetGame(Position& pos);

// The four castling rights, each named by its side and the wing of its rook.
enum class CastlingRight { WhiteShort, WhiteLong, BlackShort, BlackLong };

// The counter of moves made by the rook that starts on the corner s, and of
// captures on that corner; null on every other square.
inline int32_t* rookCounterOf(Position& pos, Square s) {
    switch (s) {
        case SquareA1: return &pos.whiteRookAMoved;
        case SquareH1: return &pos.whiteRookHMoved;
        case SquareA8: return &pos.blackRookAMoved;
        case SquareH8: return &pos.blackRookHMoved;
        default: return nullptr;
    }
}
inline const int32_t* rookCounterOf(const Position& pos, Square s) {
    return rookCounterOf(const_cast<Position&>(pos), s);
}

// The rook that starts on a corner: White's on rank 1, Black's on rank 8.
constexpr Piece homeRookOf(Square corner) { return corner > SquareH8 ? WhiteRook : BlackRook; }

// The corner a castling right's rook starts on.
constexpr Square rookCornerOf(CastlingRight right) {
    constexpr Square Corners[4] = {SquareH1, SquareA1, SquareH8, SquareA8};
    return Corners[static_cast<int>(right)];
}

// True while neither the king nor the right's rook has moved and the rook still
// stands on its corner; the king's square is not looked at.
inline bool castlingRightKept(const Position& pos, CastlingRight right) {
    const Square corner = rookCornerOf(right);
    const Piece rook = homeRookOf(corner);
    const int32_t kingMoved = rook == WhiteRook ? pos.whiteKingMoved : pos.blackKingMoved;
    return pos.board[corner] == rook && kingMoved == 0 && *rookCounterOf(pos, corner) == 0;
}
// A kept right whose king also stands on its home square: the right a FEN text
// and the board display show.
bool canCastle(const Position& pos, CastlingRight right);

// The move number of the position's ply count, as a FEN text and the board
// display give it.
int moveNumber(const Position& pos);

// Material balance in centipawns with fixed piece values, White minus Black.
int countMaterial(Position pos);

// The position's own consistency, for assertions: the borders hold OffBoard and
// the playing squares piece codes, a side's king field names the square of its
// king when it has exactly one, the side to move is one of the two, and
// the undo stack top is within the stack.
bool positionIsConsistent(const Position& pos);
