// Reading a position from FEN text and writing the first four FEN fields of one.
#include "position/fen.h"

#include <cstring>
#include <initializer_list>

namespace {

Piece pieceOfLetter(char c) {
    switch (c) {
        case 'K': return WhiteKing;
        case 'Q': return WhiteQueen;
        case 'R': return WhiteRook;
        case 'B': return WhiteBishop;
        case 'N': return WhiteKnight;
        case 'P': return WhitePawn;
        case 'k': return BlackKing;
        case 'q': return BlackQueen;
        case 'r': return BlackRook;
        case 'b': return BlackBishop;
        case 'n': return BlackKnight;
        case 'p': return BlackPawn;
        default: return 0;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isFileLetter(char c) { return c >= 'a' && c <= 'h'; }

// Names in each king field the square where that side's king stands, 0 when it
// has none. Of several kings of one side only one stays on the board: the one
// the field names (the last placed), else the first from a8 on.
void settleKing(Position& pos, Square& field, Piece king) {
    const bool fieldHolds = isPlayingSquare(field) && pos.board[field] == king;
    Square kept = fieldHolds ? field : 0;
    for (Square s = 21; s <= 98; ++s) {
        if (pos.board[s] != king || s == kept) continue;
        if (kept == 0)
            kept = s;
        else
            pos.board[s] = 0;
    }
    field = kept;
}

// Drops the castling rights whose king or rook is not at home, and an
// en-passant square that no double step can have left: on the wrong rank for
// the side to move, not empty, or without the enemy pawn in front of it.
void dropImpossibleRights(Position& pos) {
    const BoardCell* b = pos.board;
    if (b[SquareE1] != WhiteKing) pos.whiteKingMoved = 1;
    if (b[SquareE8] != BlackKing) pos.blackKingMoved = 1;
    for (const Square corner : {SquareH1, SquareA1, SquareH8, SquareA8})
        if (b[corner] != homeRookOf(corner)) *rookCounterOf(pos, corner) = 1;

    const Square ep = pos.epSquare;
    if (ep == 0) return;
    const bool rankFits = pos.side == 1 ? ep >= 41 && ep <= 48 : ep >= 71 && ep <= 78;
    if (!rankFits || b[ep] != 0 || b[ep + 10 * pos.side] != -pos.side) pos.epSquare = 0;
}

// The part of the text still to read; every field reader moves it on.
struct FenText {
    const char* c;
    const char* end;

    bool at(char letter) const { return c < end && *c == letter; }
    void skip(const char* set) {
        while (c < end && std::strchr(set, *c) != nullptr) ++c;
    }
    // A run of digits, its value held below 10^9.
    int number() {
        int value = 0;
        while (c < end && isDigit(*c)) {
            if (value < 100000000) value = value * 10 + (*c - '0');
            ++c;
        }
        return value;
    }
};

// Placement, onto a scratch board; the king fields name the last king placed.
void readPlacement(FenText& text, Piece* scratch, Position& pos) {
    Square square = 21, nextRank = 31;
    for (int read = 0; text.c < text.end && square < 99 && read < 100; ++read, ++text.c) {
        const char c = *text.c;
        if (isDigit(c)) {
            square += c - '0';
        } else if (const Piece p = pieceOfLetter(c); p != 0) {
            scratch[square] = p;
            if (p == WhiteKing) pos.whiteKing = square;
            if (p == BlackKing) pos.blackKing = square;
            square += 1;
        } else if (c == '/') {
            square = nextRank;
            nextRank += 10;
        }
        // Carry the pointer over the border to the next rank, never past the board.
        while (square < 99 && scratch[square] == OffBoard) square += 1;
    }
}

void readSideToMove(FenText& text, Position& pos) {
    text.skip(" ");
    if (text.at('w')) {
        pos.side = 1, ++text.c;
    } else if (text.at('b')) {
        pos.side = -1, ++text.c;
    }
}

// Castling, in the fixed order K, Q, k, q.
void readCastling(FenText& text, Position& pos) {
    text.skip(" ");
    if (text.at('K')) pos.whiteKingMoved = *rookCounterOf(pos, SquareH1) = 0, ++text.c;
    if (text.at('Q')) pos.whiteKingMoved = *rookCounterOf(pos, SquareA1) = 0, ++text.c;
    if (text.at('k')) pos.blackKingMoved = *rookCounterOf(pos, SquareH8) = 0, ++text.c;
    if (text.at('q')) pos.blackKingMoved = *rookCounterOf(pos, SquareA8) = 0, ++text.c;
    text.skip(" -");
}

// En passant: a full square, or a file letter alone taken from the side to move.
void readEnPassant(FenText& text, Position& pos) {
    const char*& c = text.c;
    if (c + 1 < text.end && isFileLetter(c[0]) && (c[1] == '3' || c[1] == '6')) {
        pos.epSquare = (c[1] == '3' ? 71 : 41) + (c[0] - 'a');
        c += 2;
    }
    if (c + 1 < text.end && isFileLetter(c[0]) && c[1] == ' ') {
        pos.epSquare = (pos.side == 1 ? 41 : 71) + (c[0] - 'a');
        c += 2;
    }
    text.skip(" -");
}

void readHalfMoveClock(FenText& text, Position& pos) {
    if (text.c < text.end && isDigit(*text.c)) {
        pos.fiftyCount = text.number();
        if (text.c < text.end) ++text.c;
    }
    text.skip(" -");
}

// The full-move number, and from it the half-move number of the game.
void readMoveNumber(FenText& text, Position& pos) {
    const int moveNumber = text.number();
    if (moveNumber > 0)
        pos.ply = pos.side == 1 ? 2 * moveNumber - 1 : 2 * moveNumber;
    else
        pos.ply = pos.side == 1 ? 1 : 2;
}

}  // namespace

void readFen(Position& pos, const char* text) {
    // Defaults: no castling, White to move, first move of the game.
    pos.whiteKingMoved = pos.blackKingMoved = 1;
    for (const Square corner : {SquareH1, SquareA1, SquareH8, SquareA8}) *rookCounterOf(pos, corner) = 1;
    pos.ply = 1;
    pos.side = 1;
    pos.epSquare = 0;
    pos.fiftyCount = 0;

    // Skip the command word, then look at a bounded piece of what remains.
    size_t length = std::strlen(text);
    if (length > 0 && text[0] == 's') {
        const size_t skipped = length < 8 ? length : 8;
        text += skipped;
        length -= skipped;
    }
    if (length > 142) length = 142;
    FenText fen{text, text + length};

    Piece scratch[BoardSize];
    std::memcpy(scratch, emptyBoard, sizeof scratch);
    readPlacement(fen, scratch, pos);
    readSideToMove(fen, pos);
    readCastling(fen, pos);
    readEnPassant(fen, pos);
    readHalfMoveClock(fen, pos);
    readMoveNumber(fen, pos);

    for (Square s = 21; s <= 98; ++s)
        if (scratch[s] != OffBoard) pos.board[s] = scratch[s];

    // Set-up: what the text says must agree with the board it gave.
    settleKing(pos, pos.whiteKing, WhiteKing);
    settleKing(pos, pos.blackKing, BlackKing);
    dropImpossibleRights(pos);
}

void writeFen(const Position& pos, char* buffer) {
    static constexpr char Letters[] = "kqrbnp.PNBRQK";  // indexed by piece code + 6
    char* out = buffer;
    for (int rank = 8; rank >= 1; --rank) {
        int emptyRun = 0;
        for (int file = 0; file < 8; ++file) {
            const Piece p = pos.board[10 * (10 - rank) + file + 1];
            if (p == 0 || p < -6 || p > 6) {
                ++emptyRun;
                continue;
            }
            if (emptyRun > 0) *out++ = static_cast<char>('0' + emptyRun), emptyRun = 0;
            *out++ = Letters[p + 6];
        }
        if (emptyRun > 0) *out++ = static_cast<char>('0' + emptyRun);
        if (rank > 1) *out++ = '/';
    }
    *out++ = ' ';
    *out++ = pos.side == 1 ? 'w' : 'b';
    *out++ = ' ';

    const char* const castlingStart = out;
    if (canCastle(pos, CastlingRight::WhiteShort)) *out++ = 'K';
    if (canCastle(pos, CastlingRight::WhiteLong)) *out++ = 'Q';
    if (canCastle(pos, CastlingRight::BlackShort)) *out++ = 'k';
    if (canCastle(pos, CastlingRight::BlackLong)) *out++ = 'q';
    if (out == castlingStart) *out++ = '-';
    *out++ = ' ';

    if (pos.epSquare == 0) {
        *out++ = '-';
    } else {
        *out++ = static_cast<char>('a' + pos.epSquare % 10 - 1);
        *out++ = static_cast<char>('0' + 10 - pos.epSquare / 10);
    }
    *out++ = ' ';
    *out = '\0';
}
