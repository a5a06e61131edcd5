// Everything printed about a search: progress reports, iteration lines, best moves
// and game-end lines, with the UCI copies in the log.
#include "frontend/reports.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/display.h"
#include "frontend/log.h"
#include "frontend/frontendstate.h"
#include "platform/clock.h"
#include "position/notation.h"
#include "search/search.h"
#include "search/searchcontrol.h"

namespace {

// Turns the running state of a search into text for three front ends: UCI, xboard and the console.
// The functions read searchState and frontEnd as they stand at the call, so they must run while
// those still describe the search being reported. Progress reports do nothing unless their switch
// in frontEnd is on, and they flush stdout themselves. Scores pass through isMateScore first,
// which decides between a plain figure and a count of moves to mate. UCI iterations, and best
// moves and game ends on request, are also copied to the log.
long long asSigned(uint64_t nodes) { return static_cast<long long>(nodes); }

unsigned long long asUnsigned(uint64_t nodes) { return static_cast<unsigned long long>(nodes); }

// Bounded by MaxPly as well as by the line's own count, so a count beyond MaxPly cannot carry the
// loop past that many moves.
void logRootLine() {
    for (int32_t i = 0; i < searchState.rootLine.count && i < MaxPly; ++i) {
        logMove(searchState.rootLine.moves[i]);
        logPrintf(" ");
    }
}

// The log's copy of a UCI iteration line, with the window the next one uses.
void logUciIteration(int depth, int32_t score, int64_t elapsedMs) {
    logPrintf("<<< SENT TO GUI <<< ");
    logPrintf("depth %d ", depth);
    logPrintf("nodes %lld ", asSigned(searchState.nodeCount));
    logPrintf("nps %.0f ", nodesPerSecond(searchState.nodeCount, elapsedMs));
    logFlush();
    if (isMateScore(score))
        logPrintf("score mate %d ", protocolMateMoves(score));
    else
        logPrintf("score cp %d", score);
    logPrintf(" time %d", static_cast<int>(elapsedMs));
    logPrintf(" pv ");
    logFlush();
    logRootLine();
    logPrintf("\n");
    logPrintf("{additional infos} ");
    logPrintf("infos alpha beta: ");
    // The bounds lie one AspirationMargin either side of the score just reported.
    logPrintf("alpha: %d", score - AspirationMargin);
    logPrintf(", beta: %d\n", score + AspirationMargin);
    logFlush();
}

// The game-end line of a result, with the line break before it.
const char* gameEndLine(GameResult result) {
    // Stalemate leaves the switch for the final return, which also gives every path a result. Each
    // text must begin with a line break, as printXboardGameEnd skips that first character.
    switch (result) {
        case GameResult::WhiteMates: return "\n1-0 {White mates}\n";
        case GameResult::BlackMates: return "\n0-1 {Black mates}\n";
        case GameResult::Stalemate: break;
    }
    return "\n1/2-1/2 {Stalemate}\n";
}

void printGameEndLine(const char* text, bool toLog) {
    // Written with fputs because the text is finished output and not a format.
    std::fputs(text, stdout);
    if (toLog) {
        logPrintf("<<< SENT TO GUI <<<%s", text);
        logFlush();
    }
}

// A UCI score: mates as moves to mate, so that a GUI's display never flips
// between a mate and a huge number of centipawns.
void printUciScore(int32_t score) {
    if (isMateScore(score))
        std::printf("score mate %d ", protocolMateMoves(score));
    else
        std::printf("score cp %d ", score);
}

}  // namespace

// Covers mates for both sides. A score exactly at the threshold, positive or negative, still
// counts as an ordinary one.
bool isMateScore(int32_t score) { return score > MateThreshold || score < -MateThreshold; }

// The console's mate number, without a sign; the caller prints that. It rounds differently from
// protocolMateMoves: a score 1 below MateValue gives 1 / 2 + 1 = 1, and one 2 below gives 2, where
// the protocol count is 1.
int mateFigure(int32_t score) { return (MateValue - std::abs(score)) / 2 + 1; }

