// Pawn structure, mobility and the other terms the tables cannot express,
// since each depends on more than one piece.
#include "search/modern/modernterms.h"

#include "position/attacks.h"
#include "search/modern/moderneval.h"

namespace {

// A term's two weights: for the middlegame and for the endgame.
struct Weight {
    int32_t mg, eg;
};

// Passed pawns by how far they have come, in ranks from their start.
constexpr Weight PassedPawn[6] = {{0, 0}, {2, 8}, {8, 15}, {15, 30}, {30, 55}, {55, 95}};
constexpr Weight DoubledPawn = {-8, -18};
constexpr Weight IsolatedPawn = {-10, -12};
constexpr Weight BishopPair = {25, 45};
constexpr Weight RookOpenFile = {22, 8};
constexpr Weight RookHalfOpenFile = {10, 5};
constexpr Weight ShieldPawn = {8, 0};
// Mobility per square reached, beyond a typical count.
constexpr Weight Mobility[6] = {{0, 0}, {0, 0}, {4, 4}, {4, 5}, {2, 4}, {1, 2}};
constexpr int TypicalMobility[6] = {0, 0, 4, 6, 6, 12};

inline int fileOf(Square s) { return s % 10 - 1; }
inline int rowOf(Square s) { return s / 10 - 2; }  // 0 for rank 8

// Pawns per file, and for each file the most advanced pawn of each side
// (the lowest row for White, the highest for Black), -1 when none.
struct PawnFiles {
    int count[2][8];
    int front[2][8];  // White: smallest row; Black: largest row
    int back[2][8];   // White: largest row; Black: smallest row
};

int mobilityOf(const BoardCell* b, Square s, Piece p) {
    const int kind = p < 0 ? -p : p;
    int n = 0;
    auto reachable = [&](Piece target) { return target == 0 || (target != OffBoard && (target > 0) != (p > 0)); };
    if (kind == WhiteKnight) {
        for (int step : KnightAttackSteps) n += reachable(b[s + step]);
        return n;
    }
    auto slide = [&](const int* steps, int count) {
        for (int i = 0; i < count; ++i) {
            Square t = s + steps[i];
            while (b[t] == 0) ++n, t += steps[i];
            n += reachable(b[t]);
        }
    };
    if (kind == WhiteBishop || kind == WhiteQueen) slide(DiagonalAttackSteps, 4);
    if (kind == WhiteRook || kind == WhiteQueen) slide(StraightAttackSteps, 4);
    return n;
}

}  // namespace

int32_t positionalTerms(const Position& pos, int32_t phase) {
    const BoardCell* b = pos.board;
    PawnFiles files{};
    for (int c = 0; c < 2; ++c)
        for (int f = 0; f < 8; ++f) files.front[c][f] = files.back[c][f] = -1;
    int bishops[2] = {0, 0};
    for (Square s = 21; s <= 98; ++s) {
        const Piece p = b[s];
        if (p == WhitePawn || p == BlackPawn) {
            const int c = p > 0 ? 0 : 1, f = fileOf(s), r = rowOf(s);
            ++files.count[c][f];
            const bool ahead = files.front[c][f] < 0 || (c == 0 ? r < files.front[c][f] : r > files.front[c][f]);
            const bool behind = files.back[c][f] < 0 || (c == 0 ? r > files.back[c][f] : r < files.back[c][f]);
            if (ahead) files.front[c][f] = r;
            if (behind) files.back[c][f] = r;
        } else if (p == WhiteBishop) {
            ++bishops[0];
        } else if (p == BlackBishop) {
            ++bishops[1];
        }
    }

    int32_t mg = 0, eg = 0;
    auto add = [&](Weight w, int sign, int times = 1) {
        mg += sign * w.mg * times;
        eg += sign * w.eg * times;
    };

    for (Square s = 21; s <= 98; ++s) {
        const Piece p = b[s];
        if (p == 0 || p == OffBoard) continue;
        const int sign = p > 0 ? 1 : -1, c = p > 0 ? 0 : 1, kind = p * sign;
        const int f = fileOf(s), r = rowOf(s);
        switch (kind) {
            case WhitePawn: {
                // Passed: no enemy pawn ahead on its file or the files beside it.
                bool passed = true;
                for (int g = f - 1; g <= f + 1 && passed; ++g) {
                    if (g < 0 || g > 7 || files.count[1 - c][g] == 0) continue;
                    // The enemy's rearmost pawn on the file decides whether one stands ahead.
                    const int enemyBack = files.back[1 - c][g];
                    if (c == 0 ? enemyBack < r : enemyBack > r) passed = false;
                }
                const int advanced = c == 0 ? 6 - r : r - 1;
                if (passed && files.front[c][f] == r) add(PassedPawn[advanced], sign);
                const bool isolated = (f == 0 || files.count[c][f - 1] == 0) && (f == 7 || files.count[c][f + 1] == 0);
                if (isolated) add(IsolatedPawn, sign);
                break;
            }
            case WhiteRook:
                if (files.count[c][f] == 0) add(files.count[1 - c][f] == 0 ? RookOpenFile : RookHalfOpenFile, sign);
                [[fallthrough]];
            case WhiteKnight:
            case WhiteBishop:
            case WhiteQueen: add(Mobility[kind], sign, mobilityOf(b, s, p) - TypicalMobility[kind]); break;
            case WhiteKing: {
                // Own pawns on the three files in front of the king, one or two ranks ahead.
                int shield = 0;
                const int forward = c == 0 ? -10 : 10;
                for (int d = -1; d <= 1; ++d) {
                    const Piece own = c == 0 ? WhitePawn : BlackPawn;
                    if (b[s + forward + d] == own || b[s + 2 * forward + d] == own) ++shield;
                }
                add(ShieldPawn, sign, shield);
                break;
            }
            default: break;
        }
    }
    for (int c = 0; c < 2; ++c) {
        const int sign = c == 0 ? 1 : -1;
        for (int f = 0; f < 8; ++f)
            if (files.count[c][f] > 1) add(DoubledPawn, sign, files.count[c][f] - 1);
        if (bishops[c] >= 2) add(BishopPair, sign);
    }
    return (mg * phase + eg * (FullPhase - phase)) / FullPhase;
}
