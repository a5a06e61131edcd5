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

// Blanks and tabs before a command are skipped, as the command loops skip them.
size_t leadingBlanks(const char* line, size_t length) {
    size_t i = 0;
    while (i < length && (line[i] == ' ' || line[i] == '\t')) ++i;
    return i;
}

// A line with nothing a command loop would read: blanks, tabs, carriage
// returns and zero bytes only.
bool isEmptyLine(const char* line, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\0') return false;
    return true;
}

// Lines that end a search: exit, stop and ponderhit, known by their first
// letters, and xboard's "?".
bool isStopRequest(const char* line, size_t length) {
    const size_t at = leadingBlanks(line, length);
    for (const char* prefix : {"exi", "sto", "top", "pon"})
        if (startsWith(line + at, length - at, prefix)) return true;
    return frontEnd.inputRules.moveNowMark && firstWordIs(line, length, "?");
}

bool isReadyQuestion(const char* line, size_t length) {
    const size_t at = leadingBlanks(line, length);
    return frontEnd.inputRules.answerReady && startsWith(line + at, length - at, "isready");
}

bool isStatusRequest(const char* line, size_t length) {
    const size_t at = leadingBlanks(line, length);
    return at < length && line[at] == '.';
}

// The lines a search acts on: stop requests, the status request and, for UCI,
// isready and debug, which a search can answer as well as the loop.
bool isSearchCommand(const char* line, size_t length) {
    return isStopRequest(line, length) || isStatusRequest(line, length) || isReadyQuestion(line, length) ||
           (frontEnd.inputRules.answerReady && firstWordIs(line, length, "debug"));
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
// it stopped at quit or at a line handed over to the loop, or at a line that
// waits for the search.
struct WaitingLines {
    bool quitWaiting = false;
    bool handOverWaiting = false;
    bool lineWaits = false;
};

// Whether quit and the end of input end the running search.
bool quitEndsSearch() {
    return frontEnd.inputRules.quitStopsSearch || !frontEnd.inputRules.linesInOrder || frontEnd.analysing != 0;
}

// Judges the waiting lines for the running search, oldest first. Typed at the
// console, the search uses up every line, and quit ends it. Else the lines are
// read in order: the search takes the ones it acts on and the empty ones,
// passes over the ones the loop drops, and stops at the first other one.
LineVerdict judgeWaitingLine(WaitingLines& seen, const char* line, size_t length, bool seenBefore) {
    if (frontEnd.inputRules.logEveryLine && !seenBefore) logLineRead(line, length);
    if (firstWordIs(line, length, "quit")) {
        seen.quitWaiting = true;
        return LineVerdict::Halt;
    }
    if (!frontEnd.inputRules.linesInOrder) return LineVerdict::Take;
    if (isEmptyLine(line, length)) return LineVerdict::Take;
    if (frontEnd.inputRules.handOver != nullptr && frontEnd.inputRules.handOver(line, length)) {
        seen.handOverWaiting = true;
        return LineVerdict::Halt;
    }
    if (isSearchCommand(line, length)) return LineVerdict::Take;
    if (frontEnd.inputRules.passOver != nullptr && frontEnd.inputRules.passOver(line, length)) return LineVerdict::Pass;
    seen.lineWaits = true;
    return LineVerdict::Halt;
}

// The search's look at its input.
bool stopAtInput() { return pollInput(); }

// Ends the running search: the one stop request.
bool stopSearch() {
    requestStop();
    return true;
}

}  // namespace

void lookAgain() { idleLookVersion = ~uint64_t{0}; }

void startSearch(Position& pos, RootMoves& root, bool ordered, SearchCountdowns countdowns) {
    lookAgain();
    searchHooks = SearchHooks{stopAtInput, frontEnd.progress};
    prepareSearch(pos, root, ordered, countdowns);
}

bool pollInput() {
    // No one reads what the search would give: it ends at once.
    if (outputReaderLost()) return stopSearch();
    const uint64_t version = lineInputVersion();
    if (version == idleLookVersion) return false;
    char line[256];
    WaitingLines seen;
    const LookOutcome look =
        lookAtWaitingLines([&seen](const char* text, size_t length,
                                   bool seenBefore) { return judgeWaitingLine(seen, text, length, seenBefore); },
                           line, 255);
    const bool inputEnded = look.result == LookResult::Passed && look.inputEnded;
    if (seen.handOverWaiting || ((seen.quitWaiting || inputEnded) && quitEndsSearch())) return stopSearch();
    if (look.result != LookResult::Took) {
        idleLookVersion = version;
        return false;
    }
    const size_t length = std::strlen(line);
    if (!frontEnd.inputRules.logEveryLine) logLineRead(line, length);
    if (isStopRequest(line, length)) {
        // A ponder search armed with the clock goes on as a timed one.
        if (startsWith(line + leadingBlanks(line, length), length, "pon")) {
            frontEnd.ponderHit = 1;
            if (ponderHit()) return false;
        }
        return stopSearch();
    }
    if (isStatusRequest(line, length)) frontEnd.statusRequested = 1;
    if (isReadyQuestion(line, length)) std::printf("readyok\n");
    return false;
}

TimeControl prepareAnalysis(Position& pos, RootMoves& root, SearchCountdowns countdowns) {
    const TimeControl kept = timeControl;
    armBudget(UnlimitedTime);
    frontEnd.analysing = 1;
    startSearch(pos, root, false, countdowns);
    frontEnd.analysisWindow = AnalysisWindow{-FullWindow, FullWindow};
    return kept;
}

void finishAnalysis(const TimeControl& kept) {
    timeControl = kept;
    frontEnd.analysing = 0;
}
