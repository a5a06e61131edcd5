// What the front ends show of a position and its moves: texts on standard
// output and in the log, the board diagram and the annotated move list.
#include "frontend/display.h"

#include <cstdio>

#include "frontend/log.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movecount.h"
#include "position/movegen.h"
#include "position/notation.h"

namespace {

// Board cells and piece letters, white piece p at entry p, black piece p at 13 + p.
constexpr const char* Cells[13] = {" . ", "[P]", "[N]", "[B]", "[R]", "[Q]", "[K]",
                                   "{k}", "{q}", "{r}", "{b}", "{n}", "{p}"};
// Indexed like Cells: a black pawn, -1, is at entry 12 and a black king, -6, at entry 7. Entry 0
// is the empty square.
constexpr const char* Letters[13] = {"", "P", "N", "B", "R", "Q", "K", "k", "q", "r", "b", "n", "p"};

// Maps a board value to its cell text. The range tests keep the index inside the table; any value
// outside -6 to 6 is drawn as an empty square.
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
        // Board rows are ten entries wide with rank 8 on top: a8 is 10 * 2 + 0 + 1 = 21 and h1 is
        // 10 * 9 + 7 + 1 = 98.
        for (int file = 0; file < 8; ++file) write("%s", cellOf(pos.board[10 * (10 - rank) + file + 1]));
    }
    write("\n\n    ");
    for (char file = 'a'; file <= 'h'; ++file) write("%2c ", file);
}

}  // namespace

void printSquare(Square s) {
    char name[SquareTextSize];
    writeSquareName(s, name);
    std::fputs(name, stdout);
}

void logSquare(Square s) {
    char name[SquareTextSize];
    writeSquareName(s, name);
    logPrintf("%s", name);
}

void printSquarePair(Square s) { printSquare(s); }

void printPromotion(int32_t kind) {
    // A zero letter means the kind is no promotion: nothing is printed, but the output is still
    // flushed.
    if (const char letter = promotionLetter(kind)) std::putchar(letter);
    std::fflush(stdout);
}

void logPromotion(int32_t kind) {
    if (const char letter = promotionLetter(kind)) logPrintf("%c", letter);
    logFlush();
}

void printMove(const Move& move) {
    char text[MoveTextSize];
    std::fputs(moveText(move, text), stdout);
    std::fflush(stdout);
}

void logMove(const Move& move) {
    char text[MoveTextSize];
    logPrintf("%s", moveText(move, text));
    logFlush();
}

void showBoard(Position pos) {
    writeDiagram(pos, [](const char* format, auto... args) { std::printf(format, args...); });
    std::printf("\n");
    if (pos.ply > 0) std::printf("\nply: %d", moveNumber(pos));
    std::printf(", turn: %s", pos.side == 1 ? "white" : "black");
    std::printf("\ncastling: %c%c%c%c", canCastle(pos, CastlingRight::WhiteLong) ? 'Q' : '-',
                canCastle(pos, CastlingRight::WhiteShort) ? 'K' : '-',
                canCastle(pos, CastlingRight::BlackLong) ? 'q' : '-',
                canCastle(pos, CastlingRight::BlackShort) ? 'k' : '-');
    std::printf("\nwhite king: %s", squareName(pos.whiteKing));
    std::printf(" black king: %s", squareName(pos.blackKing));
    // Square 0 stands for no en-passant square, so the line is left out.
    if (pos.epSquare != 0) std::printf("\nEP-field: %s", squareName(pos.epSquare));
}

void logBoard(Position pos) {
    writeDiagram(pos, [](const char* format, auto... args) { logPrintf(format, args...); });
    logPrintf("\n\n");
}

// Trial moves are made on a copy of the position, but the undo stack is shared, so each makeMove
// here needs its unmakeMove.
void printMoveList(Position pos, const Move* list, int count) {
    std::printf("\n");
    for (int i = 0; i < count; ++i) {
        const Move& m = list[i];
        // The mover and the target square are read before makeMove changes the board.
        const Piece p = pos.board[m.from];
        const bool pawn = p == WhitePawn || p == BlackPawn;
        const bool occupied = pos.board[m.to] != 0;
        // Pawns get no letter. A black knight, -2, takes entry 11, "n".
        if (!pawn && p >= -6 && p <= 6 && p != 0) std::fputs(Letters[p > 0 ? p : 13 + p], stdout);
        // A capturing pawn is named by its from square, so e4 takes d5 reads e4xd5.
        if (pawn && occupied) printSquarePair(m.from);
        // The king's target tells the sides apart: the g-file is short castling, otherwise it is
        // long. The test relies on the castling kinds being numbered in one run.
        if (m.type >= CastleWhiteShort && m.type <= CastleBlackLong)
            std::fputs(m.to == SquareG1 || m.to == SquareG8 ? " 0-0 " : " 0-0-0 ", stdout);
        if (occupied) std::putchar('x');
        if (m.type > EnPassant) {
            // A promotion names its square first, then the new piece in the mover's case.
            const char letter = promotionLetter(m.type);
            printSquarePair(m.to);
            // Promotion kinds below PromoteBlackQueen are White's: 'q' - 'a' + 'A' gives 'Q'.
            // Black keeps the lower-case letter.
            std::putchar(m.type < PromoteBlackQueen ? letter - 'a' + 'A' : letter);
        } else if (m.type < CastleWhiteShort || m.captured != 0) {
            // Castling captures nothing and has its text already, so its target square is not
            // added.
            printSquarePair(m.to);
        }

        // The mark depends on the opponent's situation, so the move is made first and the replies
        // are counted: check with replies is +, check without is #, and no replies without check
        // is S for stalemate.
        makeMove(pos, m);
        const int replies = countMoves(pos);
        const int attacked = inCheck(pos);
        if (attacked && replies > 0)
            std::putchar('+');
        else if (attacked)
            std::putchar('#');
        else if (replies == 0)
            std::putchar('S');
        // Restores the position before the next entry, since the whole list was generated for the
        // position before the move.
        unmakeMove(pos);
        std::putchar(' ');
    }
    std::printf("\n");
}
