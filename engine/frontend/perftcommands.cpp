// The perft, perft2, divide and divide2 console commands, and the test-suite
// runner: the counts of the perft walks, timed and printed.
#include "frontend/perftcommands.h"

#include <cstdio>
#include <cstring>

#include "frontend/display.h"
#include "frontend/frontendstate.h"
#include "frontend/lineinput.h"
#include "frontend/options.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/movecount.h"
#include "position/movegen.h"
#include "position/perft.h"
#include "platform/clock.h"

namespace {

double secondsSince(int64_t start) { return static_cast<double>(clockMs() - start) / 1000.0; }

unsigned long long asPrinted(uint64_t value) { return static_cast<unsigned long long>(value); }

// Depths beyond the deepest search would never finish, and each level holds a
// move list on the stack and a move on the undo stack: they are refused as
// wrong input rather than let run out of room.
constexpr int MaxPerftDepth = 64;

bool isCountableDepth(int depth) { return depth > 0 && depth <= MaxPerftDepth; }

// The depth-1 count shared by perft and perft2: the position's legal moves, timed.
void perftOne(Position pos) {
    const int64_t start = clockMs();
    const int n = countMoves(pos);
    const double seconds = secondsSince(start);
    std::printf("\nPerft (1): %d nodes", n);
    std::printf(", Time: %3.3f s", seconds);
}

void printMoveSquares(const Move& move) {
    printSquare(move.from);
    printSquare(move.to);
}

// The counting commands end early when no one reads the output any more, and,
// typed at a terminal, when quit is waiting or the input has ended. From a
// pipe or a file they run to their end, as a script's next line waits for
// the one before.
constexpr auto haltAtQuit = [](const char* line, size_t length, bool) {
    return firstWordIs(line, length, "quit") ? LineVerdict::Halt : LineVerdict::Pass;
};

// Asked between subtrees: cheap while the input stands still.
bool countingInterrupted() {
    if (outputReaderLost()) return true;
    static uint64_t quietVersion = ~uint64_t{0};
    const uint64_t version = lineInputVersion();
    if (version == quietVersion || frontEnd.inputRules.linesInOrder) return false;
    char unused[1];
    const LookOutcome look = lookAtWaitingLines(haltAtQuit, unused, 0);
    if (look.result == LookResult::Halted || look.inputEnded) return true;
    quietVersion = version;
    return false;
}

// Subtrees this deep are counted in one go, and a tree no deeper needs no look
// at the input: it takes milliseconds. Between two such subtrees of a deeper
// tree the input is looked at, which costs nothing measurable.
constexpr int CountedInOneGo = 4;

enum class Count { Leaves, Total };

struct Interruptible {
    uint64_t count;
    bool interrupted;
};

uint64_t countInOneGo(const Position& pos, int depth, Count kind) {
    return kind == Count::Leaves ? perftLeaves(pos, depth) : perftTotal(pos, depth);
}

// The leaves, or all nodes, depth plies deep, as perftLeaves and perftTotal count
// them, with a look at the input before each subtree counted in one go.
Interruptible countTree(Position pos, int depth, Count kind) {
    if (depth <= CountedInOneGo) return {countInOneGo(pos, depth, kind), false};
    MoveList list;
    const int n = generateMoves(pos, list);
    uint64_t count = kind == Count::Total ? static_cast<uint64_t>(n) : 0;
    for (int i = 0; i < n; ++i) {
        if (depth - 1 <= CountedInOneGo && countingInterrupted()) return {0, true};
        makeMove(pos, list[i]);
        const Interruptible below = countTree(pos, depth - 1, kind);
        unmakeMove(pos);
        if (below.interrupted) return {0, true};
        count += below.count;
    }
    return {count, false};
}

// The threads a count is shared out among: the Threads option's.
int countingThreads() { return engineOptions.threads > 1 ? engineOptions.threads : 1; }

// Each child's count, depth plies deep below pos, on the option's threads: a
// child's leaves, or all its nodes with Total. pos lists its moves into list.
Interruptible countChildrenOnThreads(Position& pos, int depth, Count kind, MoveList& list, int& n, uint64_t* counts) {
    n = generateMoves(pos, list);
    const bool done =
        perftChildren(pos, list, n, depth, kind == Count::Total, countingThreads(), countingInterrupted, counts);
    return {0, !done};
}

// countTree from the root, its children shared out among the option's threads
// when there are several.
Interruptible countRoot(Position pos, int depth, Count kind) {
    if (countingThreads() == 1 || depth <= 1) return countTree(pos, depth, kind);
    MoveList list;
    int n = 0;
    uint64_t counts[MoveListSize];
    const Interruptible children = countChildrenOnThreads(pos, depth, kind, list, n, counts);
    if (children.interrupted) return children;
    uint64_t count = kind == Count::Total ? static_cast<uint64_t>(n) : 0;
    for (int i = 0; i < n; ++i) count += counts[i];
    return {count, false};
}

// perft and perft2: the count of the whole tree, timed. An interrupted count
// prints nothing.
void countCommand(const Position& pos, const char* line, Count kind) {
    const char* name = kind == Count::Leaves ? "perft" : "perft2";
    const int depth = readNumberAt(line, std::strlen(name));
    if (!isCountableDepth(depth)) {
        std::printf("\nwrong input for %s\n", name);
        return;
    }
    if (depth == 1) {
        perftOne(pos);
        return;
    }
    const int64_t start = clockMs();
    const Interruptible result = countRoot(pos, depth, kind);
    const double seconds = secondsSince(start);
    if (result.interrupted) return;
    if (kind == Count::Leaves)
        std::printf("\nPerft (%d): %llu nodes", depth, asPrinted(result.count));
    else
        std::printf("\nPerft (2): %d total nodes: %llu", depth, asPrinted(result.count));
    std::printf(", Time: %3.3f s", seconds);
}

}  // namespace

