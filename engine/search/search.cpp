// The alpha-beta search and its move ordering.
//
// The search's readable definition is its plain form, plainSearch in
// tests/search/plainsearch_test.cpp: every move scored, the whole list sorted,
// every child made on a copy and searched. searchNode takes these shortcuts,
// each under a guard that keeps every record as the plain form leaves it
// (score, nodes, countdowns, lines, killers, best moves, undo entries). The
// PlainSearchTest cases that pin them, as the table below names them:
//   Shortcuts   ShortcutsLeaveWhatVisitingEveryMoveLeaves (its positions, two windows)
//   Countdowns  CountdownsRunOutAtTheSameNodes
//   Victims     CheapVictimsDoNotOutrankQuietMoves
//   NoKing      ASideWithoutItsKingKeepsTheFullTest
//
//   shortcut                          guard                                   pinned by
//   first move before the list        not in check, not the root, more nodes  Shortcuts, Victims
//     (findFirstMove)                 made than a list holds, view read
//   views and sets from the parent    a plain move; the rest read the board   Shortcuts, NoKing
//     (readChildView)
//   check tested only where a move    the side not to move is safe            Shortcuts, NoKing
//     may give it (CheckSquares)        (otherSideSafe)
//   leaves scored in place            depth 1 and neither countdown runs out  Shortcuts, Countdowns
//     (leafScoredInPlace)               at the leaf
//   quiet leaves left at alpha        alpha < beta and no quiet move can      Shortcuts, Victims
//     (quietLeavesStayAtAlpha)          reach alpha + 1
//   children that end at their        nullMoveLeafBelow and endsAtNullMove:   Shortcuts, Countdowns
//     null move (endsAtNullMove)        the child polls and reports at
//                                       neither entry, is not in check and
//                                       its move leaves a score below alpha
//   best-scored moves before the      the sort starts only past the moves of  Shortcuts
//     sort (bestScoredLast)             the best score, or of the single next
//                                       one below the root
//   the no-sort step                  noSortStepApplies                       Shortcuts, Countdowns
//     (finishLeavesWithoutSort)
//   the null-cut step                 nullCutStepApplies                      Shortcuts, Countdowns
//     (finishNullCutsWithoutSort)
#include "search/search.h"

#include <array>
#include <bit>
#include <cassert>
#include <climits>
#include <cstring>
#include <initializer_list>

#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/moveview.h"
#include "search/evaluation.h"
#include "search/movesort.h"
#include "search/searchcontrol.h"

SearchState searchState{};

