// Polyglot keys against the keys the book format publishes, and the move texts
// of book entries.
#include <gtest/gtest.h>

#include <string>

#include "position/makemove.h"
#include "position/notation.h"
#include "position/polyglot.h"
#include "testsupport.h"

namespace {

class Polyglot : public EngineTest {};

// Plays the moves from the start position, each matched against the legal moves.
Position afterMoves(const std::vector<std::string>& moves) {
    Position pos = startPosition();
    for (const std::string& text : moves) {
        Move move{};
        EXPECT_NE(matchMove(text.c_str(), pos, &move), -1) << text;
        makeMove(pos, move);
    }
    return pos;
}

TEST_F(Polyglot, PublishedKeysAfterMoves) {
    // The published keys cover castling rights lost by a king's step, and an
    // en-passant file counted only where a pawn stands ready to take.
    const struct {
        std::vector<std::string> moves;
        uint64_t key;
    } cases[] = {
        {{}, 0x463b96181691fc9cULL},
        {{"e2e4"}, 0x823c9b50fd114196ULL},
        {{"e2e4", "d7d5"}, 0x0756b94461c50fb0ULL},
        {{"e2e4", "d7d5", "e4e5"}, 0x662fafb965db29d4ULL},
        {{"e2e4", "d7d5", "e4e5", "f7f5"}, 0x22a48b5a8e47ff78ULL},
        {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2"}, 0x652a607ca3f242c1ULL},
        {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2", "e8f7"}, 0x00fdd303c946bdd9ULL},
        {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"}, 0x3c8123ea7b067637ULL},
        {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4", "b4c3", "a1a3"}, 0x5c3f9b829b279560ULL},
    };
    for (const auto& c : cases) {
        const Position pos = afterMoves(c.moves);
        EXPECT_EQ(polyglotKey(pos), c.key) << c.moves.size() << " moves";
    }
}

TEST_F(Polyglot, PublishedKeysFromFen) {
    const struct {
        const char* fen;
        uint64_t key;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0x463b96181691fc9cULL},
        {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", 0x662fafb965db29d4ULL},
        {"rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4", 0x00fdd303c946bdd9ULL},
    };
    for (const auto& c : cases) EXPECT_EQ(polyglotKey(positionFromFen(c.fen)), c.key) << c.fen;
}

// Builds a book move from its squares and promotion code as the format packs it.
uint16_t bookMove(const char* from, const char* to, int promotion = 0) {
    return static_cast<uint16_t>((promotion << 12) | ((from[1] - '1') << 9) | ((from[0] - 'a') << 6) |
                                 ((to[1] - '1') << 3) | (to[0] - 'a'));
}

TEST_F(Polyglot, MoveTexts) {
    const Position castles = positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const Position blackCastles = positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    const Position promotes = positionFromFen("4k3/1P6/8/8/8/8/6p1/4K2R w K - 0 1");
    const Position kingTakes = positionFromFen("4k3/8/8/8/8/8/8/4K2r w - - 0 1");
    const struct {
        const Position* pos;
        uint16_t move;
        const char* text;
    } cases[] = {
        {&castles, bookMove("e1", "h1"), "e1g1"},
        {&castles, bookMove("e1", "a1"), "e1c1"},
        {&blackCastles, bookMove("e8", "h8"), "e8g8"},
        {&blackCastles, bookMove("e8", "a8"), "e8c8"},
        {&castles, bookMove("e1", "f1"), "e1f1"},
        {&castles, bookMove("a1", "a8"), "a1a8"},
        {&promotes, bookMove("b7", "b8", 4), "b7b8q"},
        {&promotes, bookMove("b7", "b8", 1), "b7b8n"},
        {&promotes, bookMove("b7", "b8", 2), "b7b8b"},
        {&promotes, bookMove("b7", "b8", 3), "b7b8r"},
        // Only a king taking its own rook castles: here the rook on h1 is Black's.
        {&kingTakes, bookMove("e1", "h1"), "e1h1"},
    };
    for (const auto& c : cases) {
        char text[MoveTextSize];
        polyglotMoveText(*c.pos, c.move, text);
        EXPECT_EQ(std::string(text), c.text);
    }
}

}  // namespace
