// The game-move step: typed, GUI and engine moves on the game position.
#include "frontend/gamemoves.h"

#include <cstring>

#include "position/makemove.h"
#include "position/notation.h"

bool playEngineMove(Position& pos, const Move& move) {
    if (!undoStackHasRoom()) return false;
    makeMove(pos, move);
    return true;
}

GameMove playGameMove(Position& pos, const char* text, bool roomForReply) {
    Move move;
    if (matchMove(text, pos, &move) == -1) return GameMove::NoMatch;
    if (!undoStackHasRoom()) return GameMove::NoRoom;
    makeMove(pos, move);
    if (roomForReply && !undoStackHasRoom()) {
        unmakeMove(pos);
        return GameMove::NoRoom;
    }
    return GameMove::Played;
}

GameMove playProtocolMove(Position& pos, const char* text, bool roomForReply) {
    const size_t length = std::strlen(text);
    if (length != 4 && length != 5) return GameMove::NoMatch;
    Move move;
    if (matchMove(text, pos, &move) == -1) return GameMove::NoMatch;
    // The text must be the move's own, letter for letter.
    char own[MoveTextSize];
    if (std::strcmp(moveText(move, own), text) != 0) return GameMove::NoMatch;
    return playGameMove(pos, text, roomForReply);
}