namespace {

constexpr int32_t PollInterval = 1024;
constexpr int32_t ReportInterval = 262144;

// Ordering bonuses of the two killer moves and the previous line's move at a ply.
constexpr int32_t KillerFirstBonus = 350, KillerSecondBonus = 340, PreviousLineBonus = 360;

// A move's two squares in one number, for comparing moves by squares alone.
inline int32_t squarePair(const Move& m) { return m.from * 256 + m.to; }

// The slot moves of a ply, in the order their bonuses are tried: the two
// killers, then the previous line's move.
inline std::array<const Move*, 3> slotMoves(int ply) {
    return {&searchState.killerFirst[ply], &searchState.killerSecond[ply], &searchState.rootLine.moves[ply]};
}

// The ordering bonus of a move with the given square pair, from the square
// pairs of the ply's slot moves: the first slot it matches gives it. Chosen,
// not jumped on: the processor would mispredict a test of the rare move that
// matches a slot.
inline int32_t slotBonus(int32_t pair, int32_t first, int32_t second, int32_t previous) {
    int32_t bonus = pair == previous ? PreviousLineBonus : 0;
    bonus = pair == second ? KillerSecondBonus : bonus;
    return pair == first ? KillerFirstBonus : bonus;
}

// The ordering score of every move of a list, handed to `put` with its index:
// its plain score, from `plain`, and the bonus of the first killer or line slot
// of the ply it matches. The slots are read once per list, not once per move.
template <typename Plain, typename Put>
inline void orderScores(const Move* list, int count, Plain plain, Put put) {
    // The ply slots exist for the plies of a search; a front end that made more
    // game moves than that since the last search gets plain ordering scores.
    const bool slotted = searchPly >= 0 && searchPly < MaxPly;
    const int32_t first = slotted ? squarePair(searchState.killerFirst[searchPly]) : -1;
    const int32_t second = slotted ? squarePair(searchState.killerSecond[searchPly]) : -1;
    const int32_t previous = slotted ? squarePair(searchState.rootLine.moves[searchPly]) : -1;
    for (int i = 0; i < count; ++i) put(i, plain(i) + slotBonus(squarePair(list[i]), first, second, previous));
}

// Where the sort puts the moves of the best score, without sorting: the last
// pass puts them at the end of the list in the order the earlier passes left.
// Writes their indices, the last place first, into visit and returns their number.
inline int bestScoredLast(const Move* list, int count, int32_t best, uint8_t* visit) {
    int where[MoveListSize];
    uint8_t index[MoveListSize];
    const int k = extremePlaces(list, count, best, true, where, index);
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
        if (checkClock(searchState.nodeCount) || stop) {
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
inline int leafNode(int alpha, const Position& pos, PvLine& line) { return enterNode(line) ? evaluate(pos) : alpha; }

void storeBest(Move& slot, const Move& move) {
    slot.from = move.from;
    slot.to = move.to;
    slot.captured = move.captured;
    slot.type = move.type;
}

// A move that cut off at the ply becomes its first killer; a quiet one moves
// the old first killer to the second slot.
void storeKiller(int ply, const Move& move) {
    if (move.captured == 0) searchState.killerSecond[ply] = searchState.killerFirst[ply];
    searchState.killerFirst[ply] = move;
}

// The widest spread of one piece's square bonuses in a table: the most a
// quiet move can gain on it. For the ordering bonuses, the highest ordering
// score a quiet move can get without a slot bonus; for the square bonuses, the
// most a quiet move (castling counts only its king) can raise its side's score.
int32_t widestSpread(const int32_t* table) {
    int32_t ceiling = 0;
    for (Piece p = BlackKing; p <= WhiteKing; ++p) {
        int32_t low = INT32_MAX, high = INT32_MIN;
        for (Square s = 21; s <= 98; ++s) {
            if (!isPlayingSquare(s)) continue;
            const int32_t bonus = table[bonusIndex(p, s)];
            low = bonus < low ? bonus : low;
            high = bonus > high ? bonus : high;
        }
        ceiling = high - low > ceiling ? high - low : ceiling;
    }
    return ceiling;
}

// A move that takes nothing and promotes nothing: the score it leaves its side
// is at most the side's score now plus searchState.quietGain.
inline bool isQuiet(const Move& move) { return move.captured == 0 && move.type < PromoteWhiteQueen; }

// Whether every quiet move leaves its side a score below the given one.
inline bool quietMovesStayBelow(const Position& pos, int32_t score) {
    const int32_t own = pos.side == 1 ? pos.score : -pos.score;
    return static_cast<int64_t>(own) + searchState.quietGain < score;
}

// Whether no quiet leaf of the node can cut or raise: a leaf at or below
// alpha, under beta, does neither.
inline bool quietLeavesStayAtAlpha(const Position& pos, int alpha, int beta) {
    return alpha < beta && quietMovesStayBelow(pos, alpha + 1);
}

// The move a node outside check visits first, found without listing all its
// moves: most nodes are cut off by it. Only a slot move or a capture can score
// above searchState.quietCeiling, and a capture no more than its victim's value
// above it; so the slot moves are looked at first, then the captures of the
// victims that can still reach their best. When the best of those is single
// and above the ceiling, it is the list's single best. False when that does not
// settle it; the node then lists its moves. The view is the side to move's.
[[gnu::noinline]] bool findFirstMove(Position& pos, const MoveView& view, Move& first) {
    // A side that may have more moves than a list holds keeps the generator's
    // cut at the list's end: its first move is the one the full list finds.
    const BoardSets& own = view.sets;
    const int mostMoves = 27 * std::popcount(own.queens) + 14 * std::popcount(own.rooks) +
                          13 * std::popcount(own.bishops) + 8 * std::popcount(own.knights) +
                          12 * std::popcount(own.pawns) + 10;
    if (mostMoves > MoveListSize) return false;
    const std::array<const Move*, 3> slotted = slotMoves(searchPly);
    const int32_t slotPairs[3] = {squarePair(*slotted[0]), squarePair(*slotted[1]), squarePair(*slotted[2])};
    Move found[MoveListSize + 12];  // the slot moves, four each at most, then the captures
    int count = 0;
    int32_t best = INT32_MIN;
    int bestCount = 0, bestIndex = 0;
    auto consider = [&](int i, int32_t order) {
        if (order > best) best = order, bestCount = 0, bestIndex = i;
        bestCount += order == best;
    };
    for (int k = 0; k < 3; ++k) {
        // A slot repeating an earlier one's squares adds no moves; its bonus
        // is the first matching slot's.
        const int32_t pair = slotPairs[k];
        if ((k > 0 && pair == slotPairs[0]) || (k > 1 && pair == slotPairs[1])) continue;
        const int added = generateMovesBetween(pos, view, slotted[k]->from, slotted[k]->to, found + count);
        const int32_t bonus = slotBonus(pair, slotPairs[0], slotPairs[1], slotPairs[2]);
        for (int i = count; i < count + added; ++i) consider(i, plainOrder(pos, found[i]) + bonus);
        count += added;
    }

    const int32_t ceiling = searchState.quietCeiling;
    uint32_t kinds = 0;
    for (Piece kind = WhitePawn; kind <= WhiteQueen; ++kind) {
        const int32_t worth = pos.side == 1 ? -materialValue[-kind] : materialValue[kind];
        if (best == INT32_MIN || worth + ceiling >= best) kinds |= 1u << kind;
    }
    if (kinds != 0) {
        // A capture on a slot's squares is that slot's move, already considered.
        const int captures = generateCapturesOf(pos, view, kinds, found + count);
        for (int i = count; i < count + captures; ++i) {
            const int32_t pair = squarePair(found[i]);
            if (pair != slotPairs[0] && pair != slotPairs[1] && pair != slotPairs[2])
                consider(i, plainOrder(pos, found[i]));
        }
    }
    if (bestCount != 1 || best <= ceiling) return false;
    first = found[bestIndex];
    first.order = best;
    return true;
}

// Whether the score the move leaves, as the node sees it, is below alpha.
inline bool leavesScoreBelow(const Position& pos, const Move& move, int alpha) {
    if (isQuiet(move) && quietMovesStayBelow(pos, alpha)) return true;
    const int32_t after = scoreAfterMove(pos, move);
    return (pos.side == 1 ? after : -after) < alpha;
}

// Whether the move may give check: any move but a plain one that the check
// squares rule out.
inline bool moveMayCheck(const CheckSquares& checks, const Move& move) {
    return move.type != MoveNormal || mayGiveCheck(checks, move);
}

// Whether the child the move leaves is in check, as the child would learn it.
// Checks holds the squares through which a move can give check, or every square.
inline bool childInCheck(const Position& pos, const Move& move, bool otherSideSafe, const CheckSquares& checks) {
    if (otherSideSafe) {
        if (!moveMayCheck(checks, move)) return false;
        const int check = checkBeforeMove(pos, move);
        if (check >= 0) return check != 0;
    }
    Position child = pos;
    playMoveOnBoard(child, move);
    return (otherSideSafe ? checkAfterMove(child, move) : inCheck(child)) != 0;
}

// Whether the child the move leaves, of depth 4 or less, ends at its null move
// without polling or reporting: it is not in check, and the score the move
// leaves is below the node's alpha, so that the opponent's second move in a
// row, scored on the leaf, beats the child's beta.
inline bool endsAtNullMove(const Position& pos, const Move& move, int alpha, bool otherSideSafe,
                           const CheckSquares& checks) {
    return searchState.pollCountdown >= 2 && searchState.reportCountdown >= 2 && leavesScoreBelow(pos, move, alpha) &&
           !childInCheck(pos, move, otherSideSafe, checks);
}

// The no-sort step (below alphaBeta) may finish a node just above the leaves,
// other than the root, when none of its rest leaves will poll or report and the
// node count is past the cutoff rule's bound.
inline bool noSortStepApplies(int depth, int rest, int n) {
    return depth == 1 && depth != searchState.iterationDepth && searchState.pollCountdown > rest &&
           searchState.reportCountdown > rest && searchState.nodeCount >= static_cast<uint64_t>(n);
}

// The rest of a node above the leaves, past its best-scored moves, without
// sorting: see the step below alphaBeta.
bool finishLeavesWithoutSort(const Position& pos, const Move* list, int n, int32_t best, int alpha, int beta,
                             PvLine& line, int& result);

// The null-move step (below alphaBeta) may finish a node whose children try
// their null move on a leaf (nullMoveLeafBelow) when none of the children's two
// node entries each will poll or report.
inline bool nullCutStepApplies(bool nullMoveLeafBelow, int rest, int alpha, int beta) {
    return nullMoveLeafBelow && alpha < beta && searchState.pollCountdown > 2 * rest &&
           searchState.reportCountdown > 2 * rest;
}

// The rest of such a node, past its best-scored moves, when every one of them
// ends its child at the child's null move: see the step below alphaBeta.
bool finishNullCutsWithoutSort(const Position& pos, const Move* list, int n, int32_t best, int alpha,
                               bool otherSideSafe, const CheckSquares& checks, PvLine& local);

}  // namespace

void resetSearch() { searchState = SearchState{}; }

void scoreMoves(Move* list, int count, const Position& pos) {
    orderScores(
        list, count, [&](int i) { return plainOrder(pos, list[i]); },
        [&](int i, int32_t order) { list[i].order = order; });
}

void sortMoves(Move* list, int count) {
    SortKey keys[MoveListSize];
    Move sorted[MoveListSize];
    sortListKeys(list, count, keys);
    for (int i = 0; i < count; ++i) sorted[i] = list[keyIndex(keys[i])];
    for (int i = 0; i < count; ++i) list[i] = sorted[i];
}

namespace {

// Whether the root may play the move, when the driver keeps it to some moves.
bool isAllowedAtRoot(const Move& move) {
    for (int i = 0; i < searchState.rootMoveLimit; ++i) {
        const Move& allowed = searchState.rootMovesAllowed[i];
        if (allowed.from == move.from && allowed.to == move.to && allowed.type == move.type) return true;
    }
    return false;
}

// alphaBeta, told by its parent whether the side to move is in check (-1 when
// the parent does not know), and given the parent's view and the move that led
// here when the parent read one.
// The position is the node's own: the parent makes each move on a copy.
int searchNode(int alpha, int beta, Position& pos, int depth, PvLine& line, int knownCheck,
               const MoveView* parentView = nullptr, const Move* lastMove = nullptr) {
    if (!enterNode(line)) return alpha;
    if (depth <= 0) return evaluate(pos);
    // Drivers start at ply 0 and lines are never deeper than the ply slots.
    if (searchPly < 0 || searchPly >= MaxPly) return evaluate(pos);
    const int checked = knownCheck >= 0 ? knownCheck : inCheck(pos);
    // Below a node that knows its check status, the side not to move has just
    // made a legal move, or passed while not in check, so its king is not
    // attacked. Not so at the root, which may be set up by hand that way, nor
    // for a side without its king on its square, whose moves nothing keeps from
    // uncovering that square.
    const Square otherKing = pos.side == 1 ? pos.blackKing : pos.whiteKing;
    const bool otherKingHome = isInnerSquare(otherKing) && pos.board[otherKing] == -WhiteKing * pos.side;
    const bool otherSideSafe =
        (knownCheck >= 0 && otherKingHome) ||
        (pos.side == 1 ? attackedByWhite(pos, pos.blackKing) : attackedByBlack(pos, pos.whiteKing)) == 0;

    PvLine local;
    local.count = 0;

    // Null move: let the opponent move twice; if that still fails high, so will we.
    if (!checked && endgameMode == 0) {
        int score;
        if (depth - 4 <= 0) {
            pos.side = -pos.side;
            score = -leafNode(-beta, pos, local);
            pos.side = -pos.side;
        } else {
            Position passed = pos;
            passed.side = -passed.side;
            score = -searchNode(-beta, -alpha, passed, depth - 4, local, otherSideSafe ? 0 : -1);
        }
        if (score > beta) return beta;
    }

    const int ply = searchPly;
    // A leaf that will neither poll nor report is scored without making its move.
    auto leafScoredInPlace = [&] {
        return depth == 1 && searchState.pollCountdown > 0 && searchState.reportCountdown > 0;
    };
    // Children of depth 4 or less try their null move on a leaf: see
    // endsAtNullMove below alphaBeta.
    const bool nullMoveLeafBelow =
        depth >= 2 && depth <= 5 && depth != searchState.iterationDepth && endgameMode == 0 && searchPly + 1 < MaxPly;
    // The squares through which a move can give check, read with the view
    // below for the children that ask; every square until then.
    CheckSquares checks;
    // The view the first move is found on (below); it also spares the list,
    // and the children, their reading.
    MoveView view;
    bool viewRead = false;
    // One move's score, from the leaf it leaves, the child's null move or the
    // search below it.
    auto visit = [&](const Move& move) __attribute__((always_inline)) {
        if (leafScoredInPlace()) {
            // A leaf that neither polls nor reports needs only the score the move
            // leaves; the undo entry is written as making the move would write it.
            recordUndoEntry(pos, move);
            ++searchState.nodeCount;
            --searchState.reportCountdown;
            --searchState.pollCountdown;
            local.count = 0;
            // A quiet move that cannot reach alpha neither cuts nor raises:
            // alpha stands for its leaf's score.
            if (isQuiet(move) && quietLeavesStayAtAlpha(pos, alpha, beta)) return alpha;
            const int32_t after = scoreAfterMove(pos, move);
            return pos.side == 1 ? after : -after;
        }
#ifndef NDEBUG
        // Whichever way the move is visited, the node's position ends as the
        // round trip leaves it.
        Position unmade = pos;
        makeMove(unmade, move);
        unmakeMove(unmade);
#endif
        if (nullMoveLeafBelow && alpha < beta && endsAtNullMove(pos, move, alpha, otherSideSafe, checks)) {
            // The records as visiting the child would leave them: it entered
            // the search twice, at its node and at its null move's leaf, and
            // returned its beta, which is this node's alpha.
            recordUndoEntry(pos, move);
            leaveAsUnmade(pos, move);
            ++searchState.nodeCount;
            searchState.reportCountdown -= 2;
            searchState.pollCountdown -= 2;
            local.count = 0;
            assert(std::memcmp(&pos, &unmade, sizeof pos) == 0);
            return alpha;
        }
        // The move is made on a copy, which the child searches as its own; the
        // node's position is then left as unmaking the move would leave it.
        int score;
        Position child = pos;
        makeMove(child, move);
        ++searchState.nodeCount;
        if (depth == 1) {
            score = -leafNode(-beta, child, local);
        } else {
            int childCheck = -1;  // unknown to the child
            if (otherSideSafe) childCheck = moveMayCheck(checks, move) ? checkAfterMove(child, move) : 0;
            score = -searchNode(-beta, -alpha, child, depth - 1, local, childCheck, viewRead ? &view : nullptr, &move);
        }
        takeBackCopiedMove(pos, move);
        assert(std::memcmp(&pos, &unmade, sizeof pos) == 0);
        return score;
    };
    // A new best line.
    auto raise = [&](const Move& move, int score) {
        line.moves[0] = move;
        const int32_t copied = local.count < MaxPly - 1 ? local.count : MaxPly - 1;
        for (int32_t k = 0; k < copied; ++k) line.moves[k + 1] = local.moves[k];
        line.count = copied + 1;
        searchState.lastAlphaScore = score;
        storeBest(searchState.bestAtPly[ply], move);
        alpha = score;
    };

    // The first move, visited before the list is made when it can be found
    // without it. Its cutoff needs no move count once the search has made more
    // moves than a list holds; the root keeps its own bookkeeping.
    // Making and unmaking a move may leave the position's counters and en-passant
    // square changed; the list is made from the position as it was on entry.
    int firstVisited = 0;
    Move first;
    Position entry;
    bool leavesPositionAlone = false;
    if (!checked && depth != searchState.iterationDepth && searchState.nodeCount >= MoveListSize &&
        (viewRead =
             parentView != nullptr ? readChildView(pos, *parentView, *lastMove, view) : readMoveView(pos, view))) {
        if (otherSideSafe && depth >= 2) checks = readCheckSquares(pos, view);
        if (findFirstMove(pos, view, first)) {
            // A leaf scored without its move leaves the position as it was.
            leavesPositionAlone = leafScoredInPlace();
            if (!leavesPositionAlone) entry = pos;
            const int score = visit(first);
            if (score >= beta) {
                storeKiller(ply, first);
                return beta;
            }
            if (score > alpha) raise(first, score);
            firstVisited = 1;
        }
    }

    MoveList list;
    Position& listed = firstVisited && !leavesPositionAlone ? entry : pos;
    const int n = generateScoredMoves(listed, viewRead ? &view : nullptr, list, checked);
    int32_t best = INT32_MIN;
    int bestCount = 0, bestIndex = 0;
    orderScores(
        list, n, [&](int i) { return list[i].order; },
        [&](int i, int32_t order) {
            list[i].order = order;
            // Kept without jumps, which a new best would mispredict.
            const bool higher = order > best;
            bestCount = higher ? 1 : bestCount + (order == best);
            bestIndex = higher ? i : bestIndex;
            best = higher ? order : best;
        });
    if (n == 0) return checked ? searchPly - MateValue : 0;

    // Best first, in the order the sort leaves them, highest score last. Many
    // nodes are cut off by a move of the best score, so those moves come first
    // and the sort keys are made, and the whole list sorted, only when the
    // search goes past them.
    uint8_t visitOrder[MoveListSize];
    int topCount = 1;
    if (bestCount == 1)
        visitOrder[0] = static_cast<uint8_t>(bestIndex);
    else
        topCount = bestScoredLast(list, n, best, visitOrder);
    assert(!firstVisited || (bestCount == 1 && squarePair(list[bestIndex]) == squarePair(first) &&
                             list[bestIndex].type == first.type && best == first.order));
    // Sorts the moves' keys and lists the moves in visiting order from the given rank on.
    bool sorted = false;
    auto sortFrom = [&](int from) {
        SortKey keys[MoveListSize];
        sortListKeys(list, n, keys);
        for (int r = from; r < n; ++r) visitOrder[r] = static_cast<uint8_t>(keyIndex(keys[n - 1 - r]));
        sorted = true;
    };
    for (int rank = firstVisited, number = rank + 1; rank < n; ++rank, ++number) {
        if (rank == topCount) {
            int result;
            if (noSortStepApplies(depth, n - topCount, n) &&
                finishLeavesWithoutSort(pos, list, n, best, alpha, beta, line, result))
                return result;
            if (nullCutStepApplies(nullMoveLeafBelow, n - topCount, alpha, beta) &&
                finishNullCutsWithoutSort(pos, list, n, best, alpha, otherSideSafe, checks, local))
                return alpha;
            // The next move is the single one of the next score when there is
            // one: many nodes are cut off by it before the sort is needed.
            int32_t next = INT32_MIN;
            int nextCount = 0, nextIndex = 0;
            for (int i = 0; i < n; ++i) {
                const int32_t order = list[i].order;
                if (order == best || order < next) continue;
                if (order > next) next = order, nextCount = 0, nextIndex = i;
                ++nextCount;
            }
            if (nextCount == 1 && depth != searchState.iterationDepth)
                visitOrder[rank] = static_cast<uint8_t>(nextIndex);
            else
                sortFrom(topCount);
        } else if (rank == topCount + 1 && !sorted) {
            [[maybe_unused]] const uint8_t visited = visitOrder[topCount];
            sortFrom(topCount);
            assert(visitOrder[topCount] == visited);
        }
        const Move& move = list[visitOrder[rank]];
        if (ply == 0 && searchState.rootMoveLimit > 0 && depth == searchState.iterationDepth && !isAllowedAtRoot(move))
            continue;
        if (depth == searchState.iterationDepth) {
            searchState.currentRootMoveNumber = number;
            searchState.currentRootMove = move;
            searchState.rootMoveCount = n;
        }
        const int score = visit(move);

        // Cutoff, held back until the search has made more moves than this node has.
        if (score >= beta && searchState.nodeCount > static_cast<uint64_t>(n)) {
            storeKiller(ply, move);
            return beta;
        }

        // New best line.
        if (score > alpha) raise(move, score);
    }
    return alpha;
}

}  // namespace

int alphaBeta(int alpha, int beta, Position pos, int depth, PvLine& line) {
    searchState.quietCeiling = widestSpread(orderingBonus);
    searchState.quietGain = widestSpread(squareBonus);
    return searchNode(alpha, beta, pos, depth, line, -1);
}

namespace {

// The no-sort step. Past the best-scored moves of a node just above the
// leaves, the search would sort the whole list and visit the leaves one by
// one; when no leaf will poll or report, their scores alone settle what that
// visit leaves behind, and the order among equal ordering scores matters only
// where two of them compete. The fixed-depth bench searches show what it
// saves.

// The lowest-score group the search may place without sorting; larger ones
// cost more to place than the sort.
constexpr int LowestGroupLimit = 12;

// The moves of the lowest ordering score among those a node visits past its
// best-scored ones, gathered one move at a time.
struct LowestGroup {
    int32_t order = INT32_MAX;
    int count = 0;
    int index = -1;
};

inline void gatherLowest(LowestGroup& group, int32_t order, int i) {
    if (order < group.order)
        group.order = order, group.index = i, group.count = 1;
    else if (order == group.order)
        ++group.count;
}

// The move of the group that the search visits last: the one the sort puts
// first among them. -1 when the group is too large to place without sorting.
inline int visitedLast(const LowestGroup& group, const Move* list, int count) {
    if (group.count == 1) return group.index;
    if (group.count > LowestGroupLimit) return -1;
    int where[MoveListSize];
    uint8_t index[MoveListSize];
    extremePlaces(list, count, group.order, false, where, index);
    return index[0];
}

// How visiting the rest of a node's moves, all leaves, comes out: how many are
// visited, the one that cuts off (-1 for none), the last one that raises alpha
// (-1 for none) and the one visited last.
struct LeafRun {
    int visited;
    int cut;
    int raised;
    int last;
};

// The run over the moves below the best ordering score, from their leaf scores
// alone. The search visits them by falling ordering score, so the order among
// equal ordering scores matters only where two of them compete: for the cutoff,
// for the last raise, or for the last place. False when it does; the caller
// then sorts and visits the moves one by one.
bool runWithoutSort(const Move* list, int n, int32_t best, const int32_t* leaf, int alpha, int beta, LeafRun& run) {
    // The cutoff: the first move to reach beta is one of the highest ordering
    // score; it is known when no other move shares that score (below).
    int32_t cutOrder = INT32_MIN;
    int cut = -1;
    for (int i = 0; i < n; ++i) {
        const int32_t order = list[i].order;
        if (order != best && leaf[i] >= beta && order > cutOrder) cutOrder = order, cut = i;
    }

    // The moves visited before the cutoff (all of them without one): the last
    // raise is the first of the best leaf score, the one of highest ordering score.
    int visited = 0, beside = 0;
    int raised = -1, raiseTies = 0;
    int32_t raisedScore = alpha, raisedOrder = INT32_MIN;
    LowestGroup lowest;
    for (int i = 0; i < n; ++i) {
        const int32_t order = list[i].order;
        if (order == best || order < cutOrder) continue;
        if (order == cutOrder) {
            if (i != cut) ++beside;
            continue;
        }
        ++visited;
        gatherLowest(lowest, order, i);
        const int32_t score = leaf[i];
        if (score > raisedScore || (score == raisedScore && raised >= 0 && order > raisedOrder)) {
            raised = i, raisedScore = score, raisedOrder = order, raiseTies = 0;
        } else if (score == raisedScore && raised >= 0 && order == raisedOrder) {
            ++raiseTies;
        }
    }
    // Moves of the cutoff's ordering score may come before it, and two moves
    // may compete for the last raise.
    if (beside > 0 || raiseTies > 0) return false;

    run.cut = cut;
    run.raised = raised;
    if (cut >= 0) {
        run.visited = visited + 1;
        run.last = cut;
        return true;
    }
    run.visited = visited;
    run.last = visitedLast(lowest, list, n);
    return run.last >= 0;
}

// The rest of a node above the leaves, past its best-scored moves, when none of
// its leaves will poll or report: every leaf is scored at once and the records
// are left as visiting the leaves one by one would leave them, with the node's
// score in result. False, with nothing changed, when the order of equal
// ordering scores matters; the caller then visits the moves in order.
bool finishLeavesWithoutSort(const Position& pos, const Move* list, int n, int32_t best, int alpha, int beta,
                             PvLine& line, int& result) {
    int32_t leaf[MoveListSize];
    const int32_t sign = pos.side == 1 ? 1 : -1;
    // When no quiet leaf can cut or raise, the quiet leaves need no score of their own.
    const bool quietsBelow = quietLeavesStayAtAlpha(pos, alpha, beta);
    for (int i = 0; i < n; ++i) {
        if (list[i].order == best) continue;
        leaf[i] = quietsBelow && isQuiet(list[i]) ? INT32_MIN : sign * scoreAfterMove(pos, list[i]);
    }
    LeafRun run;
    if (!runWithoutSort(list, n, best, leaf, alpha, beta, run)) return false;

    const int ply = searchPly;
    searchState.nodeCount += run.visited;
    searchState.reportCountdown -= run.visited;
    searchState.pollCountdown -= run.visited;
    recordUndoEntry(pos, list[run.last]);
    if (run.raised >= 0) {
        const Move& move = list[run.raised];
        line.moves[0] = move;
        line.count = 1;
        searchState.lastAlphaScore = leaf[run.raised];
        storeBest(searchState.bestAtPly[ply], move);
        alpha = leaf[run.raised];
    }
    if (run.cut < 0) {
        result = alpha;
        return true;
    }
    storeKiller(ply, list[run.cut]);
    result = beta;
    return true;
}

// The null-move step. A child of depth 4 or less that is not in check first
// lets its opponent move twice, scored by the evaluation alone, and returns its
// beta at once when that score beats it: when the static score the move leaves
// is below the node's alpha. Its parent then gets alpha back, which changes
// nothing but the counters. When every move past the node's best-scored ones
// ends its child so, the order of their visits matters nowhere: the node ends
// without sorting or visiting them, with the records as the visits would leave
// them. Most inner nodes that the search sorts and visits to the end are
// finished so in middle games.
bool finishNullCutsWithoutSort(const Position& pos, const Move* list, int n, int32_t best, int alpha,
                               bool otherSideSafe, const CheckSquares& checks, PvLine& local) {
    // Cheapest first: the scores, then the group visited last, then the checks.
    int rest = 0;
    LowestGroup lowest;
    for (int i = 0; i < n; ++i) {
        const int32_t order = list[i].order;
        if (order == best) continue;
        if (!leavesScoreBelow(pos, list[i], alpha)) return false;
        ++rest;
        gatherLowest(lowest, order, i);
    }
    if (rest == 0 || lowest.count > LowestGroupLimit) return false;
    for (int i = 0; i < n; ++i)
        if (list[i].order != best && childInCheck(pos, list[i], otherSideSafe, checks)) return false;
    const int last = visitedLast(lowest, list, n);
    // Each child entered the search twice: at its own node and at the leaf of
    // its null move.
    searchState.nodeCount += rest;
    searchState.reportCountdown -= 2 * rest;
    searchState.pollCountdown -= 2 * rest;
    recordUndoEntry(pos, list[last]);
    local.count = 0;
    return true;
}

}  // namespace
