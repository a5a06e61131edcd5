// The modern search's driver: settings, threads, iterative deepening with
// aspiration windows and MultiPV, reports and the move to play.
#include "search/modern/modernsearch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "position/attacks.h"
#include "position/movegen.h"
#include "search/modern/pvs.h"
#include "search/modern/transposition.h"
#include "search/timecontrol.h"

namespace {

struct ModernSettings {
    int32_t threads = 1;
    int32_t multiPv = 1;
    int32_t nullReduction = 2;
    int32_t hashMb = 0;  // 0 until a table is first asked for
};

ModernSettings settings;

// Workers live from one search to the next, so that no search allocates
// once the number of threads stays the same.
std::vector<std::unique_ptr<ModernWorker>> workers;

// What the running search's main thread reads in its looks at the hooks.
struct RunningSearch {
    const ModernLimits* limits;
    const ModernHooks* hooks;
    int64_t start;
    int32_t threads;
};
RunningSearch running;

uint64_t nodesSearched() {
    uint64_t total = 0;
    for (int32_t i = 0; i < running.threads; ++i) total += workers[i]->nodes.load(std::memory_order_relaxed);
    return total;
}

int64_t elapsedMs() { return clockMs() - running.start; }

bool mainThreadPoll() {
    if (running.hooks->stopNow != nullptr && running.hooks->stopNow()) requestStop();
    return checkClock(nodesSearched());
}

bool mayEndAlone() { return !timeControl.pondering && !timeControl.infinite; }

bool stopped() { return stopRequested(); }

// Helpers search some depths and skip others, so that the threads spread over
// the depths instead of all searching the same tree at once.
bool helperSkipsDepth(int32_t id, int32_t depth) {
    if (id == 0) return false;
    constexpr int Sizes[8] = {1, 1, 2, 2, 2, 2, 3, 3};
    constexpr int Phases[8] = {0, 1, 0, 1, 2, 3, 0, 1};
    const int slot = (id - 1) % 8;
    return ((depth + Phases[slot]) / Sizes[slot]) % 2 != 0;
}

// The best line of the last finished iteration of the main thread.
struct Finished {
    int32_t depth;
    int32_t score;
    int32_t pvLength;
    Move pv[ModernMaxPly];
};

ModernLine lineOf(const RootMove& r, int32_t depth, int32_t multipv) {
    ModernLine line{};
    line.depth = depth;
    line.seldepth = std::max(r.seldepth, depth);
    line.multipv = multipv;
    line.mate = modernMateMoves(r.score);
    line.score = line.mate == 0 ? r.score : 0;
    line.nodes = nodesSearched();
    line.timeMs = elapsedMs();
    line.hashfull = tableFullPerMille();
    line.pvLength = r.pvLength;
    std::copy(r.pv, r.pv + r.pvLength, line.pv);
    return line;
}

bool sameRootMove(const Move& a, const Move& b) { return a.from == b.from && a.to == b.to && a.type == b.type; }

void sortRoots(ModernWorker& w, int from, int to) {
    std::stable_sort(w.roots + from, w.roots + to,
                     [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
}

// One thread's iterations. The main thread also reports, keeps the finished
// line and decides when the search ends.
void iterate(ModernWorker& w, const ModernNode& root, Finished* finished) {
    const ModernLimits& limits = *running.limits;
    const bool isMain = w.id == 0;
    int32_t maxDepth = std::min(timeControl.depthLimit - 1, ModernMaxPly - 1);
    if (limits.depth > 0) maxDepth = std::min(maxDepth, limits.depth);
    const int32_t lines = std::min(settings.multiPv, w.rootCount);
    for (int32_t depth = 1; depth <= maxDepth && !stopped(); ++depth) {
        if (helperSkipsDepth(w.id, depth)) continue;
        for (int i = 0; i < w.rootCount; ++i) w.roots[i].previousScore = w.roots[i].score;
        for (w.pvIndex = 0; w.pvIndex < lines && !stopped(); ++w.pvIndex) {
            const int32_t previous = w.roots[w.pvIndex].previousScore;
            int32_t delta = 18;
            int32_t alpha = -ModernInfinity, beta = ModernInfinity;
            if (depth >= 4 && std::abs(previous) < ModernMateBound) {
                alpha = std::max(previous - delta, -ModernInfinity);
                beta = std::min(previous + delta, ModernInfinity);
            }
            // Aspiration: widen the side the score fell out of until it falls inside.
            for (;;) {
                const int32_t score = searchRoot(w, root, alpha, beta, depth);
                sortRoots(w, w.pvIndex, w.rootCount);
                if (stopped()) break;
                if (score <= alpha) {
                    beta = (alpha + beta) / 2;
                    alpha = std::max(score - delta, -ModernInfinity);
                } else if (score >= beta) {
                    beta = std::min(score + delta, ModernInfinity);
                } else {
                    break;
                }
                delta += delta / 2 + 5;
                if (delta > 1000) alpha = -ModernInfinity, beta = ModernInfinity;
            }
            sortRoots(w, 0, w.pvIndex + 1);
        }
        if (stopped()) break;
        w.finishedDepth.store(depth, std::memory_order_relaxed);
        if (!isMain) continue;

        const RootMove& best = w.roots[0];
        const bool bestChanged = finished->pvLength == 0 || !sameRootMove(finished->pv[0], best.move);
        finished->depth = depth;
        finished->score = best.score;
        finished->pvLength = best.pvLength;
        std::copy(best.pv, best.pv + best.pvLength, finished->pv);
        if (running.hooks->report != nullptr)
            for (int32_t k = 0; k < lines; ++k) running.hooks->report(lineOf(w.roots[k], depth, k + 1));

        // Whether to start another iteration
        if (!mayEndAlone()) continue;
        if (w.rootCount == 1 && depth >= 4 && limits.depth == 0) break;
        if (std::abs(best.score) >= ModernMateBound && depth >= 2 * (ModernMate - std::abs(best.score)) + 4) break;
        // The next iteration takes longer than all before it together: it
        // starts only while it can end by the soft deadline, unless the best
        // move has just changed and the time up to that deadline may settle it.
        if (softTimeUp()) break;
        const int64_t spent = clockMs() - timeControl.start;
        if (!bestChanged && spent * 2 > timeControl.softDeadline - timeControl.start) break;
    }
}

void ensureTable() {
    if (settings.hashMb == 0) settings.hashMb = resizeTable(DefaultModernHashMb);
}

bool ensureWorkers(int32_t count) {
    while (static_cast<int32_t>(workers.size()) < count) {
        std::unique_ptr<ModernWorker> w(new (std::nothrow) ModernWorker);
        if (!w) return false;
        workers.push_back(std::move(w));
    }
    return true;
}

bool listedMove(const ModernLimits& limits, const Move& m) {
    for (int32_t i = 0; i < limits.rootMoveCount; ++i) {
        const Move& r = limits.rootMoves[i];
        if (r.from == m.from && r.to == m.to && r.type == m.type) return true;
    }
    return false;
}

// The reply the table expects after the best move, when it is legal there.
bool ponderFromTable(const ModernNode& root, const Move& best, Move& ponder) {
    ModernNode child;
    playNodeMove(root, best, child);
    const TableHit hit = probeTable(child.key);
    if (!hit.found || hit.move.from == 0) return false;
    MoveList list;
    const int n = generateMoves(child.pos, list);
    for (int i = 0; i < n; ++i)
        if (list[i].from == hit.move.from && list[i].to == hit.move.to && list[i].type == hit.move.type) {
            ponder = list[i];
            return true;
        }
    return false;
}

}  // namespace

int32_t setModernHash(int32_t mb) {
    settings.hashMb = resizeTable(mb);
    return settings.hashMb;
}

int32_t modernHashMb() {
    ensureTable();
    return settings.hashMb;
}

void clearModernHash() { clearTable(); }

int32_t setModernThreads(int32_t threads) {
    settings.threads = std::clamp(threads, int32_t{1}, MaxModernThreads);
    return settings.threads;
}

int32_t setModernMultiPv(int32_t lines) {
    settings.multiPv = std::clamp(lines, int32_t{1}, MaxModernMultiPv);
    return settings.multiPv;
}

int32_t setModernNullMove(int32_t plies) {
    settings.nullReduction = std::clamp(plies, int32_t{0}, MaxNullMoveReduction);
    return settings.nullReduction;
}

void resetModernSettings() {
    settings.threads = 1;
    settings.multiPv = 1;
    settings.nullReduction = 2;
    resetModernEval();
}

int32_t modernMateMoves(int32_t score) {
    if (score >= ModernMateBound) return (ModernMate - score + 1) / 2;
    if (score <= -ModernMateBound) return -(ModernMate + score) / 2;
    return 0;
}

ModernResult modernSearch(const Position& pos, const ModernLimits& limits, const ModernHooks& hooks) {
    ModernResult result{false, Move{}, false, Move{}, 0, 0, 0};
    ensureTable();
    int32_t threads = settings.threads;
    if (!ensureWorkers(threads)) threads = std::max<int32_t>(1, static_cast<int32_t>(workers.size()));
    if (workers.empty()) return result;
    running = RunningSearch{&limits, &hooks, clockMs(), threads};
    clearStop();
    newTableSearch();

    const ModernNode root = readNode(pos);
    ModernWorker& main = *workers[0];
    prepareWorker(main);
    main.gameKeyCount = gameHistoryKeys(pos, main.keys, GameKeyRoom);
    Position rootPos = pos;
    MoveList list;
    const int n = generateMoves(rootPos, list);
    main.rootCount = 0;
    for (int i = 0; i < n; ++i) {
        if (limits.rootMoveCount > 0 && !listedMove(limits, list[i])) continue;
        RootMove& r = main.roots[main.rootCount++];
        r.move = list[i];
        r.score = r.previousScore = -ModernInfinity;
        r.seldepth = 0;
        r.pv[0] = list[i];
        r.pvLength = 1;
    }
    if (main.rootCount == 0) {
        // Nothing to search: wait, when the search may not end alone, for the stop.
        while (!mayEndAlone() && !mainThreadPoll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return result;
    }

    for (int32_t i = 0; i < threads; ++i) {
        ModernWorker& w = *workers[i];
        if (i > 0) {
            prepareWorker(w);
            w.gameKeyCount = main.gameKeyCount;
            std::copy(main.keys, main.keys + main.gameKeyCount, w.keys);
            w.rootCount = main.rootCount;
            std::copy(main.roots, main.roots + main.rootCount, w.roots);
        }
        w.id = i;
        w.nullReduction = settings.nullReduction;
        w.poll = i == 0 ? mainThreadPoll : nullptr;
    }

    std::vector<std::thread> helpers;
    Finished finished{};
    for (int32_t i = 1; i < threads; ++i) helpers.emplace_back([&root, i] { iterate(*workers[i], root, nullptr); });
    iterate(main, root, &finished);
    // A search that may not end alone (analysis, ponder) goes on only until the stop.
    while (!stopped() && !mayEndAlone()) {
        if (mainThreadPoll()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    requestStop();
    for (std::thread& t : helpers) t.join();

    result.hasBest = true;
    if (finished.pvLength > 0) {
        result.best = finished.pv[0];
        result.score = finished.score;
        result.depth = finished.depth;
        if (finished.pvLength > 1) {
            result.ponder = finished.pv[1];
            result.hasPonder = true;
        }
    } else {
        result.best = main.roots[0].move;
    }
    if (!result.hasPonder) result.hasPonder = ponderFromTable(root, result.best, result.ponder);
    result.nodes = nodesSearched();
    return result;
}
