// Principal-variation search, quiescence, move ordering and the pruning of the
// modern search.
#include "search/modern/pvs.h"

#include <algorithm>
#include <cmath>

#include "position/attacks.h"
#include "position/movegen.h"
#include "position/moveview.h"
#include "search/modern/transposition.h"
#include "search/timecontrol.h"

namespace {

// Ordering scores: the table's move, winning and equal captures by victim
// then attacker, the killers, then quiet moves by their history.
constexpr int32_t TableMoveOrder = 1 << 30;
constexpr int32_t CaptureOrder = 1 << 28;
constexpr int32_t KillerOrder = 1 << 27;
constexpr int32_t HistoryCeiling = 1 << 20;

// How often the main thread looks at its hooks, in nodes.
constexpr int32_t PollInterval = 2048;

struct Reductions {
    int8_t plies[64][64];
};
const Reductions lateMoveReductions = [] {
    Reductions r{};
    for (int d = 1; d < 64; ++d)
        for (int m = 1; m < 64; ++m) r.plies[d][m] = static_cast<int8_t>(0.75 + std::log(d) * std::log(m) / 2.25);
    return r;
}();

inline bool sameMove(const Move& a, const Move& b) { return a.from == b.from && a.to == b.to && a.type == b.type; }

inline bool isPromotion(const Move& m) { return m.type > EnPassant; }
inline bool isTactical(const Move& m) { return m.captured != 0 || m.type == EnPassant || isPromotion(m); }

// The value of the piece on a square for ordering, by kind alone.
constexpr int32_t KindValue[8] = {0, 100, 300, 325, 500, 900, 2000, 0};
inline int32_t kindValue(Piece p) { return KindValue[p < 0 ? -p : p]; }

// The least valuable piece of the side (1 White, -1 Black) that attacks the
// square on the board, by its square; 0 when none does.
Square leastAttacker(const BoardCell* b, Square s, int side) {
    const Piece pawn = side;
    const int pawnFrom = side == 1 ? 10 : -10;  // a White pawn attacks from below
    if (b[s + pawnFrom - 1] == pawn) return s + pawnFrom - 1;
    if (b[s + pawnFrom + 1] == pawn) return s + pawnFrom + 1;
    for (int step : KnightAttackSteps)
        if (b[s + step] == 2 * side) return s + step;
    Square bishop = 0, rook = 0, queen = 0, king = 0;
    for (int step : DiagonalAttackSteps) {
        const Square t = firstOccupied(b, s, step);
        if (b[t] == 3 * side) bishop = t;
        if (b[t] == 5 * side) queen = t;
    }
    if (bishop != 0) return bishop;
    for (int step : StraightAttackSteps) {
        const Square t = firstOccupied(b, s, step);
        if (b[t] == 4 * side) rook = t;
        if (b[t] == 5 * side) queen = t;
    }
    if (rook != 0) return rook;
    if (queen != 0) return queen;
    for (int step : KingAttackSteps)
        if (b[s + step] == 6 * side) king = s + step;
    return king;
}

// What the capture wins once both sides have taken on its square as long as
// it pays them, by kind values; pins are not looked at.
int32_t staticExchange(const Position& pos, const Move& m) {
    BoardCell b[BoardSize];
    for (Square s = 0; s < BoardSize; ++s) b[s] = pos.board[s];
    const Square to = m.to;
    int32_t gain[32];
    int depth = 0;
    gain[0] = m.type == EnPassant ? 100 : kindValue(b[to]);
    Piece onSquare = b[m.from];
    if (isPromotion(m)) {
        onSquare = pos.side * (m.type == PromoteWhiteQueen || m.type == PromoteBlackQueen ? 5 : 2);
        gain[0] += kindValue(onSquare) - 100;
    }
    b[to] = onSquare;
    b[m.from] = 0;
    int side = -pos.side;
    while (depth < 31) {
        const Square from = leastAttacker(b, to, side);
        if (from == 0) break;
        // A king may not take a piece the other side still defends.
        if (kindValue(b[from]) == KindValue[6] && leastAttacker(b, to, -side) != 0) break;
        ++depth;
        gain[depth] = kindValue(onSquare) - gain[depth - 1];
        onSquare = b[from];
        b[to] = onSquare;
        b[from] = 0;
        side = -side;
    }
    while (depth > 0) {
        gain[depth - 1] = -std::max(-gain[depth - 1], gain[depth]);
        --depth;
    }
    return gain[0];
}

// True when the side to move has a piece other than pawns and king: a null
// move is safe there, zugzwang being rare.
bool hasPieces(const Position& pos) {
    for (Square s = 21; s <= 98; ++s) {
        const Piece p = pos.board[s] * pos.side;
        if (p >= WhiteKnight && p <= WhiteQueen) return true;
    }
    return false;
}

inline bool stopped(ModernWorker&) { return stopRequested(); }

// Counts a node; the main thread looks at its hooks every so many.
inline void countNode(ModernWorker& w) {
    w.nodes.store(w.nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (w.poll != nullptr && --w.pollCountdown <= 0) {
        w.pollCountdown = PollInterval;
        w.poll();
    }
}

// A draw by the fifty-move rule or by repeating a position of the game or the line.
bool isDraw(const ModernWorker& w, const ModernNode& node, int ply) {
    if (node.pos.fiftyCount >= 100) return true;
    const int here = w.gameKeyCount + ply;
    const int oldest = std::max(0, here - node.pos.fiftyCount);
    for (int i = here - 4; i >= oldest; i -= 2)
        if (w.keys[i] == node.key) return true;
    return false;
}

void scoreMoves(const ModernWorker& w, const Position& pos, Move* list, int n, const Move& tableMove, int ply) {
    for (int i = 0; i < n; ++i) {
        Move& m = list[i];
        if (tableMove.from != 0 && sameMove(m, tableMove)) {
            m.order = TableMoveOrder;
        } else if (isTactical(m)) {
            const int32_t victim = m.type == EnPassant ? 100 : kindValue(m.captured);
            const int32_t promoted =
                isPromotion(m) ? (m.type == PromoteWhiteQueen || m.type == PromoteBlackQueen ? 800 : -200) : 0;
            m.order = CaptureOrder + (victim + promoted) * 8 - kindValue(pos.board[m.from]) / 100;
        } else if (sameMove(m, w.killers[ply][0])) {
            m.order = KillerOrder + 1;
        } else if (sameMove(m, w.killers[ply][1])) {
            m.order = KillerOrder;
        } else {
            m.order = w.history[pos.board[m.from] + 7][m.to];
        }
    }
}

// Brings the best-ordered move of those from i on to i.
inline void pickMove(Move* list, int i, int n) {
    int best = i;
    for (int j = i + 1; j < n; ++j)
        if (list[j].order > list[best].order) best = j;
    if (best != i) std::swap(list[i], list[best]);
}

void updatePv(ModernWorker& w, int ply, const Move& m) {
    w.pv[ply][ply] = m;
    for (int i = ply + 1; i < w.pvLength[ply + 1]; ++i) w.pv[ply][i] = w.pv[ply + 1][i];
    w.pvLength[ply] = std::max(w.pvLength[ply + 1], ply + 1);
}

void rewardQuiet(ModernWorker& w, const Position& pos, const Move& m, int depth, int ply, const Move* tried,
                 int count) {
    if (!sameMove(m, w.killers[ply][0])) {
        w.killers[ply][1] = w.killers[ply][0];
        w.killers[ply][0] = m;
    }
    const int32_t bonus = std::min(depth * depth, 400);
    auto adjust = [&](const Move& q, int32_t delta) {
        int32_t& h = w.history[pos.board[q.from] + 7][q.to];
        h += delta - static_cast<int32_t>(static_cast<int64_t>(h) * std::abs(delta) / HistoryCeiling);
    };
    adjust(m, bonus * 32);
    for (int i = 0; i < count; ++i)
        if (!isTactical(tried[i]) && !sameMove(tried[i], m)) adjust(tried[i], -bonus * 32);
}

int32_t quiesce(ModernWorker& w, const ModernNode& node, int32_t alpha, int32_t beta, int ply) {
    countNode(w);
    w.pvLength[ply] = ply;
    if (stopped(w)) return 0;
    if (ply > w.seldepth) w.seldepth = ply;
    w.keys[w.gameKeyCount + ply] = node.key;
    if (isDraw(w, node, ply)) return 0;
    if (ply >= ModernMaxPly) return modernEvaluate(node.pos, node.terms);

    const TableHit hit = probeTable(node.key);
    if (hit.found) {
        const int32_t s = scoreFromTable(hit.score, ply);
        if (hit.bound == Bound::Exact || (hit.bound == Bound::Lower && s >= beta) ||
            (hit.bound == Bound::Upper && s <= alpha))
            return s;
    }

    Position pos = node.pos;
    const bool checked = inCheck(pos) != 0;
    Move* list = w.lists[ply];
    int n = 0;
    int32_t best = -ModernInfinity;
    const int32_t alphaIn = alpha;
    if (checked) {
        n = generateMoves(pos, list);
        if (n == 0) return -ModernMate + ply;
    } else {
        best = modernEvaluate(pos, node.terms);
        if (best >= beta) return best;
        if (best > alpha) alpha = best;
        MoveView view;
        if (readMoveView(pos, view)) {
            n = generateCapturesOf(pos, view, 0x3e, list);
        } else {
            const int all = generateMoves(pos, list);
            for (int i = 0; i < all; ++i)
                if (isTactical(list[i])) list[n++] = list[i];
        }
    }
    scoreMoves(w, pos, list, n, Move{}, ply);
    Move bestMove{};
    for (int i = 0; i < n; ++i) {
        pickMove(list, i, n);
        const Move m = list[i];
        // Captures that cannot bring the score up to alpha are not tried.
        if (!checked && !isPromotion(m) && best + kindValue(m.captured) + 200 <= alpha) continue;
        // Captures that lose material, once both sides have taken on the square.
        if (!checked && !isPromotion(m) && kindValue(pos.board[m.from]) > kindValue(m.captured) &&
            staticExchange(pos, m) < 0)
            continue;
        ModernNode child;
        playNodeMove(node, m, child);
        const int32_t score = -quiesce(w, child, -beta, -alpha, ply + 1);
        if (stopped(w)) return 0;
        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                bestMove = m;
                updatePv(w, ply, m);
                if (score >= beta) break;
            }
        }
    }
    const Bound bound = best >= beta ? Bound::Lower : best > alphaIn ? Bound::Exact : Bound::Upper;
    storeTable(node.key, scoreToTable(best, ply), -1, bound, bestMove);
    return best;
}

