// What every front end's search driver shares: the start of a search, the
// analysis window, the engine's own move, and the input poll during a search.
#include "frontend/searchdrivers.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "frontend/lineinput.h"
#include "frontend/log.h"
#include "frontend/reports.h"
#include "platform/clock.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "search/search.h"
#include "search/searchcontrol.h"

namespace {

// The console's front end: every line read during a search is used up by it,
// and only the console's progress report is on.
FrontEndState consoleFrontEnd() {
    return FrontEndState{0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         1,
                         reportConsoleProgress,
                         {false, false, false, {nullptr, nullptr}, false, nullptr},
                         {-MateValue, MateValue}};
}

bool startsWith(const char* line, size_t length, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return length >= n && std::strncmp(line, prefix, n) == 0;
}

// Lines that end a search: exit, stop and ponderhit, known by their first
// letters, and xboard's "?".
bool isStopRequest(const char* line, size_t length) {
    for (const char* prefix : {"exi", "sto", "top", "pon"})
        if (startsWith(line, length, prefix)) return true;
    return frontEnd.inputRules.moveNowMark && firstWordIs(line, length, "?");
}

bool isReadyQuestion(const char* line, size_t length) {
    return frontEnd.inputRules.answerReady && startsWith(line, length, "isready");
}

// The lines a search acts on: stop requests, the status request and, for UCI,
// isready.
bool isSearchCommand(const char* line, size_t length) {
    return isStopRequest(line, length) || startsWith(line, length, ".") || isReadyQuestion(line, length);
}

bool startsSearch(const char* line, size_t length) {
    for (const char* word : frontEnd.inputRules.searchStarters)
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
// What the current look has passed over: a command that starts a search; and
// what it stopped at: quit, or a line handed over to the loop.
bool starterPassed = false;
bool quitWaiting = false;
bool handOverWaiting = false;

// Judges the waiting lines for the running search, oldest first. quit and the
// end of input end the search wherever they stand, since the program ends
// after it. At the console the search uses up every line; in a protocol loop
// it takes only the lines it acts on, and only while no command that starts a
// later search stands before them.
LineVerdict judgeWaitingLine(const char* line, size_t length, bool seenBefore) {
    if (frontEnd.inputRules.logEveryLine && !seenBefore) logLineRead(line, length);
    if (firstWordIs(line, length, "quit")) {
        quitWaiting = true;
        return LineVerdict::Halt;
    }
    if (!frontEnd.inputRules.leaveCommandsForLoop) return LineVerdict::Take;
    if (starterPassed) return LineVerdict::Pass;
    if (frontEnd.inputRules.handOver != nullptr && frontEnd.inputRules.handOver(line, length)) {
        handOverWaiting = true;
        return LineVerdict::Halt;
    }
    if (startsSearch(line, length)) {
        starterPassed = true;
        return LineVerdict::Pass;
    }
    return isSearchCommand(line, length) ? LineVerdict::Take : LineVerdict::Pass;
}

// A running search stops at a stop request, quit or the end of input.
bool stopAtInput() { return pollInput() == 1; }

}  // namespace

FrontEndState frontEnd = consoleFrontEnd();

// The next poll looks at the waiting lines whatever their version.
void lookAgain() { idleLookVersion = ~uint64_t{0}; }

// Every search of a driver starts here: fresh looks at the input, the hooks of
// the front end, and the search's own preparation.
void startSearch(Position& pos, RootMoves& root, bool ordered, SearchCountdowns countdowns) {
    lookAgain();
    searchHooks = SearchHooks{stopAtInput, frontEnd.progress};
    prepareSearch(pos, root, ordered, countdowns);
}

void resetFrontEnd() {
    frontEnd = consoleFrontEnd();
    lookAgain();
}

int pollInput() {
    const uint64_t version = lineInputVersion();
    if (version == idleLookVersion) return 0;
    char line[256];
    bool inputEnded = false;
    starterPassed = false;
    quitWaiting = false;
    handOverWaiting = false;
    const LookResult look = lookAtWaitingLines(judgeWaitingLine, line, 255, inputEnded);
    if (quitWaiting || handOverWaiting || (look == LookResult::Passed && inputEnded)) {
        searchLimits.deadline = 0;
        return 1;
    }
    if (look != LookResult::Took) {
        idleLookVersion = version;
        return 0;
    }
    const size_t length = std::strlen(line);
    if (!frontEnd.inputRules.logEveryLine) logLineRead(line, length);
    if (isStopRequest(line, length)) {
        searchLimits.deadline = 0;
        if (startsWith(line, length, "pon")) frontEnd.ponderHit = 1;
        return 1;
    }
    if (line[0] == '.') frontEnd.statusRequested = 1;
    if (isReadyQuestion(line, length)) std::printf("readyok\n");
    return 0;
}

// An analysis runs without a time limit and with a fresh window; returns the
// limits to restore when it ends, so that no later search inherits its deadline.
SearchLimits prepareAnalysis(Position& pos, RootMoves& root, SearchCountdowns countdowns) {
    const SearchLimits kept = searchLimits;
    searchLimits.timeBudget = UnlimitedTime;
    searchLimits.deadline = clockMs() + searchLimits.timeBudget;
    startSearch(pos, root, false, countdowns);
    frontEnd.analysisWindow = AnalysisWindow{-FullWindow, FullWindow};
    return kept;
}

// Plays the engine's own move on the game position when the undo stack has room
// for it, as every move of the game must; false when it has none.
bool playEngineMove(Position& pos, const Move& move) {
    if (!undoStackHasRoom()) return false;
    makeMove(pos, move);
    return true;
}

GameMove playGameMove(Position& pos, const char* text, bool roomForReply) {
    Move move;
    if (matchMove(text, pos, &move) == -1) return GameMove::NoMatch;
    if (!undoStackHasRoom()) return GameMove::NoRoom;
    makeMove(pos, move);
    if (roomForReply && !undoStackHasRoom()) {
        unmakeMove(pos);
        return GameMove::NoRoom;
    }
    return GameMove::Played;
}
