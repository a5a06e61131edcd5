// Counting the move tree. Each move is played on a copy of the position, board
// only: the walk needs no score and no undo entry, and so threads can share it.
#include "position/perft.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "position/makemove.h"
#include "position/movecount.h"
#include "position/movegen.h"

namespace {

// The leaves (or, with Total, every node) of the tree depth plies deep below
// pos; depth is at least 2.
template <bool Total>
uint64_t countBelow(Position& pos, int depth) {
    MoveList list;
    const int n = generateMoves(pos, list);
    uint64_t count = Total ? static_cast<uint64_t>(n) : 0;
    // The last level is counted in place, without listing the moves.
    if (depth == 2) return count + countMovesAfterEach(pos, list, n);
    for (int i = 0; i < n; ++i) {
        Position child = pos;
        playMoveOnBoard(child, list[i]);
        count += countBelow<Total>(child, depth - 1);
    }
    return count;
}

}  // namespace

uint64_t perftLeaves(Position pos, int depth) {
    return depth <= 1 ? static_cast<uint64_t>(countMoves(pos)) : countBelow<false>(pos, depth);
}

uint64_t perftTotal(Position pos, int depth) {
    return depth <= 1 ? static_cast<uint64_t>(countMoves(pos)) : countBelow<true>(pos, depth);
}

namespace {

// Subtrees this deep are counted without a look at the stop request.
constexpr int CountedWithoutLook = 4;

uint64_t countInOneGo(const Position& pos, int depth, bool total) {
    return total ? perftTotal(pos, depth) : perftLeaves(pos, depth);
}

// countInOneGo, asking shouldStop between its subtrees of CountedWithoutLook
// plies; false (and a partial count) when it said yes.
template <typename ShouldStop>
bool countLooking(const Position& pos, int depth, bool total, ShouldStop& shouldStop, uint64_t& count) {
    if (depth <= CountedWithoutLook) {
        count += countInOneGo(pos, depth, total);
        return true;
    }
    MoveList list;
    const int n = generateMoves(const_cast<Position&>(pos), list);
    if (total) count += static_cast<uint64_t>(n);
    for (int i = 0; i < n; ++i) {
        if (shouldStop()) return false;
        Position child = pos;
        playMoveOnBoard(child, list[i]);
        if (!countLooking(child, depth - 1, total, shouldStop, count)) return false;
    }
    return true;
}

// The work shared out: subtree k belongs to child childOf(k), and is that
// child's own reply k - firstItem[child] when the children's replies are
// shared out, else the child's whole tree.
struct PerftWork {
    const Position* pos;
    const Move* list;
    int n;
    int depth;
    bool total;
    bool split;  // the children's replies are shared out
    int firstItem[MoveListSize + 1];
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> counts[MoveListSize];

    int childOf(int item) const {
        int i = 0;
        while (firstItem[i + 1] <= item) ++i;
        return i;
    }
};

// Takes subtrees until none is left or a stop is asked; true when none was left.
template <typename ShouldStop>
bool countItems(PerftWork& work, ShouldStop& shouldStop) {
    for (;;) {
        if (shouldStop()) return false;
        const int item = work.next.fetch_add(1);
        if (item >= work.firstItem[work.n]) return true;
        const int i = work.childOf(item);
        Position child = *work.pos;
        playMoveOnBoard(child, work.list[i]);
        uint64_t count = 0;
        bool done;
        if (work.split) {
            MoveList replies;
            generateMoves(child, replies);
            Position grandchild = child;
            playMoveOnBoard(grandchild, replies[item - work.firstItem[i]]);
            done = countLooking(grandchild, work.depth - 2, work.total, shouldStop, count);
        } else {
            done = countLooking(child, work.depth - 1, work.total, shouldStop, count);
        }
        if (!done) return false;
        work.counts[i].fetch_add(count, std::memory_order_relaxed);
    }
}

}  // namespace

bool perftChildren(const Position& pos, const Move* list, int n, int depth, bool total, int threads,
                   bool (*interrupted)(), uint64_t* counts) {
    static PerftWork work;  // too large for the stack; one count runs at a time
    work.pos = &pos;
    work.list = list;
    work.n = n;
    work.depth = depth;
    work.total = total;
    // Replies are shared out once there are more threads than children can
    // keep busy to the end; their subtrees must still be worth a thread.
    work.split = threads > 1 && depth >= 4;
    work.next = 0;
    work.stop = false;
    work.firstItem[0] = 0;
    for (int i = 0; i < n; ++i) {
        int items = 1;
        if (work.split) {
            Position child = pos;
            playMoveOnBoard(child, list[i]);
            items = countMoves(child);
        }
        // A shared-out child's own moves are its share of the total nodes.
        work.counts[i] = total && work.split ? static_cast<uint64_t>(items) : 0;
        work.firstItem[i + 1] = work.firstItem[i] + items;
    }

    auto others = [&] { return work.stop.load(std::memory_order_relaxed); };
    auto caller = [&] {
        if (work.stop.load(std::memory_order_relaxed)) return true;
        if (!interrupted()) return false;
        work.stop = true;
        return true;
    };
    std::atomic<int> running{0};
    std::thread helpers[MaxPerftThreads];
    const int helperCount = (threads < MaxPerftThreads ? threads : MaxPerftThreads) - 1;
    for (int t = 0; t < helperCount; ++t) {
        running.fetch_add(1);
        helpers[t] = std::thread([&] {
            countItems(work, others);
            running.fetch_sub(1);
        });
    }
    countItems(work, caller);
    // The others' subtrees may still run: the input is watched meanwhile.
    while (running.load() > 0) {
        if (!work.stop && interrupted()) work.stop = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int t = 0; t < helperCount; ++t) helpers[t].join();
    if (work.stop) return false;
    for (int i = 0; i < n; ++i) counts[i] = work.counts[i].load();
    return true;
}