int32_t search(ModernWorker& w, const ModernNode& node, int32_t alpha, int32_t beta, int depth, int ply, bool pvNode,
               bool nullAllowed) {
    if (depth <= 0) return quiesce(w, node, alpha, beta, ply);
    countNode(w);
    w.pvLength[ply] = ply;
    if (stopped(w)) return 0;
    if (ply > w.seldepth) w.seldepth = ply;
    w.keys[w.gameKeyCount + ply] = node.key;

    // Draws, the ply bound, and mates nearer than any this node could find
    if (isDraw(w, node, ply)) return 0;
    if (ply >= ModernMaxPly) return modernEvaluate(node.pos, node.terms);
    alpha = std::max(alpha, -ModernMate + ply);
    beta = std::min(beta, ModernMate - ply - 1);
    if (alpha >= beta) return alpha;

    // Transposition table
    const TableHit hit = probeTable(node.key);
    Move tableMove = hit.found ? hit.move : Move{};
    if (hit.found && !pvNode && hit.depth >= depth) {
        const int32_t s = scoreFromTable(hit.score, ply);
        if (hit.bound == Bound::Exact || (hit.bound == Bound::Lower && s >= beta) ||
            (hit.bound == Bound::Upper && s <= alpha))
            return s;
    }

    Position pos = node.pos;
    const bool checked = inCheck(pos) != 0;
    const int32_t staticEval = checked ? -ModernInfinity : modernEvaluate(pos, node.terms);

    if (!pvNode && !checked && std::abs(beta) < ModernMateBound) {
        // Reverse futility: far above beta near the leaves
        if (depth <= 6 && staticEval - 90 * depth >= beta) return staticEval;

        // Null move
        if (nullAllowed && w.nullReduction > 0 && depth >= 2 && staticEval >= beta && hasPieces(pos)) {
            ModernNode child;
            playNullMove(node, child);
            const int reduction = w.nullReduction + depth / 6;
            const int32_t score = -search(w, child, -beta, -beta + 1, depth - 1 - reduction, ply + 1, false, false);
            if (stopped(w)) return 0;
            if (score >= beta) return score >= ModernMateBound ? beta : score;
        }
    }

    // A node the table knows no move for is searched a ply shallower: its
    // order is a guess, and the next visit finds the move this one stores.
    if (depth >= 4 && tableMove.from == 0) --depth;

    Move* list = w.lists[ply];
    const int n = generateMoves(pos, list);
    if (n == 0) return checked ? -ModernMate + ply : 0;
    scoreMoves(w, pos, list, n, tableMove, ply);

    const int32_t alphaIn = alpha;
    int32_t best = -ModernInfinity;
    Move bestMove{};
    int searched = 0;
    const bool futile = !pvNode && !checked && depth <= 3 && staticEval + 100 + 120 * depth <= alpha;
    for (int i = 0; i < n; ++i) {
        pickMove(list, i, n);
        const Move m = list[i];
        const bool quiet = !isTactical(m);
        ModernNode child;
        playNodeMove(node, m, child);
        const bool givesCheck = inCheck(child.pos) != 0;

        // Futility: quiet moves that cannot reach alpha near the leaves
        if (futile && quiet && !givesCheck && searched > 0) continue;
        // Late quiet moves near the leaves, once enough have failed
        if (!pvNode && !checked && quiet && !givesCheck && depth <= 7 && searched >= 3 + depth * depth &&
            std::abs(alpha) < ModernMateBound)
            continue;

        prefetchTable(child.key);
        const int newDepth = depth - 1 + (givesCheck ? 1 : 0);
        int32_t score;
        if (searched == 0) {
            score = -search(w, child, -beta, -alpha, newDepth, ply + 1, pvNode, true);
        } else {
            // Late-move reductions, then a null-window search, then the full window
            int reduction = 0;
            if (depth >= 3 && quiet && !checked && !givesCheck && searched >= (pvNode ? 3 : 2)) {
                reduction = lateMoveReductions.plies[std::min(depth, 63)][std::min(searched, 63)];
                if (pvNode) reduction -= 1;
                if (m.order >= KillerOrder) reduction -= 1;
                reduction = std::clamp(reduction, 0, newDepth - 1);
            }
            score = -search(w, child, -alpha - 1, -alpha, newDepth - reduction, ply + 1, false, true);
            if (score > alpha && reduction > 0)
                score = -search(w, child, -alpha - 1, -alpha, newDepth, ply + 1, false, true);
            if (score > alpha && score < beta && pvNode)
                score = -search(w, child, -beta, -alpha, newDepth, ply + 1, true, true);
        }
        if (stopped(w)) return 0;
        ++searched;

        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                bestMove = m;
                if (pvNode) updatePv(w, ply, m);
                if (score >= beta) {
                    if (quiet) rewardQuiet(w, pos, m, depth, ply, list, i);
                    break;
                }
            }
        }
    }
    // Every move was pruned: the position is worth no more than its evaluation.
    if (searched == 0) best = staticEval;

    const Bound bound = best >= beta ? Bound::Lower : best > alphaIn ? Bound::Exact : Bound::Upper;
    storeTable(node.key, scoreToTable(best, ply), depth, bound, bestMove);
    return best;
}

}  // namespace

