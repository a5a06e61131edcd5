// The alpha-beta search and its move ordering.
#include "search/search.h"

#include <climits>
#include <cstring>

#include "platform/clock.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "search/evaluation.h"
#include "search/searchcontrol.h"

SearchState searchState{};

namespace {

constexpr int32_t PollInterval = 1024;
constexpr int32_t ReportInterval = 262144;

// A move's two squares in one number, for comparing moves by squares alone.
inline int32_t squarePair(const Move& m) {
    return m.from * 256 + m.to;
}

// The ordering score of every move of a list, handed to `put` with its index.
// The killer and line slots are read once per list, not once per move.
template <typename Put>
inline void orderScores(const Move* list, int count, const Position& pos, Put put) {
    // The ply slots exist for the plies of a search; a front end that made more
    // game moves than that since the last search gets plain ordering scores.
    const bool slotted = searchPly >= 0 && searchPly < MaxPly;
    const int32_t first = slotted ? squarePair(searchState.killerFirst[searchPly]) : -1;
    const int32_t second = slotted ? squarePair(searchState.killerSecond[searchPly]) : -1;
    const int32_t previous = slotted ? squarePair(searchState.rootLine.moves[searchPly]) : -1;
    const int32_t side = pos.side;
    for (int i = 0; i < count; ++i) {
        const Move& m = list[i];
        const Piece p = pos.board[m.from];
        const Piece v = pos.board[m.to];
        int32_t order = orderingBonus[bonusIndex(p, m.to)] - orderingBonus[bonusIndex(p, m.from)] - materialValue[v] * side;
        if (slotted) {
            const int32_t pair = squarePair(m);
            if (pair == first) order += 350;
            else if (pair == second) order += 340;
            else if (pair == previous) order += 360;
        }
        put(i, order);
    }
}

// Sort keys: the ordering score above the move's index. Keys compare by their
// score part alone, so the Shell sort below moves them exactly as it would move
// the moves themselves, while handling one register-sized number per move.
using SortKey = int64_t;
constexpr int KeyIndexBits = 8;
static_assert(MoveListSize <= 1 << KeyIndexBits);

inline SortKey sortKey(int32_t order, int index) {
    return static_cast<SortKey>(order) * (1 << KeyIndexBits) + index;
}

inline int keyIndex(SortKey key) {
    return static_cast<int>(key & ((1 << KeyIndexBits) - 1));
}

// The halving-gap Shell sort, ascending by score; ties stay where its swaps leave
// them. Each pass carries the key at i down its chain past every greater score,
// which is what swapping it down one step at a time does.
inline void sortKeys(SortKey* keys, int count) {
    for (int gap = count / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < count; ++i) {
            const SortKey moving = keys[i];
            // Greater in score alone: above the moving key with its index bits all set.
            const SortKey bound = moving | ((1 << KeyIndexBits) - 1);
            if (keys[i - gap] <= bound) continue;
            int j = i - gap;
            do {
                keys[j + gap] = keys[j];
                j -= gap;
            } while (j >= 0 && keys[j] > bound);
            keys[j + gap] = moving;
        }
    }
}

// Where the sort puts the moves of the best score, without sorting. A pass of
// the Shell sort with gap g sorts each chain of every g-th key stably, so it
// moves the keys of the highest score to the end of their chains, keeping their
// order, whatever the other keys are; the last pass puts them at the end of the
// list in the order the earlier passes left. Writes their indices, the last
// place first, into visit and returns their number.
inline int bestScoredLast(const SortKey* keys, int count, int32_t best, uint8_t* visit) {
    int where[MoveListSize];  // places of the best-scored keys, rising
    uint8_t index[MoveListSize];
    int k = 0;
    for (int i = 0; i < count; ++i) {
        if (keys[i] >> KeyIndexBits != best) continue;
        where[k] = i;
        index[k] = static_cast<uint8_t>(i);
        ++k;
    }
    for (int gap = count / 2; gap > 1; gap /= 2) {
        // In each chain the best-scored keys take its last places, in order.
        int moved[MoveListSize];
        for (int a = 0; a < k; ++a) {
            const int chain = where[a] % gap;
            int inChain = 0, before = 0;
            for (int c = 0; c < k; ++c) {
                if (where[c] % gap != chain) continue;
                ++inChain;
                if (where[c] < where[a]) ++before;
            }
            const int last = chain + gap * ((count - 1 - chain) / gap);
            moved[a] = last - gap * (inChain - 1 - before);
        }
        // Back to rising places.
        for (int a = 0; a < k; ++a) where[a] = moved[a];
        for (int a = 1; a < k; ++a) {
            const int w = where[a];
            const uint8_t x = index[a];
            int c = a - 1;
            for (; c >= 0 && where[c] > w; --c) where[c + 1] = where[c], index[c + 1] = index[c];
            where[c + 1] = w;
            index[c + 1] = x;
        }
    }
    for (int a = 0; a < k; ++a) visit[a] = index[k - 1 - a];
    return k;
}