void perftCommand(const Position& pos, const char* line) { countCommand(pos, line, Count::Leaves); }

void perft2Command(const Position& pos, const char* line) { countCommand(pos, line, Count::Total); }

void divideCommand(const Position& position, const char* line) {
    // Making and unmaking does not bring back a cleared en-passant square or a
    // reset fifty-move count, so the moves are made on a copy.
    Position pos = position;
    const int depth = readNumberAt(line, 7);
    if (!isCountableDepth(depth)) {
        std::printf("\nwrong input for divide\n");
        return;
    }
    MoveList list;
    const int n = generateMoves(pos, list);
    if (depth == 1) {
        std::printf("\n");
        for (int i = 0; i < n; ++i) {
            printMoveSquares(list[i]);
            std::printf(" 1\n");
        }
        std::printf("Moves: %d\n", n);
        return;
    }
    if (depth == 2) {
        uint64_t total = 0;
        for (int i = 0; i < n; ++i) {
            printMoveSquares(list[i]);
            makeMove(pos, list[i]);
            const uint64_t c = perftLeaves(pos, 1);
            total += c;
            std::printf(" %llu\n", asPrinted(c));
            unmakeMove(pos);
        }
        std::printf("Moves: %d\n", n);
        std::printf("Nodes: %llu\n", asPrinted(total));
        return;
    }
    // Every child's share of the leaves first, then the lines.
    uint64_t leaves[MoveListSize];
    uint64_t total = 0;
    if (countingThreads() > 1) {
        int listed = 0;
        if (countChildrenOnThreads(pos, depth, Count::Leaves, list, listed, leaves).interrupted) return;
    } else {
        for (int i = 0; i < n; ++i) {
            makeMove(pos, list[i]);
            const Interruptible child = countTree(pos, depth - 1, Count::Leaves);
            unmakeMove(pos);
            if (child.interrupted) return;
            leaves[i] = child.count;
        }
    }
    for (int i = 0; i < n; ++i) total += leaves[i];
    std::printf("\n");
    for (int i = 0; i < n; ++i) {
        printMoveSquares(list[i]);
        std::printf(" %llu\n", asPrinted(leaves[i]));
    }
    std::printf("\nMoves: %d", n);
    std::printf("\nNodes: %llu", asPrinted(total));
}

void divide2Command(const Position& position, const char* line) {
    Position pos = position;
    const int depth = readNumberAt(line, 7);
    std::printf("\n");
    if (!isCountableDepth(depth)) return;
    MoveList list;
    const int n = generateMoves(pos, list);
    if (depth == 1) {
        for (int i = 0; i < n; ++i) {
            printMoveSquares(list[i]);
            std::printf(" 1\n");
        }
        std::printf("Nodes: %d\n", n);
        return;
    }
    uint64_t total = 0;
    if (countingThreads() > 1) {
        // All the children are counted before any is printed: an interrupted
        // count prints none of them.
        uint64_t counts[MoveListSize];
        int listed = 0;
        if (countChildrenOnThreads(pos, depth, Count::Total, list, listed, counts).interrupted) return;
        for (int i = 0; i < n; ++i) {
            printMoveSquares(list[i]);
            total += counts[i];
            std::printf(" %llu\n", asPrinted(counts[i]));
        }
        std::printf("Nodes: %llu\n", asPrinted(n + total));
        return;
    }
    for (int i = 0; i < n; ++i) {
        makeMove(pos, list[i]);
        const Interruptible child = countTree(pos, depth - 1, Count::Total);
        unmakeMove(pos);
        // The moves counted so far stay on the screen; the rest is left out.
        if (child.interrupted) return;
        printMoveSquares(list[i]);
        total += child.count;
        std::printf(" %llu\n", asPrinted(child.count));
    }
    std::printf("Nodes: %llu\n", asPrinted(n + total));
}