int32_t scoreToTable(int32_t score, int32_t ply) {
    if (score >= ModernMateBound) return score + ply;
    if (score <= -ModernMateBound) return score - ply;
    return score;
}

int32_t scoreFromTable(int32_t score, int32_t ply) {
    if (score >= ModernMateBound) return score - ply;
    if (score <= -ModernMateBound) return score + ply;
    return score;
}

void prepareWorker(ModernWorker& w) {
    w.nodes.store(0, std::memory_order_relaxed);
    w.finishedDepth.store(0, std::memory_order_relaxed);
    w.seldepth = 0;
    w.pollCountdown = PollInterval;
    for (auto& k : w.killers) k[0] = k[1] = Move{};
    for (auto& row : w.history)
        for (int32_t& h : row) h = 0;
}

int32_t searchRoot(ModernWorker& w, const ModernNode& root, int32_t alpha, int32_t beta, int32_t depth) {
    countNode(w);
    w.keys[w.gameKeyCount] = root.key;
    w.pvLength[0] = 0;
    const bool checked = inCheck(root.pos) != 0;
    int32_t best = -ModernInfinity;
    for (int i = w.pvIndex; i < w.rootCount; ++i) {
        RootMove& r = w.roots[i];
        ModernNode child;
        playNodeMove(root, r.move, child);
        const bool givesCheck = inCheck(child.pos) != 0;
        const int newDepth = depth - 1 + (givesCheck ? 1 : 0);
        w.seldepth = 0;
        int32_t score;
        if (i == w.pvIndex) {
            score = -search(w, child, -beta, -alpha, newDepth, 1, true, true);
        } else {
            int reduction = 0;
            if (depth >= 3 && !isTactical(r.move) && !checked && !givesCheck && i - w.pvIndex >= 3)
                reduction =
                    std::clamp(lateMoveReductions.plies[std::min(depth, 63)][std::min(i, 63)] - 1, 0, newDepth - 1);
            score = -search(w, child, -alpha - 1, -alpha, newDepth - reduction, 1, false, true);
            if (score > alpha && reduction > 0) score = -search(w, child, -alpha - 1, -alpha, newDepth, 1, false, true);
            if (score > alpha && score < beta) score = -search(w, child, -beta, -alpha, newDepth, 1, true, true);
        }
        if (stopped(w)) return best;
        if (score > alpha || i == w.pvIndex) {
            // A new best line, or the first move's bound; the others keep the
            // score they failed low with out of the order.
            r.score = score;
            r.seldepth = w.seldepth;
            r.pv[0] = r.move;
            r.pvLength = 1;
            for (int k = 1; k < w.pvLength[1] && k < ModernMaxPly; ++k) r.pv[r.pvLength++] = w.pv[1][k];
        } else {
            r.score = -ModernInfinity;
        }
        if (score > best) best = score;
        if (score > alpha) {
            alpha = score;
            // The best line so far leads the lines still to search.
            std::rotate(w.roots + w.pvIndex, w.roots + i, w.roots + i + 1);
            if (score >= beta) break;
        }
    }
    return best;
}