// Converts the distance from MateValue, in plies, to moves, with a minus sign when the side to
// move is the one mated. A score 3 below MateValue gives (3 + 1) / 2 = 2, and the negative score 4
// plies away gives (4 + 1) / 2 = 2, returned as -2.
int protocolMateMoves(int32_t score) {
    // A mate the side to move gives ends on one of its own plies, a mate it
    // suffers on one of its opponent's: both are this many of its moves away.
    const int moves = (MateValue - std::abs(score) + 1) / 2;
    return score > 0 ? moves : -moves;
}

double nodesPerSecond(uint64_t nodes, int64_t elapsedMs) {
    // A search can end within the clock's first millisecond; 0 is reported then instead of
    // dividing by zero. Otherwise 50000 nodes in 250 ms give 200000.
    if (elapsedMs <= 0) return 0.0;
    return static_cast<double>(nodes) * 1000.0 / static_cast<double>(elapsedMs);
}

void printRootLine() {
    for (int32_t i = 0; i < searchState.rootLine.count && i < MaxPly; ++i) {
        printMove(searchState.rootLine.moves[i]);
        std::printf(" ");
    }
}

void reportUciProgress() {
    if (!frontEnd.uciProgressOn) return;
    const int64_t elapsed = clockMs() - frontEnd.searchStart;
    std::printf("info depth %d ", searchState.iterationDepth);
    std::printf("nodes %lld ", asSigned(searchState.nodeCount));
    printUciScore(frontEnd.lastIterationScore);
    std::printf("nps %.0f ", nodesPerSecond(searchState.nodeCount, elapsed));
    // GUIs work out the speed from nodes and time when a line has both.
    std::printf("time %lld ", static_cast<long long>(elapsed));
    std::printf("currmove ");
    printMove(searchState.currentRootMove);
    std::printf(" currmovenumber %d", searchState.currentRootMoveNumber);
    std::printf("\n");
    std::fflush(stdout);
}

void reportXboardProgress() {
    if (!frontEnd.xboardProgressOn) return;
    const Move& first = searchState.rootLine.moves[0];
    std::printf("var:curmov=%d ", searchState.iterationDepth);
    printSquare(first.from);
    std::printf("-");
    printSquare(first.to);
    printPromotion(first.type);
    std::printf("\n");
    // A status request is answered while the search runs, not only when its
    // iteration ends.
    if (frontEnd.statusRequested) printXboardStatus(clockMs() - frontEnd.searchStart);
    std::fflush(stdout);
}

void reportConsoleProgress() {
    if (!frontEnd.consoleProgressOn) return;
    std::printf("%3d ", searchState.iterationDepth);
    std::printf("%11llu", asUnsigned(searchState.nodeCount));
    std::printf(" ");
    // Scores are held in hundredths, so 35 is shown as 0.35.
    std::printf("%6.2f", searchState.lastAlphaScore / 100.0);
    std::printf("%7.2f ", static_cast<double>(clockMs() - frontEnd.searchStart) / 1000.0);
    printMove(searchState.rootLine.moves[0]);
    if (searchState.iterationDepth > 3) {
        // The line is redrawn in place, so a longer move from the report before could leave
        // characters behind. The blanks wipe them, and the backspaces bring the cursor back to
        // where the counter starts.
        std::printf("          \b\b\b\b\b\b\b\b\b\b");
        std::printf(" [%d/%d]", searchState.currentRootMoveNumber, searchState.rootMoveCount);
    }
    // Returns to the start of the line without ending it, so the next report overwrites this one.
    // With no line break, the flush is what makes it appear.
    std::printf("\r");
    std::fflush(stdout);
}

void printUciIteration(int depth, int32_t score, int64_t elapsedMs) {
    logUciIteration(depth, score, elapsedMs);
    std::printf("info depth %d ", depth);
    // Derived from the depth and not measured: depth 6 is reported as 12.
    std::printf("seldepth %d ", 2 * depth);
    std::printf("nodes %lld ", asSigned(searchState.nodeCount));
    std::printf("nps %.0f ", nodesPerSecond(searchState.nodeCount, elapsedMs));
    printUciScore(score);
    std::printf("time %d pv ", static_cast<int>(elapsedMs));
    printRootLine();
    std::printf("\n");
}

