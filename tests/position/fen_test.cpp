// Reading FEN text (leniently) and writing the first four FEN fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "position/fen.h"
#include "position/makemove.h"
#include "testsupport.h"

namespace {

class Fen : public EngineTest {};

std::string fenOf(const Position& pos) {
    char buffer[FenBufferSize];
    writeFen(pos, buffer);
    return buffer;
}

TEST_F(Fen, StartPositionWithAndWithoutCommandWord) {
    const Position withWord = startPosition();
    const Position without = positionFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(positionDifferences(withWord, without), "");
    EXPECT_EQ(fenOf(withWord), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ");
}

TEST_F(Fen, WriterAfterE4) {
    Position pos = startPosition();
    makeMove(pos, findMove(pos, "e2e4"));
    EXPECT_EQ(fenOf(pos), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 ");
}

// The fields after a fixed placement and what the reader makes of them.
struct TailCase {
    const char* tail;
    int side;
    int ply;
    int fiftyCount;
    int epSquare;
    const char* counters;  // whiteKing, blackKing, rook h1, rook a1, rook h8, rook a8
};

void PrintTo(const TailCase& c, std::ostream* out) { *out << "\"" << c.tail << "\""; }

class FenTail : public EngineTest, public ::testing::WithParamInterface<TailCase> {};

TEST_P(FenTail, ReadsSideCastlingEnPassantAndClocks) {
    const TailCase& c = GetParam();
    // Pawns in front of e6, e3 and h3, so that those en-passant squares stand.
    const std::string fen = std::string("r3k2r/8/8/4p3/4P2P/8/8/R3K2R") + c.tail;
    Position pos{};
    pos.epSquare = 33;
    pos.fiftyCount = 44;
    pos.ply = 55;
    pos.side = -1;
    readFen(pos, fen.c_str());
    EXPECT_EQ(pos.side, c.side) << fen;
    EXPECT_EQ(pos.ply, c.ply) << fen;
    EXPECT_EQ(pos.fiftyCount, c.fiftyCount) << fen;
    EXPECT_EQ(pos.epSquare, c.epSquare) << fen;
    const std::string counters = std::to_string(pos.whiteKingMoved) + std::to_string(pos.blackKingMoved) +
                                 std::to_string(pos.whiteRookHMoved) + std::to_string(pos.whiteRookAMoved) +
                                 std::to_string(pos.blackRookHMoved) + std::to_string(pos.blackRookAMoved);
    EXPECT_EQ(counters, c.counters) << fen;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FenTail,
    ::testing::Values(
        TailCase{" w KQkq - 0 1", 1, 1, 0, 0, "000000"}, TailCase{" b - - 0 30", -1, 60, 0, 0, "111111"},
        TailCase{" w - - 0 30", 1, 59, 0, 0, "111111"}, TailCase{" b - - 0 0", -1, 2, 0, 0, "111111"},
        TailCase{" w KQkq e 0 1", 1, 1, 0, 45, "000000"}, TailCase{" b KQkq e 0 1", -1, 2, 0, 75, "000000"},
        TailCase{" w KQkq e6 0 1", 1, 1, 0, 45, "000000"}, TailCase{" b KQkq h3 0 1", -1, 2, 0, 78, "000000"},
        // Read, then dropped: no double step to a3 can have left White to move.
        TailCase{" w - a3 0 1", 1, 1, 0, 0, "111111"}, TailCase{" w - - 16 40", 1, 79, 16, 0, "111111"},
        TailCase{" w Qk - 0 1", 1, 1, 0, 0, "001001"}, TailCase{" w K - 0 1", 1, 1, 0, 0, "010111"},
        TailCase{" w q - 0 1", 1, 1, 0, 0, "101110"},
        // Castling letters out of order are not recognised.
        TailCase{" w kK - 0 1", 1, 1, 0, 0, "101101"}, TailCase{" w qQ - 0 1", 1, 1, 0, 0, "101110"},
        // Missing fields: White to move, no castling, clocks 0.
        TailCase{"", 1, 1, 0, 0, "111111"}, TailCase{" b", -1, 2, 0, 0, "111111"},
        TailCase{" x KQ", 1, 1, 0, 0, "111111"}, TailCase{" w KQkq", 1, 1, 0, 0, "000000"},
        TailCase{"   b   KQ   -   3   7", -1, 14, 3, 0, "010011"},
        // A malformed en-passant field stops the reading of the clocks.
        TailCase{" w - e4 5 10", 1, 1, 0, 0, "111111"},
        // The character after the half-move digits is skipped whatever it is.
        TailCase{" w - - 12x7", 1, 13, 12, 0, "111111"}, TailCase{" w - - 12 -- 7", 1, 13, 12, 0, "111111"}));

TEST_F(Fen, PlacementDigitsLettersAndSlashes) {
    // A digit run may carry the pointer over the edge of a rank.
    Position pos = positionFromFen("p9p/8/8/8/8/8/8/8 w - - 0 1");
    EXPECT_EQ(pos.board[squareOf("a8")], BlackPawn);
    EXPECT_EQ(pos.board[squareOf("a7")], BlackPawn);
    // A '/' starts the next rank in sequence wherever the pointer stood.
    pos = positionFromFen("k/K/3R/8/8/8/8/7n w - - 0 1");
    EXPECT_EQ(pos.board[squareOf("a8")], BlackKing);
    EXPECT_EQ(pos.board[squareOf("a7")], WhiteKing);
    EXPECT_EQ(pos.board[squareOf("d6")], WhiteRook);
    EXPECT_EQ(pos.board[squareOf("h1")], BlackKnight);
    EXPECT_EQ(pos.whiteKing, squareOf("a7"));
    EXPECT_EQ(pos.blackKing, squareOf("a8"));
    // Unknown characters and the digit 0 are skipped.
    pos = positionFromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const Position plain = pos;
    pos = positionFromFen("4kx03/8/8/8/?8/8/8/8/04K3 w - - 0 1");
    // One rank too many pushes the last one off the board: its king is lost.
    EXPECT_EQ(pos.board[squareOf("e8")], BlackKing);
    EXPECT_EQ(pos.board[squareOf("e1")], 0);
    pos = positionFromFen("4kx03/8/8/8/?8/8/8/04K3 w - - 0 1");
    EXPECT_EQ(positionDifferences(plain, pos), "");
}

TEST_F(Fen, PlacementThatEndsEarlyReadsTheFieldsAsPieces) {
    const Position pos = positionFromFen("4k3 b - - 0 1");
    EXPECT_EQ(pos.board[squareOf("e8")], BlackKing);
    // Blank and digits 0 add nothing; 'b' becomes a black bishop on a7.
    EXPECT_EQ(pos.board[squareOf("a7")], BlackBishop);
    EXPECT_EQ(pos.side, 1);
    EXPECT_EQ(pos.ply, 1);
}

TEST_F(Fen, PlacementStopsAfterAHundredCharacters) {
    const std::string text = std::string(100, '0') + "b";
    Position pos{};
    resetGame(pos);
    readFen(pos, text.c_str());
    // The b is not placed as a bishop but read as the side to move.
    for (Square s = 21; s <= 98; ++s)
        if (isPlayingSquare(s)) {
            EXPECT_EQ(pos.board[s], 0) << s;
        }
    EXPECT_EQ(pos.side, -1);
}

TEST_F(Fen, OnlyTheFirst142CharactersAfterTheCommandWordCount) {
    const std::string head = "4k3/8/8/8/8/8/8/4K3 w";
    Position near = positionFromFen((head + std::string(10, ' ') + "- - 7 20").c_str());
    EXPECT_EQ(near.fiftyCount, 7);
    EXPECT_EQ(near.ply, 39);
    // Blanks up to the 141st character leave room for the '-' only.
    Position far = positionFromFen((head + std::string(141 - head.size(), ' ') + "- - 7 20").c_str());
    EXPECT_EQ(far.fiftyCount, 0);
    EXPECT_EQ(far.ply, 1);
    Position withWord = positionFromFen(("setboard " + head + std::string(110, ' ') + "- - 7 20").c_str());
    EXPECT_EQ(withWord.fiftyCount, 7);
    EXPECT_EQ(withWord.ply, 39);
}

TEST_F(Fen, CommandWordIsAnyEightCharactersStartingWithS) {
    const Position pos = positionFromFen("sXXXXXXX4k3/8/8/8/8/8/8/4K3 b - - 0 9");
    EXPECT_EQ(pos.board[squareOf("e8")], BlackKing);
    EXPECT_EQ(pos.board[squareOf("e1")], WhiteKing);
    EXPECT_EQ(pos.side, -1);
    EXPECT_EQ(pos.ply, 18);
}

TEST_F(Fen, MissingKingsNameNoSquare) {
    Position pos{};
    resetGame(pos);
    pos.whiteKing = 55;
    pos.blackKing = 66;
    readFen(pos, "8/8/8/8/8/8/8/8 w - - 0 1");
    EXPECT_EQ(pos.whiteKing, 0);
    EXPECT_EQ(pos.blackKing, 0);
    readFen(pos, "8/8/8/8/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(pos.whiteKing, squareOf("a1"));
    EXPECT_EQ(pos.blackKing, 0);
}

// Placements that give a side a king its field would not name: ranks of other
// than eight squares, too few ranks, kings placed and then overwritten, or more
// than one king of a side, of which only one stays.
struct KingCase {
    const char* fen;
    const char* written;  // the placement and side the board ends up with
    const char* whiteKing;
    const char* blackKing;
};

void PrintTo(const KingCase& c, std::ostream* out) { *out << c.fen; }

class FenKings : public EngineTest, public ::testing::WithParamInterface<KingCase> {};

TEST_P(FenKings, KingFieldsNameTheKingsOnTheBoard) {
    const KingCase& c = GetParam();
    Position pos{};
    resetGame(pos);
    pos.whiteKing = squareOf("e1");
    pos.blackKing = squareOf("e8");
    readFen(pos, c.fen);
    EXPECT_EQ(fenOf(pos), c.written);
    EXPECT_EQ(pos.whiteKing, *c.whiteKing ? squareOf(c.whiteKing) : 0);
    EXPECT_EQ(pos.blackKing, *c.blackKing ? squareOf(c.blackKing) : 0);
    int whiteKings = 0, blackKings = 0;
    for (Square s = 21; s <= 98; ++s) {
        whiteKings += pos.board[s] == WhiteKing;
        blackKings += pos.board[s] == BlackKing;
    }
    EXPECT_EQ(whiteKings, *c.whiteKing ? 1 : 0);
    EXPECT_EQ(blackKings, *c.blackKing ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Placements, FenKings,
                         ::testing::Values(
                             // The second white king spills from rank 2 onto a1, where the rook then stands.
                             KingCase{"7k/8/8/8/K7/7N/8K/r7 w - - 0 1", "7k/8/8/8/K7/7N/8/r7 w - - ", "a4", "h8"},
                             // A rank of nine squares pushes its last piece onto the next rank.
                             KingCase{"8/8/8/8/8/8/K8k/8 w - - 0 1", "8/8/8/8/8/8/K7/k7 w - - ", "a2", "a1"},
                             // Too few ranks: the side letter becomes a piece.
                             KingCase{"4k3 b - - 0 1", "4k3/b7/8/8/8/8/8/8 w - - ", "", "e8"},
                             KingCase{"K7/8 w - - 0 1", "K7/8/8/8/8/8/8/8 w - - ", "a8", ""},
                             // Several kings of one side: the one placed last stays.
                             KingCase{"4k3/8/8/8/8/8/7K1/R3K3 w - - 0 1", "4k3/8/8/8/8/8/8/R3K3 w - - ", "e1", "e8"},
                             KingCase{"K6K/8/8/8/8/8/8/k6k w - - 0 1", "7K/8/8/8/8/8/8/7k w - - ", "h8", "h1"},
                             KingCase{"kkkkkkkk/8/8/8/8/8/8/KKKKKKKK b - - 0 1", "7k/8/8/8/8/8/8/7K b - - ", "h1",
                                      "h8"},
                             KingCase{"8/8/8/8/8/8/8/8 w - - 0 1", "8/8/8/8/8/8/8/8 w - - ", "", ""}));

TEST_F(Fen, ReaderLeavesScoreAndUndoStackAlone) {
    Position pos = startPosition();
    pos.score = 77;
    undoTop = 3;
    searchPly = 2;
    readFen(pos, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(pos.score, 77);
    EXPECT_EQ(undoTop, 3);
    EXPECT_EQ(searchPly, 2);
}

TEST_F(Fen, ReaderReplacesEveryPlayingSquare) {
    Position pos = startPosition();
    readFen(pos, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    int pieces = 0;
    for (Square s = 0; s < BoardSize; ++s) {
        if (isPlayingSquare(s)) {
            pieces += pos.board[s] != 0;
        } else {
            EXPECT_EQ(pos.board[s], OffBoard);
        }
    }
    EXPECT_EQ(pieces, 2);
}

struct WriterCase {
    const char* fen;
    const char* written;
};

void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.fen; }

class FenWriter : public EngineTest, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(FenWriter, WritesFourFields) {
    const Position pos = positionFromFen(GetParam().fen);
    EXPECT_EQ(fenOf(pos), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, FenWriter,
    ::testing::Values(WriterCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - "},
                      WriterCase{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - "},
                      WriterCase{"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - "},
                      // A right needs the king on its square and the rook on its corner too.
                      WriterCase{"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", "r3k2r/8/8/8/8/8/8/R4K1R w kq - "},
                      WriterCase{"1r2k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "1r2k2r/8/8/8/8/8/8/R3K2R w KQk - "},
                      WriterCase{"r3k2r/8/8/8/8/8/8/R3K2N w KQkq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2N w Qkq - "},
                      WriterCase{"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
                                 "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 "},
                      WriterCase{"8/8/8/8/Pp6/8/8/K6k b - a3 0 1", "8/8/8/8/Pp6/8/8/K6k b - a3 "},
                      WriterCase{"7k/8/8/8/8/8/8/K7 w - - 0 1", "7k/8/8/8/8/8/8/K7 w - - "},
                      // The longest text: 64 pieces, every right and an en-passant square.
                      WriterCase{
                          "rnbqkbnr/pppppppp/pppppppp/pppppppp/PPPPPPPP/PPPP1PPP/PPPPPPPP/RNBQKBNR b KQkq e3 0 1",
                          "rnbqkbnr/pppppppp/pppppppp/pppppppp/PPPPPPPP/PPPP1PPP/PPPPPPPP/RNBQKBNR b KQkq e3 "},
                      // What the board cannot have is dropped at set-up and not written back.
                      WriterCase{"4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1", "4k3/8/8/8/8/8/8/R2K3R w - - "},
                      WriterCase{"4k3/8/8/8/8/8/8/4K2N w KQkq e6 0 1", "4k3/8/8/8/8/8/8/4K2N w - - "},
                      WriterCase{"4k3/8/8/3Np3/8/8/8/4K3 w - d6 0 1", "4k3/8/8/3Np3/8/8/8/4K3 w - - "}));

TEST_F(Fen, WriterFollowsTheCountersNotTheFenLetters) {
    Position pos = positionFromFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    makeMove(pos, findMove(pos, "e1e2"));
    makeMove(pos, findMove(pos, "e8d8"));
    makeMove(pos, findMove(pos, "e2e1"));
    makeMove(pos, findMove(pos, "d8e8"));
    EXPECT_EQ(fenOf(pos), "4k3/8/8/8/8/8/8/R3K2R w - - ");
}

TEST_F(Fen, LongestTextFitsTheBuffer) {
    const Position pos =
        positionFromFen("rnbqkbnr/pppppppp/pppppppp/pppppppp/PPPPPPPP/PPPP1PPP/PPPPPPPP/RNBQKBNR b KQkq e3 0 1");
    char buffer[FenBufferSize + 8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    writeFen(pos, buffer);
    EXPECT_EQ(std::string(buffer).size(), 82u);
    for (int i = FenBufferSize; i < FenBufferSize + 8; ++i) EXPECT_EQ(buffer[i], '#');
}

TEST_F(Fen, WrittenTextWithClocksReadsBackTheSamePosition) {
    for (const char* fen : RichPositions) {
        const Position original = positionFromFen(fen);
        const std::string text = fenOf(original) + std::to_string(original.fiftyCount) + " " +
                                 std::to_string(original.side == 1 ? (original.ply + 1) / 2 : original.ply / 2);
        const Position again = positionFromFen(text.c_str());
        EXPECT_EQ(positionDifferences(original, again), "") << fen << " -> " << text;
        EXPECT_EQ(fenOf(again), fenOf(original));
    }
}

}  // namespace
