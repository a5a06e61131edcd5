// The divide and divide2 commands: their lines agree with perft and perft2.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../position/testsupport.h"
#include "frontend/options.h"
#include "frontend/perftcommands.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/perft.h"

namespace {

// Runs the console's perft, perft2, divide and divide2 commands on fixed positions, captures what
// they print and checks it against counts made in other ways. The printed text is parsed into
// per-move lines and summary numbers, which are then compared with the perft walk, with a plain
// make-and-unmake recursion, or with each other. The commands take their depth from the command
// line text and their thread count from the global engineOptions. Moves made on a position also
// use the global undo stack, so each one has to be unmade before a test ends.
class Perft : public EngineTest {};

// P(depth), the count the console's perft command prints.
uint64_t leafCount(const Position& pos, int depth) { return perftLeaves(pos, depth); }

// The per-move lines of a divide or divide2 output, and its summary numbers.
struct DivideOutput {
    // Kept in printed order and with repeats, since promotions on the same squares share one
    // four-letter text.
    std::vector<std::pair<std::string, uint64_t>> lines;
    int moves = -1;  // -1 when the output has no such line
    int64_t nodes = -1;
};

// Splits each line into its first word and the number after it. A line that is neither blank nor
// one of the two summaries is taken as a move, so an extra line in the output shows up as a wrong
// line count. A missing or unreadable number counts as 0.
DivideOutput parseDivide(const std::string& text) {
    DivideOutput out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string first;
        uint64_t number = 0;
        words >> first >> number;
        if (first == "Moves:")
            out.moves = static_cast<int>(number);
        else if (first == "Nodes:")
            out.nodes = static_cast<int64_t>(number);
        else
            out.lines.emplace_back(first, number);
    }
    return out;
}

TEST_F(Perft, DivideAgreesWithPerftAndPerft2) {
    const struct {
        const char* fen;
        int maxDepth;
    } cases[] = {{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},
                 {"r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq - 7 20", 4},
                 {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5}};
    for (const auto& c : cases) {
        Position pos = positionFromFen(c.fen);
        const Position before = pos;
        std::vector<std::string> moves;
        // Only the from and to squares are compared: e7e8 with a promotion letter is cut to e7e8,
        // so a promotion gives several equal entries that only their place in the list tells
        // apart.
        for (const Move& m : legalMoves(pos)) moves.push_back(moveText(m).substr(0, 4));
        const int rootMoves = static_cast<int>(moves.size());

        for (int depth = 1; depth <= c.maxDepth; ++depth) {
            const std::string where = std::string(c.fen) + " depth " + std::to_string(depth);
            const uint64_t leaves = leafCount(pos, depth);
            uint64_t allNodes = 0;
            // The total of perft2 is P(1) + ... + P(depth): for the first position at depth 2, 48
            // + 2039 = 2087.
            for (int d = 1; d <= depth; ++d) allNodes += leafCount(pos, d);

            // divide: one line per root move, in list order, summing to perft.
            const std::string line = "divide " + std::to_string(depth);
            const DivideOutput divide = parseDivide(capturedOutput([&] { divideCommand(pos, line.c_str()); }));
            // Has to stop the test on a mismatch, because the loop below indexes both lists with
            // the same i.
            ASSERT_EQ(divide.lines.size(), moves.size()) << where;
            uint64_t sum = 0;
            for (size_t i = 0; i < moves.size(); ++i) {
                EXPECT_EQ(divide.lines[i].first, moves[i]) << where;
                sum += divide.lines[i].second;
            }
            EXPECT_EQ(sum, leaves) << where;
            EXPECT_EQ(divide.moves, rootMoves) << where;
            // At depth 1 the move count is the only summary.
            EXPECT_EQ(divide.nodes, depth == 1 ? -1 : static_cast<int64_t>(leaves)) << where;

            // divide2: the lines plus the root moves give perft2's total.
            const std::string line2 = "divide2 " + std::to_string(depth);
            const DivideOutput divide2 = parseDivide(capturedOutput([&] { divide2Command(pos, line2.c_str()); }));
            ASSERT_EQ(divide2.lines.size(), moves.size()) << where;
            uint64_t sum2 = 0;
            for (const auto& entry : divide2.lines) sum2 += entry.second;
            EXPECT_EQ(divide2.moves, -1) << where;
            EXPECT_EQ(divide2.nodes, static_cast<int64_t>(allNodes)) << where;
            // From depth 2 on, a line counts the nodes below its root move but not the move
            // itself, so the root moves are added: 2039 + 48 = 2087. At depth 1 each line already
            // counts its own move, and adding them again would give 96 instead of 48.
            EXPECT_EQ(depth == 1 ? sum2 : sum2 + rootMoves, allNodes) << where;

            EXPECT_EQ(positionDifferences(before, pos), "") << where;
            EXPECT_EQ(undoTop, 0);
        }
    }
}

