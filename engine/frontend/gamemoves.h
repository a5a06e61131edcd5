// The game-move step every command loop shares: a typed or GUI move matched and
// made on the game position, and the engine's own move, each only while the
// undo stack has room. Writes the game position and the undo stack.
#pragma once

#include "position/position.h"

// What became of a typed or GUI move.
enum class GameMove {
    Played,
    NoMatch,  // names no legal move
    NoRoom,   // the game is too long: the move is not played
};

// Plays a typed or GUI move on the game position: the text matched against the
// legal moves and the move made while the undo stack has room for it. With
// roomForReply, a move that would leave no room for the engine's answer is
// taken back again.
GameMove playGameMove(Position& pos, const char* text, bool roomForReply);

// Plays a GUI's move as playGameMove does, when its text has the protocols'
// form alone: from and to square, and a lower-case promotion letter exactly
// when the move promotes. Any other text names no move.
GameMove playProtocolMove(Position& pos, const char* text, bool roomForReply);

// Plays the engine's own move on the game position when the undo stack has room
// for it, as every move of the game must; false when it has none.
bool playEngineMove(Position& pos, const Move& move);
