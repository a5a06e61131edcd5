// The modern search's figures: the process's resident memory against the
// hash size, and the wall time to reach a fixed depth on one thread and on
// more, with nodes per second. Run on an otherwise quiet machine; the times
// are wall times, since threads share the work.
//
//   modern_bench [depth] [hash-mb] [threads...]      (default 12 64 1 2)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "position/fen.h"
#include "position/movegen.h"
#include "position/scoretables.h"
#include "search/modern/modernsearch.h"
#include "search/timecontrol.h"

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

// The process's resident set in MB, from the kernel's status file; -1 where
// there is none.
double residentMb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    double mb = -1;
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, "VmRSS:", 6) == 0) mb = std::atof(line + 6) / 1024.0;
    std::fclose(f);
    return mb;
}

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Run {
    double seconds;
    uint64_t nodes;
};

Run searchToDepth(const char* fen, int depth) {
    Position pos{};
    resetGame(pos);
    readFen(pos, fen);
    resetUndoStack();
    clearModernHash();
    resetTimeControl();
    armBudget(UnlimitedTime);
    ModernLimits limits;
    limits.depth = depth;
    const double start = wallSeconds();
    const ModernResult r = modernSearch(pos, limits, ModernHooks{});
    return Run{wallSeconds() - start, r.nodes};
}

}  // namespace

int main(int argc, char** argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : 12;
    const int hashMb = argc > 2 ? std::atoi(argv[2]) : 64;
    std::vector<int> threadCounts;
    for (int i = 3; i < argc; ++i) threadCounts.push_back(std::atoi(argv[i]));
    if (threadCounts.empty()) threadCounts = {1, 2};

    buildAlignment();
    resetMaterialValues();
    resetSquareTables();
    resetModernSettings();

    // Memory: before the table, with it, and after searching with every thread count.
    const double bare = residentMb();
    const int obtained = setModernHash(hashMb);
    const double withTable = residentMb();
    std::printf("memory: %.1f MB resident before the table, %.1f MB with Hash %d MB\n", bare, withTable, obtained);

    std::vector<double> totals;
    for (int threads : threadCounts) {
        setModernThreads(threads);
        std::printf("\nthreads %d, depth %d\n", threads, depth);
        double seconds = 0;
        uint64_t nodes = 0;
        for (const BenchPosition& p : Positions) {
            const Run run = searchToDepth(p.fen, depth);
            seconds += run.seconds;
            nodes += run.nodes;
            std::printf("  %-12s %8.3f s %12llu nodes %9.0f nps\n", p.name, run.seconds,
                        static_cast<unsigned long long>(run.nodes), run.nodes / run.seconds);
        }
        std::printf("  %-12s %8.3f s %12llu nodes %9.0f nps\n", "total", seconds,
                    static_cast<unsigned long long>(nodes), nodes / seconds);
        const double resident = residentMb();
        std::printf("  memory after the searches: %.1f MB resident = Hash %d MB + %.1f MB\n", resident, obtained,
                    resident - obtained);
        totals.push_back(seconds);
    }
    if (totals.size() > 1) {
        std::printf("\ntime to depth %d against %d thread%s:", depth, threadCounts[0], threadCounts[0] == 1 ? "" : "s");
        for (size_t i = 1; i < totals.size(); ++i)
            std::printf("  %d threads %.2fx faster", threadCounts[i], totals[0] / totals[i]);
        std::printf("\n");
    }
    return 0;
}