// Leaves by making every move down to the last level, without the counter
// the perft walk uses there.
uint64_t leavesByMaking(Position& pos, int depth) {
    // The position itself is the one leaf. A position without moves at a greater depth gives 0, as
    // its loop never runs.
    if (depth == 0) return 1;
    MoveList list;
    const int n = generateMoves(pos, list);
    uint64_t leaves = 0;
    for (int i = 0; i < n; ++i) {
        makeMove(pos, list[i]);
        leaves += leavesByMaking(pos, depth - 1);
        // Takes back the move just made, so the next move in the list starts from the same
        // position.
        unmakeMove(pos);
    }
    return leaves;
}

TEST_F(Perft, DivideChildCountsAreTheChildrensLeaves) {
    Position pos = positionFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const DivideOutput divide = parseDivide(capturedOutput([&] { divideCommand(pos, "divide 3"); }));
    const std::vector<Move> moves = legalMoves(pos);
    ASSERT_EQ(divide.lines.size(), moves.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        Position child = pos;
        makeMove(child, moves[i]);
        EXPECT_EQ(divide.lines[i].second, leavesByMaking(child, 2)) << moveText(moves[i]);
        // The child is thrown away, but its move also holds an entry on the shared undo stack,
        // which would otherwise grow by one for every root move.
        unmakeMove(child);
    }
}

TEST_F(Perft, CommandsOnAPositionWithoutMoves) {
    Position pos = positionFromFen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    for (int depth = 1; depth <= 4; ++depth) {
        const std::string line = "divide " + std::to_string(depth);
        const DivideOutput divide = parseDivide(capturedOutput([&] { divideCommand(pos, line.c_str()); }));
        EXPECT_TRUE(divide.lines.empty());
        EXPECT_EQ(divide.moves, 0);
        // -1 means that no Nodes line was printed, 0 that one was printed with a zero count; a
        // mated side must still get the line from depth 2 on.
        EXPECT_EQ(divide.nodes, depth == 1 ? -1 : 0);
    }
}

// The counts shared out among threads are the counts of one thread, split at
// the root alone (shallow trees) or below it (deeper ones), for every command.
TEST_F(Perft, EveryThreadCountPrintsTheOneThreadOutput) {
    // The last two positions have no root move and three, so 8 threads outnumber the moves to
    // share.
    const struct {
        const char* fen;
        int depth;
    } cases[] = {{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},
                 {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1", 4},
                 {"r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq - 7 20", 4},
                 {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5},
                 {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 4},
                 {"7k/8/8/8/8/8/8/K7 w - - 0 1", 2}};
    // The elapsed time differs from run to run, so it is cut out before the texts are compared.
    const std::regex time("Time: [0-9.]+ s");
    const std::vector<void (*)(const Position&, const char*)> commands = {perftCommand, perft2Command, divideCommand,
                                                                          divide2Command};
    // Runs parallel to commands: entry k is the word that starts the line given to command k.
    const char* const names[] = {"perft", "perft2", "divide", "divide2"};
    for (const auto& c : cases) {
        const Position pos = positionFromFen(c.fen);
        for (size_t k = 0; k < commands.size(); ++k) {
            const std::string line = std::string(names[k]) + " " + std::to_string(c.depth);
            auto output = [&](int threads) {
                engineOptions.threads = threads;
                return std::regex_replace(capturedOutput([&] { commands[k](pos, line.c_str()); }), time, "Time");
            };
            const std::string one = output(1);
            // A count that stopped early would print no summary.
            ASSERT_TRUE(one.find("Perft (") != std::string::npos || one.find("Nodes: ") != std::string::npos)
                << c.fen << " " << line;
            for (const int threads : {2, 3, 8})
                EXPECT_EQ(output(threads), one) << c.fen << " " << line << " on " << threads << " threads";
        }
    }
    // The options are global and outlive this test, so the last count of 8 must not stay set.
    engineOptions.threads = 1;
}

}  // namespace
