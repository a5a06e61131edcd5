// Move and board notation: square names, coordinate move text, the console board
// diagram, the annotated move list, typed-move matching and game results.
#include "position/notation.h"

#include <cstdio>
#include <cstring>

#include "frontend/log.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"

namespace {

char nameBuffer[3];

// Writes the parts of a square's name that exist into out; returns the length.
int nameOf(Square s, char* out) {
    int n = 0;
    const int column = s % 10;
    if (column >= 1 && column <= 8) out[n++] = static_cast<char>('a' + column - 1);
    if (isInnerSquare(s) && column != 0 && column != 9) out[n++] = static_cast<char>('0' + 10 - s / 10);
    out[n] = '\0';
    return n;
}

char promotionLetter(int32_t kind) {
    switch (kind) {
        case PromoteWhiteQueen: case PromoteBlackQueen: return 'q';
        case PromoteWhiteRook: case PromoteBlackRook: return 'r';
        case PromoteWhiteBishop: case PromoteBlackBishop: return 'b';
        case PromoteWhiteKnight: case PromoteBlackKnight: return 'n';
        default: return '\0';
    }
}

// Board cells and piece letters, white piece p at entry p, black piece p at 13 + p.
constexpr const char* Cells[13] = {" . ", "[P]", "[N]", "[B]", "[R]", "[Q]", "[K]",
                                   "{k}", "{q}", "{r}", "{b}", "{n}", "{p}"};
constexpr const char* Letters[13] = {"", "P", "N", "B", "R", "Q", "K", "k", "q", "r", "b", "n", "p"};

const char* cellOf(Piece p) {
    if (p >= 0 && p <= 6) return Cells[p];
    if (p >= -6 && p < 0) return Cells[13 + p];
    return " . ";
}

// Prints (or logs) the diagram rows and the file letters.
template <typename Write>
void writeDiagram(const Position& pos, Write write) {
    for (int rank = 8; rank >= 1; --rank) {
        write("\n\n%d   ", rank);
        for (int file = 0; file < 8; ++file) write("%s", cellOf(pos.board[10 * (10 - rank) + file + 1]));
    }
    write("\n\n    ");
    for (char file = 'a'; file <= 'h'; ++file) write("%2c ", file);
}

bool hasRight(const Position& pos, int32_t kingMoved, Square king, Square kingHome, Square corner, Piece rook,
              int32_t rookMoved) {
    return kingMoved == 0 && king == kingHome && pos.board[corner] == rook && rookMoved == 0;
}

int findMove(const char* text, Position& pos) {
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
        case 'R': case 'r': offset = 1; break;
        case 'B': case 'b': offset = 2; break;
        case 'N': case 'n': offset = 3; break;
        default: break;
    }
    for (int i = 0; i < n; ++i) {
        if (list[i].from != from || list[i].to != to) continue;
        // The four promotions of one pawn move follow each other as queen, rook,
        // bishop, knight. A letter after any other move is ignored, so it can
        // never select a neighbouring entry of the list.
        if (list[i].type <= EnPassant) return i;
        if (i + offset < n) return i + offset;
    }
    return -1;
}

}  // namespace

void printSquare(Square s) {
    char name[3];
    nameOf(s, name);
    std::fputs(name, stdout);
}

void logSquare(Square s) {
    char name[3];
    nameOf(s, name);
    logPrintf("%s", name);
}

void printSquarePair(Square s) {
    printSquare(s);
}

const char* squareName(Square s) {
    nameOf(s, nameBuffer);
    return nameBuffer;
}

void printPromotion(int32_t kind) {
    if (const char letter = promotionLetter(kind)) std::putchar(letter);
    std::fflush(stdout);
}

void logPromotion(int32_t kind) {
    if (const char letter = promotionLetter(kind)) logPrintf("%c", letter);
    logFlush();
}

void printMove(const Move& move) {
    printSquare(move.from);
    printSquare(move.to);
    printPromotion(move.type);
}

void logMove(const Move& move) {
    logSquare(move.from);
    logSquare(move.to);
    logPromotion(move.type);
}

void showBoard(Position pos) {
    writeDiagram(pos, [](const char* format, auto... args) { std::printf(format, args...); });
    std::printf("\n");
    if (pos.ply > 0) std::printf("\nply: %d", pos.side == 1 ? (pos.ply + 1) / 2 : pos.ply / 2);
    std::printf(", turn: %s", pos.side == 1 ? "white" : "black");
    std::printf("\ncastling: %c%c%c%c",
                hasRight(pos, pos.whiteKingMoved, pos.whiteKing, SquareE1, SquareA1, WhiteRook, pos.whiteRookAMoved)
                    ? 'Q' : '-',
                hasRight(pos, pos.whiteKingMoved, pos.whiteKing, SquareE1, SquareH1, WhiteRook, pos.whiteRookHMoved)
                    ? 'K' : '-',
                hasRight(pos, pos.blackKingMoved, pos.blackKing, SquareE8, SquareA8, BlackRook, pos.blackRookAMoved)
                    ? 'q' : '-',
                hasRight(pos, pos.blackKingMoved, pos.blackKing, SquareE8, SquareH8, BlackRook, pos.blackRookHMoved)
                    ? 'k' : '-');
    std::printf("\nwhite king: %s", squareName(pos.whiteKing));
    std::printf(" black king: %s", squareName(pos.blackKing));
    if (pos.epSquare != 0) std::printf("\nEP-field: %s", squareName(pos.epSquare));
}

void logBoard(Position pos) {
    writeDiagram(pos, [](const char* format, auto... args) { logPrintf(format, args...); });
    logPrintf("\n\n");
}

void printMoveList(Position pos, const Move* list, int count) {
    std::printf("\n");
    for (int i = 0; i < count; ++i) {
        const Move& m = list[i];
        const Piece p = pos.board[m.from];
        const bool pawn = p == WhitePawn || p == BlackPawn;
        const bool occupied = pos.board[m.to] != 0;
        if (!pawn && p >= -6 && p <= 6 && p != 0) std::fputs(Letters[p > 0 ? p : 13 + p], stdout);
        if (pawn && occupied) printSquarePair(m.from);
        if (m.type >= CastleWhiteShort && m.type <= CastleBlackLong)
            std::fputs(m.to == SquareG1 || m.to == SquareG8 ? " 0-0 " : " 0-0-0 ", stdout);
        if (occupied) std::putchar('x');
        if (m.type > EnPassant) {
            // A promotion names its square first, then the new piece in the mover's case.
            const char letter = promotionLetter(m.type);
            printSquarePair(m.to);
            std::putchar(m.type < PromoteBlackQueen ? letter - 'a' + 'A' : letter);
        } else if (m.type < CastleWhiteShort || m.captured != 0) {
            printSquarePair(m.to);
        }

        makeMove(pos, m);
        const int replies = countMoves(pos);
        const int attacked = inCheck(pos);
        if (attacked && replies > 0) std::putchar('+');
        else if (attacked) std::putchar('#');
        else if (replies == 0) std::putchar('S');
        unmakeMove(pos);
        std::putchar(' ');
    }
    std::printf("\n");
}

int matchMove(const char* text, Position pos) {
    return findMove(text, pos);
}

GameResult gameResult(const Position& pos) {
    if (!inCheck(pos)) return GameResult::Stalemate;
    if (attackedByWhite(pos, pos.blackKing)) return GameResult::WhiteMates;
    return GameResult::BlackMates;
}
