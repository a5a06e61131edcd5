// Move notation as text: square names, coordinate move text, typed-move matching
// and game results.
#include "position/notation.h"

#include <cstring>

#include "position/attacks.h"
#include "position/movegen.h"

namespace {

char nameBuffer[SquareTextSize];

int findMove(const char* text, Position& pos, Move* matched) {
    MoveList list;
    const int n = generateMoves(pos, list);
    if (n == 0) return -1;
    const size_t length = strnlen(text, 5);
    if (length < 4) return -1;
    // Only square names: other characters would name squares by arithmetic alone.
    const bool ok = text[0] >= 'a' && text[0] <= 'h' && text[1] >= '1' && text[1] <= '8' && text[2] >= 'a' &&
                    text[2] <= 'h' && text[3] >= '1' && text[3] <= '8';
    if (!ok) return -1;
    const Square from = text[0] - 10 * text[1] + 484;
    const Square to = text[2] - 10 * text[3] + 484;
    int offset = 0;
    switch (length > 4 ? text[4] : '\0') {
        case 'R':
        case 'r': offset = 1; break;
        case 'B':
        case 'b': offset = 2; break;
        case 'N':
        case 'n': offset = 3; break;
        default: break;
    }
    for (int i = 0; i < n; ++i) {
        if (list[i].from != from || list[i].to != to) continue;
        // The four promotions of one pawn move follow each other as queen, rook,
        // bishop, knight. A letter after any other move is ignored, so it can
        // never select a neighbouring entry of the list.
        const int index = list[i].type <= EnPassant ? i : i + offset;
        if (index >= n) continue;
        if (matched != nullptr) *matched = list[index];
        return index;
    }
    return -1;
}

}  // namespace

int writeSquareName(Square s, char* out) {
    int n = 0;
    const int column = s % 10;
    if (column >= 1 && column <= 8) out[n++] = static_cast<char>('a' + column - 1);
    if (isInnerSquare(s) && column != 0 && column != 9) out[n++] = static_cast<char>('0' + 10 - s / 10);
    out[n] = '\0';
    return n;
}

const char* squareName(Square s) {
    writeSquareName(s, nameBuffer);
    return nameBuffer;
}

char promotionLetter(int32_t kind) {
    switch (kind) {
        case PromoteWhiteQueen:
        case PromoteBlackQueen: return 'q';
        case PromoteWhiteRook:
        case PromoteBlackRook: return 'r';
        case PromoteWhiteBishop:
        case PromoteBlackBishop: return 'b';
        case PromoteWhiteKnight:
        case PromoteBlackKnight: return 'n';
        default: return '\0';
    }
}

const char* moveText(const Move& move, char* out) {
    int n = writeSquareName(move.from, out);
    n += writeSquareName(move.to, out + n);
    if (const char letter = promotionLetter(move.type)) out[n++] = letter;
    out[n] = '\0';
    return out;
}

int matchMove(const char* text, Position pos, Move* matched) { return findMove(text, pos, matched); }

GameResult gameResult(const Position& pos) {
    if (!inCheck(pos)) return GameResult::Stalemate;
    if (attackedByWhite(pos, pos.blackKing)) return GameResult::WhiteMates;
    return GameResult::BlackMates;
}
