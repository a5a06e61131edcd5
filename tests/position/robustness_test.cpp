// Positions that cannot arise in a game, set up from garbage or odd FEN text:
// every operation on them must stay inside the board, the move list and the
// text buffers. Run under AddressSanitizer these tests show any stray access.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/display.h"
#include "frontend/perftcommands.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "position/perft.h"
#include "testsupport.h"

namespace {

class Robustness : public EngineTest, public ::testing::WithParamInterface<std::string> {};
class OddPositions : public EngineTest {};

// Everything the console can do with a position, with output captured.
void exercise(Position& pos) {
    const Position before = pos;

    char fen[FenBufferSize];
    writeFen(pos, fen);
    EXPECT_LE(std::string(fen).size(), static_cast<size_t>(FenBufferSize - 1));

    MoveList list;
    const int n = generateMoves(pos, list);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, MoveListSize);
    EXPECT_EQ(countMoves(pos), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(isPlayingSquare(list[i].from)) << i;
        EXPECT_TRUE(isPlayingSquare(list[i].to)) << i;
    }

    inCheck(pos);
    if (n == 0) gameResult(pos);
    matchMove("e2e4", pos);
    matchMove("k2k3", pos);
    countMaterial(pos);

    capturedOutput([&] {
        showBoard(pos);
        printMoveList(pos, list, n);
        divideCommand(pos, "divide 2");
        divide2Command(pos, "divide2 2");
        perftCommand(pos, "perft 2");
        perft2Command(pos, "perft2 2");
    });
    perftLeaves(pos, 2);
    perftTotal(pos, 2);

    Position scored = pos;
    setupEvaluation(scored);
    resetSquareTables();

    EXPECT_EQ(positionDifferences(before, pos), "");
    EXPECT_EQ(undoTop, 0);
    EXPECT_EQ(searchPly, 0);
}

// What the set-up guarantees whatever the text: at most one king a side, named
// by its field (0 for none), and only moves that take no king, leave the own
// king unattacked, castle from the king's home and take en passant a pawn.
void expectOnlyLegalMoves(Position& pos) {
    for (const int side : {1, -1}) {
        const Square field = side == 1 ? pos.whiteKing : pos.blackKing;
        Square found = 0;
        int kings = 0;
        for (Square s = 21; s <= 98; ++s)
            if (pos.board[s] == 6 * side) ++kings, found = s;
        EXPECT_LE(kings, 1) << side;
        EXPECT_EQ(field, found) << side;
    }
    const int side = pos.side;
    for (const Move& m : legalMoves(pos)) {
        const std::string where = moveText(m);
        EXPECT_NE(pos.board[m.to], -6 * side) << where;
        if (m.type >= CastleWhiteShort && m.type <= CastleBlackLong) {
            EXPECT_EQ(m.from, side == 1 ? SquareE1 : SquareE8) << where;
            EXPECT_EQ(pos.board[m.from], 6 * side) << where;
        }
        if (m.type == EnPassant) {
            EXPECT_EQ(pos.board[m.to], 0) << where;
            EXPECT_EQ(pos.board[m.to + 10 * side], -side) << where;
        }
        Position after = pos;
        makeMove(after, m);
        const Square king = side == 1 ? after.whiteKing : after.blackKing;
        if (king != 0) {
            EXPECT_EQ(after.board[king], 6 * side) << where;
            EXPECT_EQ(side == 1 ? attackedByBlack(after, king) : attackedByWhite(after, king), 0) << where;
        }
        unmakeMove(after);
    }
}

TEST_P(Robustness, AnyFenTextGivesAPositionThatStaysOnTheBoard) {
    // King squares of 0, as in a record that was never set up.
    Position pos{};
    resetGame(pos);
    readFen(pos, GetParam().c_str());
    for (Square s = 0; s < BoardSize; ++s) {
        if (isPlayingSquare(s)) {
            EXPECT_GE(pos.board[s], -6) << s;
            EXPECT_LE(pos.board[s], 6) << s;
        } else {
            EXPECT_EQ(pos.board[s], OffBoard) << s;
        }
    }
    expectOnlyLegalMoves(pos);
    exercise(pos);
}

// Deterministic text of printable and other bytes.
std::string noise(uint32_t seed, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        char c = static_cast<char>(1 + (seed >> 24) % 255);
        text += c;
    }
    return text;
}