namespace {

// Prints a text on the screen and writes it to the result file.
template <typename... Args>
void report(FILE* file, const char* format, Args... args) {
    std::printf(format, args...);
    std::fprintf(file, format, args...);
}

// The expected counts of one suite line and its highest depth (0 without fields).
struct SuiteLine {
    int64_t expected[10];
    int highestDepth = 0;
};

SuiteLine scanSuiteLine(const char* line) {
    SuiteLine result;
    for (int64_t& e : result.expected) e = -100;
    const size_t length = strnlen(line, 250);
    for (size_t i = 0; i + 1 < length; ++i) {
        if (line[i] != ';' || line[i + 1] != 'D') continue;
        size_t j = i + 2;
        if (j >= length || line[j] < '1' || line[j] > '9') continue;
        const int depth = line[j] - '0';
        j += 2;  // the digit and its one separator
        uint64_t value = 0;
        while (j < length && line[j] >= '0' && line[j] <= '9')
            value = value * 10 + static_cast<uint64_t>(line[j++] - '0');
        result.expected[depth] = static_cast<int64_t>(value);
        result.highestDepth = depth;
        i = j;  // scanning goes on after the character that ended the number
    }
    return result;
}

}  // namespace

void testMoveGenerator(Position& pos) {
    FILE* results = std::fopen("log_epd.txt", "w");
    if (results == nullptr) {
        std::printf("\nerror writing to file");
        return;
    }
    FILE* suite = std::fopen("perftsuite.epd", "r");
    if (suite == nullptr) {
        std::printf("\nerror opening file\n");
        std::fclose(results);
        return;
    }
    int lines = 0, passed = 0, failed = 0;
    char line[250];
    while (std::fgets(line, sizeof line, suite) != nullptr) {
        const SuiteLine expected = scanSuiteLine(line);
        ++lines;
        resetGame(pos);
        readFen(pos, line);

        char fen[FenBufferSize];
        writeFen(pos, fen);
        std::printf("\n\nfen: %s%d", fen, pos.fiftyCount);
        std::fprintf(results, "\n\nfen: %s", line);
        if (expected.highestDepth <= 1) continue;

        auto verdict = [&](bool ok) {
            report(results, ok ? ", OK" : ", FALSE");
            ok ? ++passed : ++failed;
        };

        int64_t start = clockMs();
        const int r = countMoves(pos);
        double seconds = secondsSince(start);
        report(results, "\nPerft (1): %i nodes", r);
        report(results, ", Time: %2.3f s", seconds);
        report(results, ", [%i]", static_cast<int>(expected.expected[1]));
        verdict(r == expected.expected[1]);

        for (int k = 1; k < expected.highestDepth; ++k) {
            start = clockMs();
            const uint64_t count = perftLeaves(pos, k + 1);
            seconds = secondsSince(start);
            report(results, "\nPerft (%d): %llu nodes", k + 1, asPrinted(count));
            report(results, ", Time %2.3f s", seconds);
            report(results, ", [%llu]", asPrinted(static_cast<uint64_t>(expected.expected[k + 1])));
            verdict(count == static_cast<uint64_t>(expected.expected[k + 1]));
        }
    }
    std::printf("\nlog written to log_epd.txt\n");
    std::printf("\nsummary:\n");
    std::printf("tested %d different position(s) and made %d perft call(s)\n", lines, passed);
    std::printf("%d position(s) failed\n", failed);
    std::fprintf(results, "\n\ntested %d different position(s) and made %d perft call(s)\n", lines, passed);
    std::fprintf(results, "%d position(s) failed", failed);
    if (std::fclose(suite) != 0) std::printf("\nerror while closing the file\n");
    if (std::fclose(results) != 0) std::printf("\nerror while closing the file\n");
}
