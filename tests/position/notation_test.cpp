// Notation: square names, typed-move matching and game results.
#include <gtest/gtest.h>

#include <string>

#include "position/notation.h"
#include "testsupport.h"

namespace {

class Notation : public EngineTest {};

TEST_F(Notation, SquareNames) {
    for (Square s = 21; s <= 98; ++s) {
        if (!isPlayingSquare(s)) continue;
        EXPECT_EQ(std::string(squareName(s)), nameOfSquare(s));
    }
    EXPECT_EQ(std::string(squareName(21)), "a8");
    EXPECT_EQ(std::string(squareName(98)), "h1");
    // File letters exist for columns 1 to 8, rank digits for the eight playing rows.
    const struct {
        Square square;
        const char* name;
    } cases[] = {{0, ""}, {15, "e"}, {101, "a"}, {118, "h"}, {20, ""}, {29, ""}, {30, ""}, {99, ""}, {119, ""}};
    for (const auto& c : cases) EXPECT_EQ(std::string(squareName(c.square)), c.name) << c.square;
}

TEST_F(Notation, MatchTypedMoves) {
    const Position start = startPosition();
    const struct {
        const char* text;
        int index;
    } cases[] = {{"e2e4", 11}, {"g1f3", 1}, {"a2a4", 19}, {"e2e4xyz", 11}, {"e2e5", -1}, {"E2E4", -1}, {"e2", -1},
                 {"e2e", -1},  {"", -1},    {"e9e4", -1}, {"e0e4", -1},    {"i2e4", -1}, {"e2i4", -1}, {"k3a4", -1}};
    for (const auto& c : cases) EXPECT_EQ(matchMove(c.text, start), c.index) << c.text;
}

TEST_F(Notation, OnlySquareNamesMatch) {
    // Words whose characters would name a legal move's squares by arithmetic
    // alone (k2 and a1, k3 and a2 share a number) are no moves.
    const Position pos = positionFromFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_GE(matchMove("a1a2", pos), 0);
    for (const char* word : {"k2k3", "k2a2", "a1k3", "A1A2"}) EXPECT_EQ(matchMove(word, pos), -1) << word;
    EXPECT_EQ(matchMove("k3a4", startPosition()), -1);
}

TEST_F(Notation, MatchPromotionLetters) {
    const Position pos = positionFromFen("k7/4P3/8/8/8/8/8/K7 w - - 0 1");
    // King moves a1b1, a1a2, a1b2 come first, then e7e8 as queen, rook, bishop, knight.
    const struct {
        const char* text;
        int index;
    } cases[] = {{"e7e8", 3},
                 {"e7e8q", 3},
                 {"e7e8Q", 3},
                 {"e7e8r", 4},
                 {"e7e8R", 4},
                 {"e7e8b", 5},
                 {"e7e8B", 5},
                 {"e7e8n", 6},
                 {"e7e8N", 6},
                 {"e7e8x", 3},
                 {"e7e8qq", 3},
                 {"e7e8nq", 6},
                 // A letter after a move that is no promotion is ignored.
                 {"a1b1n", 0},
                 {"a1a2q", 1},
                 {"a1b2r", 2}};
    for (const auto& c : cases) EXPECT_EQ(matchMove(c.text, pos), c.index) << c.text;
    const Position black = positionFromFen("k7/8/8/8/8/8/4p3/K7 b - - 0 1");
    EXPECT_EQ(matchMove("e2e1", black), 3);
    EXPECT_EQ(matchMove("e2e1n", black), 6);
    EXPECT_EQ(matchMove("e2e1R", black), 4);
}

TEST_F(Notation, NoMatchWithoutLegalMoves) {
    const Position mated = positionFromFen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    EXPECT_EQ(matchMove("e1f2", mated), -1);
    EXPECT_EQ(matchMove("a2a3", mated), -1);
}

TEST_F(Notation, GameResults) {
    EXPECT_EQ(gameResult(positionFromFen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3")),
              GameResult::BlackMates);
    EXPECT_EQ(gameResult(positionFromFen("k1Q5/8/1K6/8/8/8/8/8 b - - 0 1")), GameResult::WhiteMates);
    EXPECT_EQ(gameResult(positionFromFen("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1")), GameResult::Stalemate);
    EXPECT_EQ(gameResult(positionFromFen("8/8/8/8/8/1k6/2q5/K7 w - - 0 1")), GameResult::Stalemate);
}

}  // namespace
