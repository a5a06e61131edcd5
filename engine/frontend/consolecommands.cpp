// Console commands that play, take back and inspect moves on the console position.
#include "frontend/consolecommands.h"

#include <cstdio>

#include "frontend/display.h"
#include "frontend/lineinput.h"
#include "frontend/log.h"
#include "frontend/modernplay.h"
#include "frontend/options.h"
#include "frontend/reports.h"
#include "frontend/frontendstate.h"
#include "frontend/gamemoves.h"
#include "frontend/inputpoll.h"
#include "platform/clock.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/evaluation.h"
#include "search/search.h"
#include "search/searchcontrol.h"
#include "search/timecontrol.h"

namespace {

// Scratch buffer shared by showSortedMoves and showLegalMoves. Each refills it before reading, and
// only the first n entries, as returned by generateMoves, belong to the current position.
MoveList consoleMoves;

void reportGameTooLong() { std::printf("\nthe game is too long to go on: start a new one with new or setboard\n"); }

}  // namespace

void playTypedMove(Position& pos, const char* word) {
    // The true asks for room for two moves, the typed one and the engine's answer. When only one
    // fits, playGameMove takes the typed move back, so after NoMatch or NoRoom the position is as
    // it was and no reply is searched.
    switch (playGameMove(pos, word, true)) {
        case GameMove::NoMatch: std::printf("\ninput correct ?: %s", word); return;
        case GameMove::NoRoom: reportGameTooLong(); return;
        case GameMove::Played: break;
    }
    showBoard(pos);
    searchConsoleReply(pos);
}

void showSortedMoves(Position& pos) {
    const int n = generateMoves(pos, consoleMoves);
    scoreMoves(consoleMoves, n, pos);
    sortMoves(consoleMoves, n);
    std::printf("\nMoves sorted for Alpha-Beta");
    std::printf("\n%d legal moves\n", n);
    // Walks the sorted array from its last entry to its first; with no legal moves nothing is
    // printed below the count.
    for (int i = n - 1; i >= 0; --i) {
        std::printf("\n");
        printSquarePair(consoleMoves[i].from);
        printSquarePair(consoleMoves[i].to);
        std::printf(" value: %3d", consoleMoves[i].order);
    }
}

void undoMove(Position& pos) {
    // Takes back a single move, so a typed move and the engine's reply need two calls. With an
    // empty stack the board is just shown again.
    if (undoTop > 0) unmakeMove(pos);
    showBoard(pos);
}

void displayBoard(const Position& pos) {
    showBoard(pos);
    logBoard(pos);
}

void showLegalMoves(Position& pos) {
    const int n = generateMoves(pos, consoleMoves);
    std::printf("\n%d legal moves: ", n);
    printMoveList(pos, consoleMoves, n);
}

void showPositionInfo(const Position& pos) {
    std::printf("King W: %d", pos.whiteKing);
    printSquarePair(pos.whiteKing);
    std::printf("\nKing B: %d", pos.blackKing);
    printSquarePair(pos.blackKing);
    std::printf("\nEP: %d", pos.epSquare);
    printSquare(pos.epSquare);
    std::printf(pos.side == 1 ? " white" : " black");
    std::printf("\ncastling w: Q=%d K=%d", castlingRightKept(pos, CastlingRight::WhiteLong) ? 1 : 0,
                castlingRightKept(pos, CastlingRight::WhiteShort) ? 1 : 0);
    std::printf("\ncastling b: q=%d k=%d", castlingRightKept(pos, CastlingRight::BlackLong) ? 1 : 0,
                castlingRightKept(pos, CastlingRight::BlackShort) ? 1 : 0);
    std::printf("\n       K   k RH");
    std::printf("\n moved [%d][%d][%d]", pos.whiteKingMoved, pos.blackKingMoved, pos.whiteRookHMoved);
    std::printf("\n       RA  rh ra");
    std::printf("\n moved [%d][%d][%d]", pos.whiteRookAMoved, pos.blackRookHMoved, pos.blackRookAMoved);
    std::printf("\nply: %d", pos.ply);
    std::printf("\n50 moves: %d", pos.fiftyCount);
}

