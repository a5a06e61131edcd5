// Shared helpers of the engine's unit tests: a fixture that resets every global
// record of the position and search layers, positions from FEN, move texts computed from square numbers, a
// field-by-field comparison of positions, and capture of printed output.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "position/fen.h"
#include "position/movecount.h"
#include "position/movegen.h"
#include "position/moveview.h"
#include "position/position.h"
#include "search/evaluation.h"
#include "search/search.h"
#include "search/searchcontrol.h"
#include "search/timecontrol.h"

// Resets every global record of the position and search layers: the undo
// stack, the material and square tables, the alignment table, the evaluation's
// phase, the search's state and hooks and the time control, so that no test
// depends on what another left behind. The slider tables are filled once and
// never change.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUndoStack();
        resetMaterialValues();
        resetSquareTables();
        buildAlignment();
        endgameMode = 0;
        resetSearch();
        resetSearchHooks();
        resetTimeControl();
    }
};

// A fresh position set up from FEN text, as the console's new and setboard do.
inline Position positionFromFen(const char* fen) {
    Position pos{};
    resetGame(pos);
    readFen(pos, fen);
    return pos;
}

inline Position startPosition() { return positionFromFen(StartPositionText); }

// Square from its name ("e4"), computed from the board layout rather than the
// engine's notation code.
inline Square squareOf(const char* name) { return 10 * (10 - (name[1] - '0')) + (name[0] - 'a') + 1; }

inline std::string nameOfSquare(Square s) {
    std::string name;
    name += static_cast<char>('a' + s % 10 - 1);
    name += static_cast<char>('0' + 10 - s / 10);
    return name;
}

// Coordinate text of a move: squares, then the promotion letter.
inline std::string moveText(const Move& m) {
    std::string text = nameOfSquare(m.from) + nameOfSquare(m.to);
    int piece = 0;
    if (m.type >= PromoteWhiteQueen && m.type <= PromoteWhiteKnight) piece = m.type - PromoteWhiteQueen + 1;
    if (m.type >= PromoteBlackQueen && m.type <= PromoteBlackKnight) piece = m.type - PromoteBlackQueen + 1;
    if (piece != 0) text += "qrbn"[piece - 1];
    return text;
}

// The legal moves of the position in generation order.
inline std::vector<Move> legalMoves(Position& pos) {
    MoveList list;
    const int n = generateMoves(pos, list);
    std::vector<Move> moves;
    moves.reserve(MoveListSize);
    for (int i = 0; i < n; ++i) moves.push_back(list[i]);
    return moves;
}

inline std::vector<std::string> legalMoveTexts(Position& pos) {
    std::vector<std::string> texts;
    for (const Move& m : legalMoves(pos)) texts.push_back(moveText(m));
    return texts;
}

// Splits "a b c" into words.
inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string w; in >> w;) result.push_back(w);
    return result;
}

// The legal move with this coordinate text; fails the test when there is none.
inline Move findMove(Position& pos, const std::string& text) {
    for (const Move& m : legalMoves(pos))
        if (moveText(m) == text) return m;
    ADD_FAILURE() << "no legal move " << text;
    return Move{};
}

// Describes every field in which two positions differ; empty when they are equal.
inline std::string positionDifferences(const Position& a, const Position& b) {
    std::ostringstream out;
    for (int s = 0; s < BoardSize; ++s)
        if (a.board[s] != b.board[s]) out << " board[" << s << "] " << a.board[s] << "/" << b.board[s];
    auto field = [&](const char* name, int32_t x, int32_t y) {
        if (x != y) out << " " << name << " " << x << "/" << y;
    };
    field("whiteKing", a.whiteKing, b.whiteKing);
    field("blackKing", a.blackKing, b.blackKing);
    field("epSquare", a.epSquare, b.epSquare);
    field("side", a.side, b.side);
    field("whiteKingMoved", a.whiteKingMoved, b.whiteKingMoved);
    field("blackKingMoved", a.blackKingMoved, b.blackKingMoved);
    field("whiteRookHMoved", a.whiteRookHMoved, b.whiteRookHMoved);
    field("whiteRookAMoved", a.whiteRookAMoved, b.whiteRookAMoved);
    field("blackRookHMoved", a.blackRookHMoved, b.blackRookHMoved);
    field("blackRookAMoved", a.blackRookAMoved, b.blackRookAMoved);
    field("score", a.score, b.score);
    field("ply", a.ply, b.ply);
    field("fiftyCount", a.fiftyCount, b.fiftyCount);
    return out.str();
}

// What the function prints on standard output.
inline std::string capturedOutput(const std::function<void()>& print) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    print();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// A few positions rich in castling, en passant, promotions, pins and checks.
inline const char* const RichPositions[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "rnbqkbnr/pppp1ppp/8/8/3PpP2/8/PPP1P1PP/RNBQKBNR b KQkq f3 0 3",
    "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq - 7 20",
};