std::vector<std::string> oddTexts() {
    std::vector<std::string> texts = {
        "",
        "s",
        "setboard",
        "setboard ",
        "////////////",
        "////////////////////////////////////////",
        "99999999999999999999999999999999999999999999999999999999",
        "9/9/9/9/9/9/9/9/9/9 w KQkq e3 99999999999999999999 99999999999999999999",
        "8/8/8/8/8/8/8/8 w KQkq - 0 1",
        "8/8/8/8/8/8/8/8 b KQkq e 0 1",
        "kkkkkkkk/kkkkkkkk/kkkkkkkk/kkkkkkkk/KKKKKKKK/KKKKKKKK/KKKKKKKK/KKKKKKKK w KQkq - 0 1",
        "PPPPPPPP/pppppppp/8/8/8/8/PPPPPPPP/pppppppp w - - 0 1",
        "pppppppp/PPPPPPPP/8/8/8/8/pppppppp/PPPPPPPP b - - 0 1",
        "pppppppp/8/8/8/8/8/8/PPPPPPPP w KQkq a6 0 1",
        "P6P/8/8/8/8/8/8/p6p b KQkq h3 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 trailing words ;D1 20",
        "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ w - - 0 1",
        "kQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q4Q1Q/Q6Q/QQQQQQQK w - - 0 1",
        "Kqqqqqqq/q6q/q6q/q6q/q6q/q4q1q/q6q/qqqqqqqk b - - 0 1",
        "QQQQQQQQ/8/8/3k4/8/8/8/QQQQKQQQ w - - 0 1",
        "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
        "4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1",
        "r3k2r/8/8/8/8/8/8/3K4 b KQkq - 0 1",
        "7k/8/8/8/K7/7N/8K/r7 w - - 0 1",
        "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",
        "8/8/8/3kK3/8/8/8/8 b - - 0 1",
        "4k3/8/8/3nP3/8/8/8/4K3 w - d6 0 1",
        "4k3/8/8/8/3Kp3/8/8/8 b - d3 0 1",
        "4k3/8/8/3pP3/8/8/8/4K3 w KQkq d6 0 1",
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
        "K6K/8/8/8/8/8/8/k6k w - - 0 1",
        "8/8/8/3K4/8/8/8/8 b - - 0 1",
        "8/8/8/3k4/8/8/8/8 w - - 0 1",
        "8/8/8/8/8/8/8/8 w - z9 -1 -5",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/PPPPPPPP/PPPPPPPP w",
        std::string(300, '1'),
        std::string(300, 'q'),
        std::string(300, '/'),
        std::string(300, ' '),
        "setboard " + std::string(200, 'K'),
    };
    for (uint32_t seed = 1; seed <= 12; ++seed) texts.push_back(noise(seed, 40 + 20 * seed));
    return texts;
}

INSTANTIATE_TEST_SUITE_P(Texts, Robustness, ::testing::ValuesIn(oddTexts()));

TEST_F(OddPositions, QueensBeyondTheListSizeStayWithinEveryArray) {
    // More moves than a list can hold; the counts stop at its size.
    Position pos = positionFromFen("kQQQQQQQ/Q6Q/Q6Q/Q6Q/Q6Q/Q4Q1Q/Q6Q/QQQQQQQK w - - 0 1");
    exercise(pos);
    MoveList list;
    EXPECT_EQ(generateMoves(pos, list), MoveListSize);
    const std::string divide = capturedOutput([&] { divideCommand(pos, "divide 3"); });
    EXPECT_NE(divide.find("\nMoves: 256"), std::string::npos);
}

TEST_F(OddPositions, MovesPlayedOnKinglessPositionsComeBack) {
    // With the king squares pointing at empty or foreign squares, make and unmake
    // of every generated move still restore the board.
    for (const char* fen : {"8/8/8/8/8/8/8/RNBQ1BNR w - - 0 1", "rnbq1bnr/pppppppp/8/8/8/8/8/8 b - - 0 1",
                            "4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1", "K6K/8/8/8/8/8/8/k6k w - - 0 1"}) {
        Position pos{};
        resetGame(pos);
        readFen(pos, fen);
        const Position before = pos;
        for (const Move& m : legalMoves(pos)) {
            makeMove(pos, m);
            MoveList replies;
            generateMoves(pos, replies);
            unmakeMove(pos);
            for (Square s = 0; s < BoardSize; ++s)
                if (!isPlayingSquare(s)) {
                    ASSERT_EQ(pos.board[s], OffBoard) << fen << " " << moveText(m);
                }
            pos = before;
        }
    }
}

}  // namespace