void showMoveStack() {
    // Oldest move first: undoTop is one past the newest entry, so a game without moves prints
    // nothing.
    for (int i = 0; i < undoTop; ++i) {
        std::printf("\nvon: %d nach: %d", undoStack[i].from, undoStack[i].to);
        std::printf(" [%d ", i);
        printSquarePair(undoStack[i].from);
        printSquarePair(undoStack[i].to);
        std::printf("]");
    }
}

void showMaterial(const Position& pos) {
    // countMaterial counts in hundredths of a pawn: 350 is shown as 3.50. showEvaluation prints
    // the same count undivided, as 350.00.
    const double pawns = countMaterial(pos) / 100.0;
    std::printf("\nMaterial: %2.2f", pawns);
    logPrintf("\nMaterial: %2.2f", pawns);
}

void showEvaluation(const Position& pos) {
    std::printf("\nmaterial: %2.2f", static_cast<double>(countMaterial(pos)));
    // With Classic off the modern evaluation plays: it is the one shown.
    const int32_t score = engineOptions.classic ? evaluate(pos) : modernEvaluation(pos);
    std::printf("\nevalnega: %2.2f", static_cast<double>(score));
}

void showPieceValues() {
    std::printf("\nPiece values:");
    writePieceValues(stdout);
}

void setSearchTime(const char* line) {
    // The number is read from index 3, just behind a two-letter command and one blank, as in "st
    // 5". The range is tested before anything is stored, so a refused value keeps the earlier
    // settings.
    const int seconds = readNumberAt(line, 3);
    if (seconds < 1 || seconds > 300) {
        std::printf("\nsearch time out of bounds, valid values: 1-300s\n");
        return;
    }
    // The budget is in milliseconds: 5 seconds become 5000. The depth limit goes back to its
    // default, so that a depth set earlier by setSearchDepth no longer cuts the timed search
    // short.
    timeControl.budget = seconds * 1000LL;
    timeControl.depthLimit = DefaultDepthLimit;
    std::printf("\nset search time per move to %ds\n", seconds);
}

void setSearchDepth(const char* line) {
    const int depth = readNumberAt(line, 3);
    std::printf("\nsd %d", depth);
    if (depth < 2 || depth > 9) {
        std::printf("\nsearch depth out of bounds, valid depths: 2-9\n");
        return;
    }
    // The limit is stored one above the typed depth: 5 gives 6, which is also the number the
    // message prints. The time budget is lifted with it, so of the time and depth commands the
    // last one given rules.
    timeControl.depthLimit = depth + 1;
    timeControl.budget = UnlimitedTime;
    std::printf("\nset search depth to %ds\n", depth + 1);
}

