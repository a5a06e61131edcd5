// The front ends' search drivers, and the input poll during a search.
#include "frontend/searchdrivers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "frontend/display.h"
#include "frontend/lineinput.h"
#include "frontend/log.h"
#include "frontend/reports.h"
#include "platform/clock.h"
#include "position/makemove.h"
#include "search/search.h"
#include "search/searchcontrol.h"

int64_t searchStart = 0;
int32_t ponderHit = 0;
int32_t statusRequested = 0;
int32_t lastIterationScore = 0;
SearchInputRules searchInputRules;

namespace {

// The windows of the analyses, kept from one iteration to the next.
int32_t aspirationLow = -MateValue;
int32_t aspirationHigh = MateValue;

bool startsWith(const char* line, size_t length, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return length >= n && std::strncmp(line, prefix, n) == 0;
}

// Whether the first word of the line, after any blanks, is word.
bool firstWordIs(const char* line, size_t length, const char* word) {
    size_t i = 0;
    while (i < length && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t n = std::strlen(word);
    if (length - i < n || std::strncmp(line + i, word, n) != 0) return false;
    return i + n == length || line[i + n] == ' ' || line[i + n] == '\t';
}

// Lines that end a search: exit, stop and ponderhit, known by their first letters.
bool isStopRequest(const char* line, size_t length) {
    for (const char* prefix : {"exi", "sto", "top", "pon"})
        if (startsWith(line, length, prefix)) return true;
    return false;
}

bool isReadyQuestion(const char* line, size_t length) {
    return searchInputRules.answerReady && startsWith(line, length, "isready");
}

// The lines a search acts on: stop requests, the status request and, for UCI,
// isready.
bool isSearchCommand(const char* line, size_t length) {
    return isStopRequest(line, length) || startsWith(line, length, ".") || isReadyQuestion(line, length);
}

bool startsSearch(const char* line, size_t length) {
    for (const char* word : searchInputRules.searchStarters)
        if (word != nullptr && firstWordIs(line, length, word)) return true;
    return false;
}

void logLineRead(const char* line, size_t length) {
    // As a line is recorded when it was read: cut at the length a read took.
    logPrintf(">>> RECEIVED FROM GUI >>> ");
    logPrintf("%.*s\n", static_cast<int>(length < 255 ? length : 255), line);
    logFlush();
}

// The input version of the last look that found nothing to act on; looking
// again is only worth it once the version has moved.
uint64_t idleLookVersion = ~uint64_t{0};
// What the current look has passed over: a command that starts a search, and quit.
bool starterPassed = false;
bool quitWaiting = false;

// Judges the waiting lines for the running search, oldest first. quit and the
// end of input end the search wherever they stand, since the program ends
// after it. At the console the search uses up every line; in a protocol loop
// it takes only the lines it acts on, and only while no command that starts a
// later search stands before them.
LineVerdict judgeWaitingLine(const char* line, size_t length, bool seenBefore) {
    if (searchInputRules.logEveryLine && !seenBefore) logLineRead(line, length);
    if (firstWordIs(line, length, "quit")) {
        quitWaiting = true;
        return LineVerdict::Halt;
    }
    if (!searchInputRules.leaveCommandsForLoop) return LineVerdict::Take;
    if (starterPassed) return LineVerdict::Pass;
    if (startsSearch(line, length)) {
        starterPassed = true;
        return LineVerdict::Pass;
    }
    return isSearchCommand(line, length) ? LineVerdict::Take : LineVerdict::Pass;
}

// The next poll looks at the waiting lines whatever their version.
void lookAgain() {
    idleLookVersion = ~uint64_t{0};
}

// A running search stops at a stop request, quit or the end of input.
bool stopAtInput() {
    return pollInput() == 1;
}

// Every search of a driver starts here: fresh looks at the input, the hooks of
// the front end, and the search's own preparation.
void startSearch(Position& pos, RootMoves& root, bool ordered) {
    lookAgain();
    searchHooks = SearchHooks{stopAtInput, reportProgress};
    prepareSearch(pos, root, ordered);
}

}  // namespace

void resetSearchInput() {
    searchInputRules = SearchInputRules{false, false, false, {nullptr, nullptr}};
    lookAgain();
}

int pollInput() {
    const uint64_t version = lineInputVersion();
    if (version == idleLookVersion) return 0;
    char line[256];
    bool inputEnded = false;
    starterPassed = false;
    quitWaiting = false;
    const LookResult look = lookAtWaitingLines(judgeWaitingLine, line, 255, inputEnded);
    if (quitWaiting || (look == LookResult::Passed && inputEnded)) {
        searchLimits.deadline = 0;
        return 1;
    }
    if (look != LookResult::Took) {
        idleLookVersion = version;
        return 0;
    }
    const size_t length = std::strlen(line);
    if (!searchInputRules.logEveryLine) logLineRead(line, length);
    if (isStopRequest(line, length)) {
        searchLimits.deadline = 0;
        if (startsWith(line, length, "pon")) ponderHit = 1;
        return 1;
    }
    if (line[0] == '.') statusRequested = 1;
    if (isReadyQuestion(line, length)) std::printf("readyok\n");
    return 0;
}

namespace {

// An analysis runs without a time limit and with a fresh window; returns the
// limits to restore when it ends, so that no later search inherits its deadline.
SearchLimits prepareAnalysis(Position& pos, RootMoves& root, int32_t firstPoll) {
    const SearchLimits kept = searchLimits;
    pollCountdown = firstPoll;
    searchLimits.timeBudget = UnlimitedTime;
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
    startSearch(pos, root, false);
    aspirationLow = -FullWindow;
    aspirationHigh = FullWindow;
    return kept;
}

// Plays the engine's own move on the game position when the undo stack has room
// for it, as every move of the game must; false when it has none.
bool playEngineMove(Position& pos, const Move& move) {
    if (!undoStackHasRoom()) return false;
    makeMove(pos, move);
    return true;
}

// UCI: under go infinite and go ponder the best move is reported only once the
// GUI has said stop or ponderhit, even when the search has ended by itself
// (one legal move, a mate found, the depth bound reached). quit and the end of
// input end the wait too. isready is still answered while it lasts.
void waitForUciStop(const GoParameters& go) {
    if (!go.infinite && !go.ponder) return;
    // A stop request that already ended the search left the deadline at 0.
    if (searchLimits.deadline == 0) return;
    lookAgain();
    for (;;) {
        const uint64_t version = lineInputVersion();
        if (pollInput() == 1) return;
        waitForLineInput(version);
    }
}

void logGoBlock(const GoParameters& go) {
    logPrintf("{additional infos}\n");
    logPrintf("Timesettings: \n");
    logPrintf("calctime: %d\n", static_cast<int>(searchLimits.timeBudget));
    logPrintf("search_time: %d\n", go.movetime);
    logPrintf("search_time 2 (search-start): %d\n", static_cast<int>(searchLimits.deadline - clockMs()));
    logPrintf("white time: %d\n", go.wtime);
    logPrintf("black time: %d\n", go.btime);
    logPrintf("white inc time: %d\n", go.winc);
    logPrintf("black inc time: %d\n", go.binc);
    logFlush();
}

}  // namespace

int64_t uciTimeBudget(const GoParameters& go, int side) {
    // No budget goes beyond the one that stands for no limit.
    if (go.infinite || go.ponder) return UciUnlimitedTime;
    if (go.movetime != 0) return std::min<int64_t>(go.movetime, UciUnlimitedTime);
    const int64_t time = side == 1 ? go.wtime : go.btime;
    const int64_t inc = side == 1 ? go.winc : go.binc;
    if (inc > 0) return std::min(time > 0 ? time / 40 + inc : inc, UciUnlimitedTime);
    return time / 50;
}

namespace {

// The engine's move on the UCI position, which follows the game on its own.
void keepUciMove(Position& pos, const Move& move) {
    if (!playEngineMove(pos, move)) std::printf("info string game too long, the move is not played on the position\n");
}

// Under go infinite the move is only reported.
void playUciMove(Position& pos, const Move& move) {
    if (!searchLimits.infinite) keepUciMove(pos, move);
}

}  // namespace

void searchUciGo(Position& pos, const GoParameters& go) {
    searchLimits.infinite = go.infinite;
    searchLimits.timeBudget = uciTimeBudget(go, pos.side);
    ponderHit = 0;
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
    logGoBlock(go);

    pollCountdown = 256;
    reportCountdown = 16384;
    RootMoves root;
    startSearch(pos, root, true);

    if (root.count == 1) {
        waitForUciStop(go);
        playUciMove(pos, root.list[0]);
        printUciBestMove(root.list[0], true);
        return;
    }
    searchStart = clockMs();
    int low = -FullWindow, high = FullWindow;
    iterate(root.count, DefaultDepthLimit, [&](int depth) {
        const int score = aspirationSearch(pos, depth, low, high);
        const int64_t elapsed = clockMs() - searchStart;
        lastIterationScore = score;
        if (stopRequested == 0) printUciIteration(depth, score, elapsed);
    });
    if (root.count == 0) {
        // No move to play: the game is over. The GUI still gets an answer.
        printUciGameEnd(pos);
        waitForUciStop(go);
        printUciNoMove();
        return;
    }
    waitForUciStop(go);
    const Move best = moveToPlay(root);
    if (ponderHit == 1) {
        keepUciMove(pos, best);
        printUciBestMove(best, false);
        ponderHit = 0;
        return;
    }
    playUciMove(pos, best);
    printUciBestMove(best, true);
}

void searchConsoleReply(Position& pos) {
    stopRequested = 0;
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
    pollCountdown = 16384;
    RootMoves root;
    startSearch(pos, root, false);

    // The console leaves room for the reply before it asks for one.
    if (root.count == 1) {
        if (playEngineMove(pos, root.list[0])) showBoard(pos);
        return;
    }
    std::printf("\ndepth     nodes   score time best line\n");
    searchStart = clockMs();
    iterate(root.count, searchLimits.depthLimit, [&](int depth) {
        const int score = rootSearch(pos, -FullWindow, FullWindow, depth);
        printConsoleIteration(ConsoleSearch::Reply, depth, score, clockMs() - searchStart);
    });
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
    RootMoves root;
    const SearchLimits kept = prepareAnalysis(pos, root, 4096);
    std::printf("\ndepth     nodes   score  time best line\n");
    searchStart = clockMs();
    iterate(root.count, DefaultDepthLimit, [&](int depth) {
        const int score = aspirationSearch(pos, depth, aspirationLow, aspirationHigh);
        if (stopRequested == 0) printConsoleIteration(ConsoleSearch::Analysis, depth, score, clockMs() - searchStart);
    });
    searchLimits = kept;
}

void setXboardClock(int32_t centiseconds) {
    searchLimits.timeBudget = (static_cast<int64_t>(std::max(centiseconds, 0)) * 10) / 50;
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
    searchLimits.perMove = false;
}

void setXboardMoveTime(int32_t seconds) {
    // No budget goes beyond the one that stands for no limit.
    searchLimits.timeBudget = std::min(static_cast<int64_t>(std::max(seconds, 0)) * 1000, UnlimitedTime);
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
    searchLimits.perMove = true;
}

void searchXboardMove(Position& pos) {
    // After st every move gets its seconds; after time the deadline counts from
    // the moment the clock was given.
    if (searchLimits.perMove) searchLimits.deadline = clockMs() + searchLimits.timeBudget;
    pollCountdown = 16384;
    RootMoves root;
    startSearch(pos, root, false);
    const int64_t start = clockMs();
    iterate(root.count, DefaultDepthLimit, [&](int depth) {
        std::printf("%d ", depth);
        const int score = rootSearch(pos, -FullWindow, FullWindow, depth);
        printXboardIterationScore(score, clockMs() - start);
    });
    if (root.count == 0) {
        printXboardGameEnd(pos);
        return;
    }
    // The xboard loop leaves room for the engine's move before it asks for one.
    const Move best = moveToPlay(root);
    if (playEngineMove(pos, best)) printXboardMove(best);
}

void searchXboardAnalysis(Position& pos) {
    RootMoves root;
    const SearchLimits kept = prepareAnalysis(pos, root, 16384);
    const int64_t start = clockMs();
    iterate(root.count, DefaultDepthLimit, [&](int depth) {
        std::printf("%d ", depth);
        int score = rootSearch(pos, -FullWindow, FullWindow, depth);
        if (score >= aspirationHigh) score = rootSearch(pos, score - 100, FullWindow, depth);
        if (score <= aspirationLow) score = rootSearch(pos, -FullWindow, score + 100, depth);
        aspirationLow = score - 70;
        aspirationHigh = score + 70;
        printXboardAnalysisScore(score, clockMs() - start, root.count);
    });
    searchLimits = kept;
}
