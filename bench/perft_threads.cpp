// Perft on several threads against one: the leaves of perft 7 from the start
// position and perft 6 from the middle-game reference position, counted with
// the work shared out among N threads, for N from 1 up to the given number
// (default: the processors the machine has). Prints each run's wall time,
// leaves per second and its speed-up over one thread beside the goal of
// 0.8 x N, and checks that every thread count gives the one-thread count.
//
//   perft_threads [most-threads] [runs]
//
// Each figure is the best of the given number of runs (default 2). Wall time,
// not processor time: the threads' work is the point.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "position/fen.h"
#include "position/movegen.h"
#include "position/perft.h"
#include "position/position.h"
#include "position/scoretables.h"

namespace {

bool neverInterrupted() { return false; }

struct Run {
    uint64_t leaves;
    double seconds;
};

Run countOnThreads(const Position& pos, int depth, int threads) {
    Position root = pos;
    MoveList list;
    const int n = generateMoves(root, list);
    uint64_t counts[MoveListSize];
    const auto start = std::chrono::steady_clock::now();
    perftChildren(root, list, n, depth, false, threads, neverInterrupted, counts);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    uint64_t leaves = 0;
    for (int i = 0; i < n; ++i) leaves += counts[i];
    return {leaves, elapsed.count()};
}

}  // namespace

int main(int argc, char** argv) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int most = argc > 1 ? std::atoi(argv[1]) : (cores > 0 ? cores : 1);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 2;
    resetUndoStack();
    resetMaterialValues();
    resetSquareTables();
    buildAlignment();
    const struct {
        const char* name;
        const char* fen;
        int depth;
    } cases[] = {
        {"start position, perft 7", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 7},
        {"middle game, perft 6", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 6},
    };
    std::printf("processors: %d, threads up to %d, best of %d runs\n", cores, most, runs);
    bool same = true;
    for (const auto& c : cases) {
        Position pos{};
        resetGame(pos);
        readFen(pos, c.fen);
        std::printf("\n%s\n%8s %12s %9s %14s %9s %9s\n", c.name, "threads", "leaves", "seconds", "leaves/s", "speed-up",
                    "goal");
        double oneThread = 0;
        uint64_t oneCount = 0;
        for (int threads = 1; threads <= most; threads = threads < most && threads * 2 > most ? most : threads * 2) {
            Run best{0, 1e30};
            for (int r = 0; r < runs; ++r) {
                const Run run = countOnThreads(pos, c.depth, threads);
                if (run.seconds < best.seconds) best = run;
            }
            if (threads == 1) oneThread = best.seconds, oneCount = best.leaves;
            if (best.leaves != oneCount) same = false;
            std::printf("%8d %12llu %9.3f %14.0f %8.2fx %8.2fx\n", threads,
                        static_cast<unsigned long long>(best.leaves), best.seconds, best.leaves / best.seconds,
                        oneThread / best.seconds, 0.8 * threads);
        }
    }
    std::printf("\n%s\n", same ? "every thread count gave the one-thread count" : "THE COUNTS DIFFER");
    return same ? 0 : 1;
}