namespace {

// With Classic off the modern search, or the book, replies; the lines and the
// move are shown as the classic reply shows them.
void searchConsoleModernReply(Position& pos) {
    handOverModernSettings(tellConsoleUser);
    Move move{};
    // The book is asked before a budget is armed; a book move skips the search and goes straight
    // to being played.
    const bool fromBook = modernBookMove(pos, move, tellConsoleUser);
    if (!fromBook) {
        armModernBudget(TimeBudget{timeControl.budget, timeControl.budget}, false);
        // This path does not go through startSearch, so it must reset the poll itself. Otherwise
        // pollInput could take lines already waiting for ones it has judged, and return without
        // looking at them under this search.
        lookAgain();
        ModernHooks hooks;
        hooks.stopNow = pollInput;
        hooks.report = printConsoleModernLine;
        std::printf("\ndepth     nodes   score time best line\n");
        const ModernResult result = modernSearch(pos, ModernLimits{}, hooks);
        // Without a best move there is nothing to play, so the end of the game is reported and the
        // position stays as it is.
        if (!result.hasBest) {
            printConsoleGameEnd(pos);
            return;
        }
        move = result.best;
    }
    if (!playEngineMove(pos, move)) return;
    std::printf("\nZelk moves: ");
    printMove(move);
    if (fromBook) std::printf(" (book)");
    std::printf("\n");
    showBoard(pos);
}

void searchConsoleModernAnalysis(Position& pos) {
    handOverModernSettings(tellConsoleUser);
    // Saved because the analysis overwrites the shared time control; putting it back at the end
    // keeps the user's time and depth settings for the next reply.
    const TimeControl kept = timeControl;
    armBudget(UnlimitedTime);
    timeControl.infinite = true;
    lookAgain();
    ModernHooks hooks;
    hooks.stopNow = pollInput;
    hooks.report = printConsoleModernLine;
    std::printf("\ndepth     nodes   score  time best line\n");
    // The result is dropped on purpose of the command: analysis shows its lines through the report
    // hook and plays no move.
    modernSearch(pos, ModernLimits{}, hooks);
    timeControl = kept;
}

}  // namespace

void searchConsoleReply(Position& pos) {
    if (!engineOptions.classic) return searchConsoleModernReply(pos);
    armBudget(timeControl.budget);
    RootMoves root;
    // Resets the input poll, installs the stop and progress hooks and prepares the root moves, so
    // root.count may only be read after it.
    startSearch(pos, root, false, SearchCountdowns{16384, KeepCountdown});

    // The console leaves room for the reply before it asks for one.
    if (root.count == 1) {
        // A forced move is played at once without a search, and only the board is shown.
        if (playEngineMove(pos, root.list[0])) showBoard(pos);
        return;
    }
    std::printf("\ndepth     nodes   score time best line\n");
    // Taken after the preparation, so the times shown count the iterations alone.
    frontEnd.searchStart = clockMs();
    iterate(root.count, timeControl.depthLimit, [&](int depth) {
        const int score = rootSearch(pos, -FullWindow, FullWindow, depth);
        // A stopped iteration's score is no score: its line is left out, as
        // the protocols leave theirs out.
        if (searchState.stopRequested == 0)
            printConsoleIteration(ConsoleSearch::Reply, depth, score, clockMs() - frontEnd.searchStart);
    });
    // With no legal move the game is over. This must come before moveToPlay, which needs a root
    // move to choose from.
    if (root.count == 0) {
        printConsoleGameEnd(pos);
        return;
    }
    const Move best = moveToPlay(root);
    if (!playEngineMove(pos, best)) return;
    std::printf("\nZelk moves: ");
    printMove(best);
    std::printf("\n");
    showBoard(pos);
}

void searchConsoleAnalysis(Position& pos) {
    if (!engineOptions.classic) return searchConsoleModernAnalysis(pos);
    RootMoves root;
    // prepareAnalysis returns the time control as it was before it lifted the budget, and sets the
    // analysing flag that lets quit end the search even in a script. finishAnalysis must follow to
    // undo both.
    const TimeControl kept = prepareAnalysis(pos, root, SearchCountdowns{4096, KeepCountdown});
    std::printf("\ndepth     nodes   score  time best line\n");
    frontEnd.searchStart = clockMs();
    // Uses the default limit instead of timeControl.depthLimit, so a depth set for replies does
    // not bound the analysis.
    iterate(root.count, DefaultDepthLimit, [&](int depth) {
        // The window lives in frontEnd so that it outlasts a single call of the lambda;
        // prepareAnalysis opens it to full width for the first depth.
        const int score = aspirationSearch(pos, depth, frontEnd.analysisWindow.low, frontEnd.analysisWindow.high);
        if (searchState.stopRequested == 0)
            printConsoleIteration(ConsoleSearch::Analysis, depth, score, clockMs() - frontEnd.searchStart);
    });
    finishAnalysis(kept);
}