void printConsoleIteration(ConsoleSearch kind, int depth, int32_t score, int64_t elapsedMs) {
    std::printf("%3d ", depth);
    std::printf("%11llu", asUnsigned(searchState.nodeCount));
    std::printf(" ");
    if (isMateScore(score)) {
        // The padding stands in for the six-column score field: in a reply, three blanks, the sign
        // and "M3" fill exactly six columns. The other kind of search has one blank more here and
        // a wider time field below.
        std::printf(kind == ConsoleSearch::Reply ? "   " : "    ");
        std::printf(score > 0 ? "+" : "-");
        std::printf("M%d", mateFigure(score));
    } else {
        std::printf("%6.2f", score / 100.0);
    }
    const double seconds = static_cast<double>(elapsedMs) / 1000.0;
    std::printf(kind == ConsoleSearch::Reply ? "%6.2f " : "%7.2f ", seconds);
    printRootLine();
    std::printf("\n");
}

// Mates are moved beyond XboardMateScore by the number of moves. Since moves is negative for the
// side being mated, adding it takes the score further down: -3 gives -(XboardMateScore + 3). Other
// scores pass unchanged.
int32_t xboardScore(int32_t score) {
    if (!isMateScore(score)) return score;
    const int moves = protocolMateMoves(score);
    return moves > 0 ? XboardMateScore + moves : -XboardMateScore + moves;
}

void printXboardIteration(int depth, int32_t score, int64_t elapsedMs) {
    // xboard expects depth, score, time and nodes in this order, with the time in hundredths of a
    // second: 1234 ms is sent as 123.
    std::printf("%d %d %lld %llu ", depth, xboardScore(score), static_cast<long long>(elapsedMs / 10),
                asUnsigned(searchState.nodeCount));
    printRootLine();
    std::printf("\n");
}

void printXboardStatus(int64_t elapsedMs) {
    // Can fall below 0 when the current move number exceeds the count, so it is held at 0 when
    // printed.
    const int movesLeft = searchState.rootMoveCount - searchState.currentRootMoveNumber;
    std::printf("stat01: %lld %llu %d %d %d ", static_cast<long long>(elapsedMs / 10),
                asUnsigned(searchState.nodeCount), searchState.iterationDepth, movesLeft > 0 ? movesLeft : 0,
                searchState.rootMoveCount);
    printMove(searchState.currentRootMove);
    std::printf("\n");
    // Clearing the request makes each one answered once; otherwise every later progress report
    // would repeat the status.
    frontEnd.statusRequested = 0;
}

void printUciBestMove(const Move& move, bool toLog) {
    std::printf("bestmove ");
    printMove(move);
    std::printf("\n");
    // The log copy is built again piece by piece because logMove writes to the log, while
    // printMove writes to the screen.
    if (!toLog) return;
    logPrintf("<<< SENT TO GUI <<< ");
    logPrintf("bestmove ");
    logMove(move);
    logPrintf("\n");
    logFlush();
}

// A UCI GUI waits for a bestmove after each search, so the null move 0000 is sent when there is no
// move to play. This one is logged in all cases.
void printUciNoMove() {
    std::printf("bestmove 0000\n");
    logPrintf("<<< SENT TO GUI <<< bestmove 0000\n");
    logFlush();
}

void printXboardMove(const Move& move) {
    std::printf("move ");
    printMove(move);
    std::printf("\n");
}

void printUciGameEnd(const Position& pos) { printGameEndLine(gameEndLine(gameResult(pos)), true); }

void printXboardGameEnd(const Position& pos) {
    // The mate lines come without the line break before them.
    const GameResult result = gameResult(pos);
    const char* line = gameEndLine(result);
    // Adding 1 steps over the leading line break of the mate texts; the stalemate text keeps its
    // own.
    std::fputs(result == GameResult::Stalemate ? line : line + 1, stdout);
}

void printConsoleGameEnd(const Position& pos) { std::fputs(gameEndLine(gameResult(pos)), stdout); }
