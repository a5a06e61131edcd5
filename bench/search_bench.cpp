// Fixed-depth searches on a handful of positions, as the console reply runs
// them: iterations from depth 1 up to the bound with the full window. Prints
// nodes, time and nodes per second per position and in total; with "lines" as
// the second argument also each iteration's nodes, score and line, which two
// builds must print alike when they search alike.
//
//   search_bench [depth] [lines]
//
// Times are the process's processor time, which a busy machine disturbs less
// than the wall clock.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "position/fen.h"
#include "position/movegen.h"
#include "search/evaluation.h"
#include "search/search.h"
#include "search/searchcontrol.h"

namespace {

struct BenchPosition {
    const char* name;
    const char* fen;
};

constexpr BenchPosition Positions[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"middle game", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"open game", "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"},
    {"queens off", "r1b2rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1B2RK1 w - - 0 9"},
    {"rook ending", "8/5pk1/6p1/R7/5P2/6P1/r5K1/8 w - - 0 40"},
};

double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Square name from the 10-wide board numbering: file letter, rank digit.
void printSquareName(Square s) { std::printf("%c%c", 'a' + s % 10 - 1, '0' + 10 - s / 10); }

void printIteration(int depth, int score) {
    std::printf("  depth %d nodes %llu score %d line", depth, static_cast<unsigned long long>(searchState.nodeCount),
                score);
    for (int k = 0; k < searchState.rootLine.count; ++k) {
        std::printf(" ");
        printSquareName(searchState.rootLine.moves[k].from);
        printSquareName(searchState.rootLine.moves[k].to);
        std::printf("/%d", static_cast<int>(searchState.rootLine.moves[k].type));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : 7;
    const bool lines = argc > 2 && std::strcmp(argv[2], "lines") == 0;
    resetMaterialValues();
    buildAlignment();
    std::printf("%-12s %6s %12s %9s %12s\n", "position", "depth", "nodes", "seconds", "nodes/s");
    uint64_t totalNodes = 0;
    double totalSeconds = 0;
    for (const BenchPosition& bench : Positions) {
        Position pos{};
        resetGame(pos);
        readFen(pos, bench.fen);
        resetSearch();
        setupEvaluation(pos);
        searchState.pollCountdown = searchState.reportCountdown = 1 << 30;
        armBudget(UnlimitedTime);
        double seconds = 0;
        for (int d = 1; d <= depth; ++d) {
            searchPly = 0;
            searchState.iterationDepth = d;
            const double start = processorSeconds();
            const int score = alphaBeta(-MateValue, MateValue, pos, d, searchState.rootLine);
            seconds += processorSeconds() - start;
            if (lines) printIteration(d, score);
        }
        std::printf("%-12s %6d %12llu %9.3f %12.0f\n", bench.name, depth,
                    static_cast<unsigned long long>(searchState.nodeCount), seconds,
                    seconds > 0 ? searchState.nodeCount / seconds : 0.0);
        totalNodes += searchState.nodeCount;
        totalSeconds += seconds;
    }
    std::printf("%-12s %6s %12llu %9.3f %12.0f\n", "total", "", static_cast<unsigned long long>(totalNodes),
                totalSeconds, totalSeconds > 0 ? totalNodes / totalSeconds : 0.0);
    return 0;
}
