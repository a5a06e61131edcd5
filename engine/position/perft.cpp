// Counting the move tree: the perft walk, the perft, perft2, divide and divide2
// console commands, and the test-suite runner.
#include "position/perft.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "frontend/lineinput.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "platform/clock.h"

uint64_t runningSum = 0;
uint64_t grandTotal = 0;
uint64_t previousTotal = 0;
uint64_t deepCounts[MoveListSize];
uint64_t shallowCounts[MoveListSize];

int perftWalk(Position pos, int depth) {
    if (depth == 0) return countMoves(pos);
    MoveList list;
    const int n = generateMoves(pos, list);
    if (n == 0) return n;
    for (int i = 0; i < n; ++i) {
        makeMove(pos, list[i]);
        // The last level is counted in place: counting leaves the position as it
        // found it, so the child needs no copy of its own.
        runningSum += depth == 1 ? static_cast<uint64_t>(countMoves(pos)) : perftWalk(pos, depth - 1);
        unmakeMove(pos);
    }
    return n;
}

int perftTotals(Position pos, int depth) {
    const int r = perftWalk(pos, depth);
    grandTotal = r + runningSum;
    runningSum = 0;
    perftWalk(pos, depth - 1);
    previousTotal = runningSum = r + runningSum;
    return r;
}

namespace {

double secondsSince(int64_t start) {
    return static_cast<double>(clockMs() - start) / 1000.0;
}

unsigned long long asPrinted(uint64_t value) {
    return static_cast<unsigned long long>(value);
}

// Depths beyond the deepest search would never finish, and each level holds a
// move list on the stack and a move on the undo stack: they are refused as
// wrong input rather than let run out of room.
constexpr int MaxPerftDepth = 64;

bool isCountableDepth(int depth) {
    return depth > 0 && depth <= MaxPerftDepth;
}

void resetCounters() {
    runningSum = grandTotal = previousTotal = 0;
}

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

}  // namespace

void perftCommand(const Position& pos, const char* line) {
    const int depth = readNumberAt(line, 5);
    resetCounters();
    if (!isCountableDepth(depth)) {
        std::printf("\nwrong input for perft\n");
        return;
    }
    if (depth == 1) {
        perftOne(pos);
        return;
    }
    const int64_t start = clockMs();
    perftTotals(pos, depth - 1);
    const double seconds = secondsSince(start);
    std::printf("\nPerft (%d): %llu nodes", depth, asPrinted(grandTotal - previousTotal));
    std::printf(", Time: %3.3f s", seconds);
}

void perft2Command(const Position& pos, const char* line) {
    const int depth = readNumberAt(line, 6);
    resetCounters();
    if (!isCountableDepth(depth)) {
        std::printf("\nwrong input for perft2\n");
        return;
    }
    if (depth == 1) {
        perftOne(pos);
        return;
    }
    const int64_t start = clockMs();
    perftTotals(pos, depth - 1);
    const double seconds = secondsSince(start);
    std::printf("\nPerft (2): %d total nodes: %llu", depth, asPrinted(grandTotal));
    std::printf(", Time: %3.3f s", seconds);
}

void divideCommand(const Position& position, const char* line) {
    // Making and unmaking does not bring back a cleared en-passant square or a
    // reset fifty-move count, so the moves are made on a copy.
    Position pos = position;
    const int depth = readNumberAt(line, 7);
    std::memset(deepCounts, 0, sizeof deepCounts);
    std::memset(shallowCounts, 0, sizeof shallowCounts);
    resetCounters();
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
        for (int i = 0; i < n; ++i) {
            printMoveSquares(list[i]);
            makeMove(pos, list[i]);
            const uint64_t c = static_cast<uint64_t>(perftWalk(pos, 0));
            grandTotal += c;
            std::printf(" %llu\n", asPrinted(c));
            unmakeMove(pos);
        }
        std::printf("Moves: %d\n", n);
        std::printf("Nodes: %llu\n", asPrinted(grandTotal));
        return;
    }
    // Two passes over the same list: each child's cumulative count to depth - 1
    // and to depth - 2; the difference is the child's share of the leaves.
    for (uint64_t* counts : {deepCounts, shallowCounts}) {
        const int childDepth = counts == deepCounts ? depth - 2 : depth - 3;
        uint64_t& total = counts == deepCounts ? grandTotal : previousTotal;
        for (int i = 0; i < n; ++i) {
            makeMove(pos, list[i]);
            runningSum = 0;
            counts[i] = static_cast<uint64_t>(perftWalk(pos, childDepth)) + runningSum;
            total += counts[i];
            unmakeMove(pos);
            runningSum = 0;
        }
    }
    std::printf("\n");
    for (int i = 0; i < n; ++i) {
        printMoveSquares(list[i]);
        std::printf(" %llu\n", asPrinted(deepCounts[i] - shallowCounts[i]));
    }
    std::printf("\nMoves: %d", n);
    std::printf("\nNodes: %llu", asPrinted(grandTotal - previousTotal));
}

void divide2Command(const Position& position, const char* line) {
    Position pos = position;
    const int depth = readNumberAt(line, 7);
    runningSum = grandTotal = 0;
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
    for (int i = 0; i < n; ++i) {
        printMoveSquares(list[i]);
        makeMove(pos, list[i]);
        runningSum = 0;
        const uint64_t v = static_cast<uint64_t>(perftWalk(pos, depth - 2)) + runningSum;
        grandTotal += v;
        std::printf(" %llu\n", asPrinted(v));
        unmakeMove(pos);
        runningSum = 0;
    }
    std::printf("Nodes: %llu\n", asPrinted(n + grandTotal));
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
        while (j < length && line[j] >= '0' && line[j] <= '9') value = value * 10 + static_cast<uint64_t>(line[j++] - '0');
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

        resetCounters();
        int64_t start = clockMs();
        const int r = perftWalk(pos, 1);
        double seconds = secondsSince(start);
        report(results, "\nPerft (1): %i nodes", r);
        report(results, ", Time: %2.3f s", seconds);
        report(results, ", [%i]", static_cast<int>(expected.expected[1]));
        verdict(r == expected.expected[1]);

        for (int k = 1; k < expected.highestDepth; ++k) {
            resetCounters();
            start = clockMs();
            perftTotals(pos, k);
            seconds = secondsSince(start);
            const uint64_t count = grandTotal - previousTotal;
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