// What every node does on entry: the countdowns, the poll of time and input and
// the progress report. False when the search is stopped and the node must
// return alpha at once.
inline bool enterNode(PvLine& line) {
    --searchState.reportCountdown;
    line.count = 0;

    // Time and input, every so many calls.
    if (--searchState.pollCountdown < 0) {
        // Once stopped, the deadline is behind us and the tree only unwinds; input
        // that follows the stop (a new position and go, ping, isready) belongs to
        // the command loop.
        if (searchState.stopRequested == 1) return false;
        const bool stop = searchHooks.stopNow();
        if (clockMs() + 50 > searchLimits.deadline || stop) {
            searchState.stopRequested = 1;
            return false;
        }
        searchState.pollCountdown = PollInterval;
    }

    if (searchState.reportCountdown < 0) {
        searchHooks.progress();
        searchState.reportCountdown = ReportInterval;
    }
    return true;
}

// A node with no depth left: alphaBeta at depth 0, without copying the position.
inline int leafNode(int alpha, const Position& pos, PvLine& line) {
    return enterNode(line) ? evaluate(pos) : alpha;
}

void storeBest(Move& slot, const Move& move) {
    slot.from = move.from;
    slot.to = move.to;
    slot.captured = move.captured;
    slot.type = move.type;
}

}  // namespace

void resetSearch() {
    searchState = SearchState{};
}

void scoreMoves(Move* list, int count, const Position& pos) {
    orderScores(list, count, pos, [&](int i, int32_t order) { list[i].order = order; });
}

void sortMoves(Move* list, int count) {
    SortKey keys[MoveListSize];
    Move sorted[MoveListSize];
    for (int i = 0; i < count; ++i) keys[i] = sortKey(list[i].order, i);
    sortKeys(keys, count);
    for (int i = 0; i < count; ++i) sorted[i] = list[keyIndex(keys[i])];
    for (int i = 0; i < count; ++i) list[i] = sorted[i];
}

int alphaBeta(int alpha, int beta, Position pos, int depth, PvLine& line) {
    if (!enterNode(line)) return alpha;
    if (depth <= 0) return evaluate(pos);
    // Drivers start at ply 0 and lines are never deeper than the ply slots.
    if (searchPly < 0 || searchPly >= MaxPly) return evaluate(pos);
    const int checked = inCheck(pos);

    PvLine local;
    local.count = 0;

    // Null move: let the opponent move twice; if that still fails high, so will we.
    if (!checked && endgameMode == 0) {
        pos.side = -pos.side;
        const int score =
            depth - 4 <= 0 ? -leafNode(-beta, pos, local) : -alphaBeta(-beta, -alpha, pos, depth - 4, local);
        pos.side = -pos.side;
        if (score > beta) return beta;
    }

    MoveList list;
    SortKey keys[MoveListSize];
    const int n = generateMovesInCheckState(pos, list, checked);
    int32_t best = INT32_MIN;
    orderScores(list, n, pos, [&](int i, int32_t order) {
        list[i].order = order;
        keys[i] = sortKey(order, i);
        if (order > best) best = order;
    });
    if (n == 0) return checked ? searchPly - MateValue : 0;

    // Best first, in the order the sort leaves them, highest score last. Many
    // nodes are cut off by a move of the best score, so those moves come first
    // and the whole list is sorted only when the search goes past them.
    uint8_t visitOrder[MoveListSize];
    const int topCount = bestScoredLast(keys, n, best, visitOrder);
    const int ply = searchPly;
    for (int rank = 0, number = 1; rank < n; ++rank, ++number) {
        if (rank == topCount) {
            sortKeys(keys, n);
            for (int r = topCount; r < n; ++r) visitOrder[r] = static_cast<uint8_t>(keyIndex(keys[n - 1 - r]));
        }
        const Move& move = list[visitOrder[rank]];
        if (depth == searchState.iterationDepth) {
            searchState.currentRootMoveNumber = number;
            searchState.currentRootMove = move;
            searchState.rootMoveCount = n;
        }
        int score;
        if (depth == 1 && searchState.pollCountdown > 0 && searchState.reportCountdown > 0) {
            // A leaf that neither polls nor reports needs only the score the move
            // leaves; the undo entry is written as making the move would write it.
            recordUndoEntry(pos, move);
            ++searchState.nodeCount;
            --searchState.reportCountdown;
            --searchState.pollCountdown;
            local.count = 0;
            const int32_t after = scoreAfterMove(pos, move);
            score = pos.side == 1 ? after : -after;
        } else {
            makeMove(pos, move);
            ++searchState.nodeCount;
            score = depth == 1 ? -leafNode(-beta, pos, local) : -alphaBeta(-beta, -alpha, pos, depth - 1, local);
            unmakeMove(pos);
        }

        // Cutoff, held back until the search has made more moves than this node has.
        if (score >= beta && searchState.nodeCount > static_cast<uint64_t>(n)) {
            if (move.captured == 0) searchState.killerSecond[ply] = searchState.killerFirst[ply];
            searchState.killerFirst[ply] = move;
            return beta;
        }

        // New best line.
        if (score > alpha) {
            line.moves[0] = move;
            const int32_t copied = local.count < MaxPly - 1 ? local.count : MaxPly - 1;
            for (int32_t k = 0; k < copied; ++k) line.moves[k + 1] = local.moves[k];
            line.count = copied + 1;
            searchState.lastAlphaScore = score;
            storeBest(searchState.bestAtPly[ply], move);
            alpha = score;
        }
    }
    return alpha;
}
