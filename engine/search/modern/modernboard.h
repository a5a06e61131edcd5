// The modern search's node: a position with its hash key and evaluation terms,
// and the copy-make that plays a move into a child node without touching the
// undo stack, so that every thread can play on its own copies. Owns the hash
// keys (read-only after start-up); reads modernEval.
#pragma once

#include <cstdint>

#include "position/position.h"
#include "search/modern/moderneval.h"

struct ModernNode {
    Position pos;
    uint64_t key;
    EvalTerms terms;
};

// The hash key of a position read from its whole board: pieces on squares,
// the side to move, the castling rights kept and the en-passant square.
uint64_t positionKey(const Position& pos);

// A node for the position, its key and terms read from the board.
ModernNode readNode(const Position& pos);

// Plays a legal move of the node's position into child; the parent is unchanged.
// The ply and fifty-move counts move on as makeMove moves them.
void playNodeMove(const ModernNode& parent, const Move& move, ModernNode& child);

// The node with the move passed to the other side (no en-passant square).
void playNullMove(const ModernNode& parent, ModernNode& child);

// The hash keys of the game's positions before the given one, oldest first,
// walked back from the moves on the undo stack; the given position's own key
// is not included. Returns how many were written, at most room, the most
// recent ones kept. Reads undoStack and undoTop, which it leaves as they were.
int gameHistoryKeys(const Position& pos, uint64_t* keys, int room);
