// What the front ends show: square names, promotion letters and moves as
// printed, the board diagram with its status lines, the logged diagram and the
// annotated move list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../position/testsupport.h"
#include "frontend/display.h"
#include "frontend/log.h"
#include "frontend/settings.h"
#include "position/makemove.h"
#include "position/notation.h"

namespace {

// Captures what the display functions print and compares it with exact expected text, from single
// squares and moves up to the whole board with its status lines. Most board tests build the
// diagram with diagramOf and add the status lines by hand. The log test points the shared logFile
// at a temporary file, so the fixture calls resetLog after each test. The parameterised suite at
// the end prints the legal moves of a position and also checks that printing leaves the position
// and the undo stack unchanged.
class Display : public EngineTest {
protected:
    void TearDown() override { resetLog(); }
};

TEST_F(Display, NamesOfAllPlayingSquares) {
    for (Square s = 21; s <= 98; ++s) {
        if (!isPlayingSquare(s)) continue;
        EXPECT_EQ(capturedOutput([&] { printSquare(s); }), nameOfSquare(s));
        EXPECT_EQ(capturedOutput([&] { printSquarePair(s); }), nameOfSquare(s));
    }
}

TEST_F(Display, SquaresOutsideThePlayingAreaPrintOnlyWhatExists) {
    // File letters exist for columns 1 to 8, rank digits for the eight playing rows.
    const struct {
        Square square;
        // The column is the last digit: 15 and 101 lie outside the playing rows but in columns 5
        // and 1, so they print a letter alone. 20, 29, 30 and 99 lie in playing rows but in border
        // columns, and print no digit either.
        const char* printed;
    } cases[] = {{0, ""}, {15, "e"}, {101, "a"}, {118, "h"}, {20, ""}, {29, ""}, {30, ""}, {99, ""}, {119, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(capturedOutput([&] { printSquare(c.square); }), c.printed) << c.square;
    }
}

TEST_F(Display, PromotionLetters) {
    // The loop also covers the kinds around 7 to 10 and 17 to 20, which must print nothing. Both
    // groups give the same lower-case letters.
    for (int32_t kind = 0; kind <= 20; ++kind) {
        const char* expected = "";
        if (kind == 7 || kind == 17) expected = "q";
        if (kind == 8 || kind == 18) expected = "r";
        if (kind == 9 || kind == 19) expected = "b";
        if (kind == 10 || kind == 20) expected = "n";
        EXPECT_EQ(capturedOutput([&] { printPromotion(kind); }), expected) << kind;
    }
}

TEST_F(Display, MovesInCoordinateText) {
    // Squares count ten to a row from the top: 85 is row 8, column 5, so rank 10 - 8 = 2 and file
    // e.
    EXPECT_EQ(capturedOutput([] { printMove(Move{85, 65, 0, 0, MoveNormal, 0}); }), "e2e4");
    EXPECT_EQ(capturedOutput([] { printMove(Move{35, 25, 0, 0, PromoteWhiteQueen, 0}); }), "e7e8q");
    EXPECT_EQ(capturedOutput([] { printMove(Move{84, 93, 4, 0, PromoteBlackKnight, 0}); }), "d2c1n");
    // Castling is printed as the king's own two-square step, without the rook.
    EXPECT_EQ(capturedOutput([] { printMove(Move{25, 23, 0, 0, CastleBlackLong, 0}); }), "e8c8");
}

// The diagram rows for a FEN placement, built from the cell texts.
std::string diagramOf(const Position& pos) {
    std::string text;
    for (int rank = 8; rank >= 1; --rank) {
        text += "\n\n" + std::to_string(rank) + "   ";
        for (int file = 0; file < 8; ++file) {
            // Rank 8, file 0 gives 10 * 2 + 0 + 1 = 21, and rank 1, file 7 gives 98, the first and
            // last playing squares.
            const Piece p = pos.board[10 * (10 - rank) + file + 1];
            static const char* const white[7] = {" . ", "[P]", "[N]", "[B]", "[R]", "[Q]", "[K]"};
            static const char* const black[7] = {" . ", "{p}", "{n}", "{b}", "{r}", "{q}", "{k}"};
            // Black pieces are negative, so the sign picks the table and the absolute value the
            // cell.
            text += p >= 0 ? white[p] : black[-p];
        }
    }
    return text + "\n\n     a  b  c  d  e  f  g  h \n";
}

TEST_F(Display, BoardOfTheStartPosition) {
    const Position pos = startPosition();
    // Written out in full rather than taken from diagramOf, so that one test does not depend on
    // that helper.
    const std::string expected =
        "\n\n8   {r}{n}{b}{q}{k}{b}{n}{r}"
        "\n\n7   {p}{p}{p}{p}{p}{p}{p}{p}"
        "\n\n6    .  .  .  .  .  .  .  . "
        "\n\n5    .  .  .  .  .  .  .  . "
        "\n\n4    .  .  .  .  .  .  .  . "
        "\n\n3    .  .  .  .  .  .  .  . "
        "\n\n2   [P][P][P][P][P][P][P][P]"
        "\n\n1   [R][N][B][Q][K][B][N][R]"
        "\n\n     a  b  c  d  e  f  g  h \n"
        "\nply: 1, turn: white"
        "\ncastling: QKqk"
        "\nwhite king: e1 black king: e8";
    EXPECT_EQ(capturedOutput([&] { showBoard(pos); }), expected);
}

TEST_F(Display, BoardStatusLines) {
    Position pos = startPosition();
    makeMove(pos, findMove(pos, "e2e4"));
    // White's move leaves the full-move number at 1. The EP-field line appears although no black
    // pawn could take on e3, and the other boards here, without such a square, have no such line.
    EXPECT_EQ(capturedOutput([&] { showBoard(pos); }),
              diagramOf(pos) + "\nply: 1, turn: black\ncastling: QKqk\nwhite king: e1 black king: e8\nEP-field: e3");

    // The full-move number, not the half-move number, follows the label.
    pos = positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 40");
    EXPECT_EQ(capturedOutput([&] { showBoard(pos); }),
              diagramOf(pos) + "\nply: 40, turn: white\ncastling: ----\nwhite king: e1 black king: e8");
    pos = positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 41");
    // The four places stand in the fixed order Q, K, q, k with a dash for a missing right, so the
    // FEN's Kq becomes -Kq-.
    EXPECT_EQ(capturedOutput([&] { showBoard(pos); }),
              diagramOf(pos) + "\nply: 41, turn: black\ncastling: -Kq-\nwhite king: e1 black king: e8");

    // Without a half-move number the ply part is left out.
    resetGame(pos);
    // Black was to move with two rights left, so the white turn and the four dashes show the state
    // after resetGame.
    EXPECT_EQ(capturedOutput([&] { showBoard(pos); }),
              diagramOf(pos) + ", turn: white\ncastling: ----\nwhite king: e1 black king: e8");
}

TEST_F(Display, CastlingLettersFollowTheCounters) {
    Position pos = positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    // Both rooks return home, yet the rights K and q stay lost. Two moves by each side take the
    // number from 1 to 3.
    for (const char* move : {"h1h2", "a8b8", "h2h1", "b8a8"}) makeMove(pos, findMove(pos, move));
    EXPECT_EQ(capturedOutput([&] { showBoard(pos); }),
              diagramOf(pos) + "\nply: 3, turn: white\ncastling: Q--k\nwhite king: e1 black king: e8");
    // The FEN claims all four rights, but with the white king on f1 only Black's two are shown.
    pos = positionFromFen("r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1");
    EXPECT_EQ(capturedOutput([&] { showBoard(pos); }),
              diagramOf(pos) + "\nply: 1, turn: white\ncastling: --qk\nwhite king: f1 black king: e8");
}

TEST_F(Display, LoggedBoardIsTheDiagramAlone) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    logFile = file;
    engineSettings.logging = true;
    const Position pos = startPosition();
    logBoard(pos);
    logSquare(squareOf("g7"));
    // Square 0 has no name and must add nothing between g7 and the promotion letter.
    logSquare(0);
    logPromotion(PromoteBlackRook);
    // A stream open for both writing and reading needs a repositioning call between the two, and
    // reading has to start at the beginning.
    std::rewind(file);
    std::string written;
    // The character is held in an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(file)) != EOF;) written += static_cast<char>(c);
    std::string diagram = diagramOf(pos);
    EXPECT_EQ(written, diagram + "\n" + "g7r");
}

struct ListCase {
    const char* fen;
    const char* printed;
};

// GoogleTest finds this overload by argument type and shows the FEN when a case fails, instead of
// the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.fen; }

class MoveListText : public EngineTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(MoveListText, AnnotatedList) {
    Position pos = positionFromFen(GetParam().fen);
    const Position before = pos;
    const std::vector<Move> moves = legalMoves(pos);
    EXPECT_EQ(capturedOutput([&] { printMoveList(pos, moves.data(), static_cast<int>(moves.size())); }),
              GetParam().printed);
    // The list is printed from the position itself, not from a copy, so any move tried to find a
    // check or mate mark must have been taken back.
    EXPECT_EQ(positionDifferences(before, pos), "");
    EXPECT_EQ(undoTop, 0);
}

// The order of the moves is part of the expected text. A blank follows each move and a line break
// stands at both ends, so the mated position in the last case prints two line breaks alone. In the
// case with the pawn on a2, a1q carries no mark because the knight on b1 shields the king, while
// a2xb1q+ removes that shield.
INSTANTIATE_TEST_SUITE_P(
    Positions, MoveListText,
    ::testing::Values(
        ListCase{StartPositionText, "\nNh3 Nf3 Nc3 Na3 h3 h4 g3 g4 f3 f4 e3 e4 d3 d4 c3 c4 b3 b4 a3 a4 \n"},
        // Castling, check and en passant (target square only, no "x").
        ListCase{"4k3/8/8/3pP3/8/8/8/4K2R w K d6 0 1",
                 "\nK 0-0  Kf1 Kd1 Ke2 Kf2 Kd2 Rg1 Rf1 Rh2 Rh3 Rh4 Rh5 Rh6 Rh7 Rh8+ e6 d6 \n"},
        // Check, mate and stalemate marks.
        ListCase{"k7/8/1K6/8/8/8/8/2Q5 w - - 0 1",
                 "\nKc6 Ka6 Kb5 Ka5 Kc7 Kc5 Qd1 Qe1 Qf1 Qg1 Qh1+ Qb1 Qa1+ Qc2 Qc3 Qc4 Qc5 Qc6+ Qc7S Qc8# Qb2 Qa3+ "
                 "Qd2 Qe3 Qf4S Qg5 Qh6 \n"},
        // Pawn captures with the full from-square; promotions with their letter.
        ListCase{"r3k3/1P6/8/3p4/4P3/8/8/4K3 w - - 0 1",
                 "\nKf1 Kd1 Ke2 Kf2 Kd2 e5 e4xd5 b8Q+ b8R+ b8B b8N b7xa8Q+ b7xa8R+ b7xa8B b7xa8N \n"},
        // Black pieces in lower case, a capture with check.
        ListCase{"4k3/8/8/8/8/5B2/3n4/4K3 b - - 0 1", "\nkf8 kd8 ke7 kd7 kf7 ne4 nb1 nxf3+ nf1 nb3 nc4 \n"},
        ListCase{"r3k3/3ppp2/8/8/8/8/8/7K b q - 0 1",
                 "\nk 0-0-0  kf8 kd8 rb8 rc8 rd8 ra7 ra6 ra5 ra4 ra3 ra2 ra1+ d6 d5 e6 e5 f6 f5 \n"},
        ListCase{"4k3/8/8/8/8/8/p7/1N2K3 b - - 0 1",
                 "\nkf8 kd8 ke7 kd7 kf7 a1q a1r a1b a1n a2xb1q+ a2xb1r+ a2xb1b a2xb1n \n"},
        ListCase{"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "\n\n"}));

}  // namespace
