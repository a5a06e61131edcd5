// The alpha-beta search and its move ordering.
#include "search/search.h"

#include <cstring>

#include "platform/clock.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "search/evaluation.h"
#include "search/reports.h"
#include "search/searchcontrol.h"

PvLine rootLine;
Move bestAtPly[MaxPly];
Move killerFirst[MaxPly];
Move killerSecond[MaxPly];
uint64_t nodeCount = 0;
int32_t iterationDepth = 0;
Move currentRootMove;
int32_t currentRootMoveNumber = 0;
int32_t rootMoveCount = 0;
int32_t lastAlphaScore = 0;
int32_t pollCountdown = 0;
int32_t reportCountdown = 0;
int32_t stopRequested = 0;

namespace {

constexpr int32_t PollInterval = 1024;
constexpr int32_t ReportInterval = 262144;

bool sameSquares(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to;
}

void storeBest(Move& slot, const Move& move) {
    slot.from = move.from;
    slot.to = move.to;
    slot.captured = move.captured;
    slot.type = move.type;
}

}  // namespace

void resetSearch() {
    std::memset(&rootLine, 0, sizeof rootLine);
    std::memset(bestAtPly, 0, sizeof bestAtPly);
    std::memset(killerFirst, 0, sizeof killerFirst);
    std::memset(killerSecond, 0, sizeof killerSecond);
    std::memset(&currentRootMove, 0, sizeof currentRootMove);
    nodeCount = 0;
    iterationDepth = currentRootMoveNumber = rootMoveCount = lastAlphaScore = 0;
    pollCountdown = reportCountdown = stopRequested = 0;
}

void scoreMoves(Move* list, int count, const Position& pos) {
    // The ply slots exist for the plies of a search; a front end that made more
    // game moves than that since the last search gets plain ordering scores.
    const bool slotted = searchPly >= 0 && searchPly < MaxPly;
    for (int i = 0; i < count; ++i) {
        Move& m = list[i];
        const Piece p = pos.board[m.from];
        const Piece v = pos.board[m.to];
        m.order = orderingBonus[bonusIndex(p, m.to)] - orderingBonus[bonusIndex(p, m.from)] - materialValue[v] * pos.side;
        if (!slotted) continue;
        if (sameSquares(m, killerFirst[searchPly])) m.order += 350;
        else if (sameSquares(m, killerSecond[searchPly])) m.order += 340;
        else if (sameSquares(m, rootLine.moves[searchPly])) m.order += 360;
    }
}

void sortMoves(Move* list, int count) {
    for (int gap = count / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < count; ++i) {
            for (int j = i - gap; j >= 0 && list[j].order > list[j + gap].order; j -= gap) {
                const Move kept = list[j];
                list[j] = list[j + gap];
                list[j + gap] = kept;
            }
        }
    }
}

int alphaBeta(int alpha, int beta, Position pos, int depth, PvLine& line) {
    --reportCountdown;
    line.count = 0;

    // Time and input, every so many calls.
    if (--pollCountdown < 0) {
        // Once stopped, the deadline is behind us and the tree only unwinds; input
        // that follows the stop (a new position and go, ping, isready) belongs to
        // the command loop.
        if (stopRequested == 1) return alpha;
        const int stop = pollInput();
        if (clockMs() + 50 > searchLimits.deadline || stop == 1) {
            stopRequested = 1;
            return alpha;
        }
        pollCountdown = PollInterval;
    }

    if (reportCountdown < 0) {
        reportProgress();
        reportCountdown = ReportInterval;
    }

    const int checked = inCheck(pos);
    if (depth <= 0) return evaluate(pos);
    // Drivers start at ply 0 and lines are never deeper than the ply slots.
    if (searchPly < 0 || searchPly >= MaxPly) return evaluate(pos);

    PvLine local;
    local.count = 0;

    // Null move: let the opponent move twice; if that still fails high, so will we.
    if (!checked && endgameMode == 0) {
        pos.side = -pos.side;
        const int score = -alphaBeta(-beta, -alpha, pos, depth - 4, local);
        pos.side = -pos.side;
        if (score > beta) return beta;
    }

    MoveList list;
    const int n = generateMoves(pos, list);
    scoreMoves(list, n, pos);
    sortMoves(list, n);
    if (n == 0) return checked ? searchPly - MateValue : 0;

    const int ply = searchPly;
    for (int i = n - 1, number = 1; i >= 0; --i, ++number) {
        const Move& move = list[i];
        if (depth == iterationDepth) {
            currentRootMoveNumber = number;
            currentRootMove = move;
            rootMoveCount = n;
        }
        makeMove(pos, move);
        ++nodeCount;
        const int score = -alphaBeta(-beta, -alpha, pos, depth - 1, local);
        unmakeMove(pos);

        // Cutoff, held back until the search has made more moves than this node has.
        if (score >= beta && nodeCount > static_cast<uint64_t>(n)) {
            if (move.captured == 0) killerSecond[ply] = killerFirst[ply];
            killerFirst[ply] = move;
            return beta;
        }

        // New best line.
        if (score > alpha) {
            line.moves[0] = move;
            const int32_t copied = local.count < MaxPly - 1 ? local.count : MaxPly - 1;
            for (int32_t k = 0; k < copied; ++k) line.moves[k + 1] = local.moves[k];
            line.count = copied + 1;
            lastAlphaScore = score;
            storeBest(bestAtPly[ply], move);
            alpha = score;
        }
    }
    return alpha;
}
