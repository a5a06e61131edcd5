// Legal move generation in its fixed order, and the square-alignment table of
// which squares share a line.
// Owns alignment; reads the position and changes it only inside probes, and
// reads the ordering tables for the lists it scores.
#pragma once

#include <array>

#include "position/position.h"

// alignment[a][b]: the absolute ray step (1, 9, 10, 11) joining two playing squares
// on one line, 0 when they share none or are equal.
extern int32_t alignment[BoardSize][BoardSize];

// Fills the alignment table; called once at start-up.
void buildAlignment();

// Writes the legal moves of the side to move into the list from its first entry
// and returns their number. Sets from, to, captured and type of each move; the
// position is unchanged on return. Writes at most MoveListSize moves.
int generateMoves(Position& pos, Move* list);

// The number generateMoves would return, without writing any move.
int countMoves(Position& pos);

// countMoves summed over the positions the listed moves of the side to move
// lead to, as perft's last two levels: the square sets follow each move from
// the position's own instead of being read from every child's board.
uint64_t countMovesAfterEach(Position& pos, const Move* list, int n);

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

// Fills the view of the side to move; false when its king is not on its square.
bool readMoveView(const Position& pos, MoveView& view);

// readMoveView for the child a move leads to, given the view its parent had of
// the mover before it: a plain move's sets follow from the parent's, the rest
// are read from the child's board.
bool readChildView(const Position& child, const MoveView& parent, const Move& move, MoveView& view);

// generateMoves with each move's plainOrder in its order field, for a caller
// that already knows whether the side to move is in check (inCheck's answer),
// which spares the generator the test. Given the side to move's view, read on
// this board, the generator does not read the sets and pinned pieces again.
int generateScoredMoves(Position& pos, const MoveView* view, Move* list, int checked);

// The squares through which a plain move of the side to move can attack the
// other king, when that king is not attacked now: a plain move that neither
// leaves a square of `leaving` nor reaches one of `reaching` leaves it
// unattacked. `leaving` holds the first occupied square on each line from the
// king and every empty one before it; `reaching` those too, and the squares a
// knight attacks the king from. Both hold every square when the other king is
// not on its square, and until they are read.
struct CheckSquares {
    uint64_t leaving = ~uint64_t{0}, reaching = ~uint64_t{0};
};
CheckSquares readCheckSquares(const Position& pos, const MoveView& view);

// The square set bit of each playing square, -1 elsewhere.
inline constexpr std::array<int8_t, BoardSize> SquareBits = [] {
    std::array<int8_t, BoardSize> bits{};
    for (Square s = 0; s < BoardSize; ++s) bits[s] = isPlayingSquare(s) ? (s - 21) / 10 * 8 + (s - 21) % 10 : -1;
    return bits;
}();
constexpr int squareBit(Square s) { return SquareBits[s]; }

// False when the plain move (MoveNormal) cannot attack the other king.
inline bool mayGiveCheck(const CheckSquares& squares, const Move& move) {
    return ((squares.leaving >> squareBit(move.from)) | (squares.reaching >> squareBit(move.to))) & 1;
}

// For a side to move that is not in check, with its view: the legal moves from
// one square to another (four for a promotion, one per piece), in the
// generator's order and with the fields generateMoves sets. Returns their number.
int generateMovesBetween(Position& pos, const MoveView& view, Square from, Square to, Move* list);

// For a side to move that is not in check, with its view: the legal captures of
// the enemy pieces of the given kinds (bit k of the mask for kind k, 1 pawn to
// 5 queen), in no fixed order, a promotion four times. Returns their number;
// the list must hold MoveListSize moves.
int generateCapturesOf(Position& pos, const MoveView& view, uint32_t kinds, Move* list);
