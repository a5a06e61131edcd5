// The input poll during a search, and the start of every driver's search.
#include "frontend/inputpoll.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "frontend/frontendstate.h"
#include "frontend/lineinput.h"
#include "frontend/log.h"
#include "search/search.h"
#include "search/searchcontrol.h"
#include "search/timecontrol.h"

namespace {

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

// What one look at the waiting lines found besides the line it took: whether
// it passed over a command that starts a search, and whether it stopped at
// quit or at a line handed over to the loop.
struct WaitingLines {
    bool starterPassed = false;
    bool quitWaiting = false;
    bool handOverWaiting = false;
};

// Judges the waiting lines for the running search, oldest first. quit and the
// end of input end the search wherever they stand, since the program ends
// after it. At the console the search uses up every line; in a protocol loop
// it takes only the lines it acts on, and only while no command that starts a
// later search stands before them.
LineVerdict judgeWaitingLine(WaitingLines& seen, const char* line, size_t length, bool seenBefore) {
    if (frontEnd.inputRules.logEveryLine && !seenBefore) logLineRead(line, length);
    if (firstWordIs(line, length, "quit")) {
        seen.quitWaiting = true;
        return LineVerdict::Halt;
    }
    if (!frontEnd.inputRules.leaveCommandsForLoop) return LineVerdict::Take;
    if (seen.starterPassed) return LineVerdict::Pass;
    if (frontEnd.inputRules.handOver != nullptr && frontEnd.inputRules.handOver(line, length)) {
        seen.handOverWaiting = true;
        return LineVerdict::Halt;
    }
    if (startsSearch(line, length)) {
        seen.starterPassed = true;
        return LineVerdict::Pass;
    }
    return isSearchCommand(line, length) ? LineVerdict::Take : LineVerdict::Pass;
}

// The search's look at its input.
bool stopAtInput() { return pollInput(); }

}  // namespace

void lookAgain() { idleLookVersion = ~uint64_t{0}; }

void startSearch(Position& pos, RootMoves& root, bool ordered, SearchCountdowns countdowns) {
    lookAgain();
    searchHooks = SearchHooks{stopAtInput, frontEnd.progress};
    prepareSearch(pos, root, ordered, countdowns);
}

bool pollInput() {
    const uint64_t version = lineInputVersion();
    if (version == idleLookVersion) return false;
    char line[256];
    WaitingLines seen;
    const LookOutcome look =
        lookAtWaitingLines([&seen](const char* text, size_t length,
                                   bool seenBefore) { return judgeWaitingLine(seen, text, length, seenBefore); },
                           line, 255);
    if (seen.quitWaiting || seen.handOverWaiting || (look.result == LookResult::Passed && look.inputEnded)) {
        requestStop();
        return true;
    }
    if (look.result != LookResult::Took) {
        idleLookVersion = version;
        return false;
    }
    const size_t length = std::strlen(line);
    if (!frontEnd.inputRules.logEveryLine) logLineRead(line, length);
    if (isStopRequest(line, length)) {
        // A ponder search armed with the clock goes on as a timed one.
        if (startsWith(line, length, "pon")) {
            frontEnd.ponderHit = 1;
            if (ponderHit()) return false;
        }
        requestStop();
        return true;
    }
    if (line[0] == '.') frontEnd.statusRequested = 1;
    if (isReadyQuestion(line, length)) std::printf("readyok\n");
    return false;
}

TimeControl prepareAnalysis(Position& pos, RootMoves& root, SearchCountdowns countdowns) {
    const TimeControl kept = timeControl;
    armBudget(UnlimitedTime);
    startSearch(pos, root, false, countdowns);
    frontEnd.analysisWindow = AnalysisWindow{-FullWindow, FullWindow};
    return kept;
}
