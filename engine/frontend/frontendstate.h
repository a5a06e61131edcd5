// The front-end record: what the command loops, their search drivers, the
// reports and the input poll share, and the rules a running search follows
// for the lines that come in. Owns frontEnd.
#pragma once

#include <cstddef>
#include <cstdint>

// What a search does with the lines that come in while it runs; each protocol
// loop sets its own when it starts, the console keeps the start values.
struct SearchInputRules {
    // The search reads the waiting lines in order: it acts on the ones it can
    // answer, passes over the ones the loop drops, and stops looking at the
    // first one that must wait for it, which stays waiting with everything
    // behind it. A GUI that ends a game while the engine thinks sends result,
    // new, a whole game's moves and ping then, and waits for the pong. Off at
    // the console typed at a terminal, where every line read during a search
    // is used up by it.
    bool linesInOrder;
    // quit and the end of input end the search at once, since the program
    // ends after it (the protocols). Else they wait for the running search,
    // as a script's next line waits for the one before; an analysis, which
    // never ends by itself, still ends at them.
    bool quitStopsSearch;
    // isready is answered at once, since GUIs wait for it while the engine thinks.
    bool answerReady;
    // Every line is logged when the search first sees it; for a loop that does
    // not log the lines it reads itself.
    bool logEveryLine;
    // xboard: a line "?" ends the search, and the best move so far is played.
    bool moveNowMark;
    // Lines that end the search but stay waiting for the loop, which carries
    // them out (xboard analysis: every line but the status request, so that the
    // analysis follows the board). nullptr: none.
    bool (*handOver)(const char* line, size_t length);
    // Lines the loop drops or only answers, which need neither the board nor
    // the search (UCI: words that name no command): passed over, so that a
    // stop behind them still acts. nullptr: none, every other line waits.
    bool (*passOver)(const char* line, size_t length);
};

// The window of an analysis, kept from one iteration to the next.
struct AnalysisWindow {
    int32_t low;
    int32_t high;
};

// What the front end shares between its command loops, drivers, reports and
// the input poll. Each protocol loop sets its own input rules, progress switch
// and progress report when it starts; the reset gives the console's.
struct FrontEndState {
    int64_t searchStart;         // clock at the start of the iterations (UCI and console)
    int32_t ponderHit;           // set by the poll at ponderhit
    int32_t statusRequested;     // set by the poll at ".", cleared by the status line
    int32_t lastIterationScore;  // the UCI driver's last score, for its progress report
    int32_t uciProgressOn;       // the progress report switches, each 0 or 1
    int32_t xboardProgressOn;
    int32_t consoleProgressOn;
    int32_t analysing;   // 1 while an analysis runs, which has no end of its own
    void (*progress)();  // the running loop's progress report, handed to the search
    SearchInputRules inputRules;
    AnalysisWindow analysisWindow;
};

extern FrontEndState frontEnd;

// The console's state, as at start-up: every line read during a search is used
// up by it, and the console's progress report is on.
void resetFrontEnd();
