// What the front ends' search drivers share (each driver lives with its front
// end: the UCI move in uci, the xboard move and analysis in xboard, the console
// reply and analysis in consolecommands): the start of a search with the front
// end's hooks, the analysis window, the engine's own move, and the input poll a
// running search makes, which knows the protocols' words. Owns
// searchInputRules, analysisWindow, ponderHit, statusRequested, the search
// start and the last iteration's score.
#pragma once

#include <cstddef>
#include <cstdint>

#include "position/position.h"
#include "search/searchcontrol.h"

extern int64_t searchStart;
extern int32_t ponderHit;
extern int32_t statusRequested;
extern int32_t lastIterationScore;

// What a search does with the lines that come in while it runs; each protocol
// loop sets its own when it starts, the console keeps the start values.
struct SearchInputRules {
    // Commands other than the ones a search acts on are left waiting and carried
    // out after it, in order. A GUI that ends a game while the engine thinks
    // sends result, new, a whole game's moves and ping then, and waits for the
    // pong. At the console every line read during a search is used up by it.
    bool leaveCommandsForLoop;
    // isready is answered at once, since GUIs wait for it while the engine thinks.
    bool answerReady;
    // Every line is logged when the search first sees it; for a loop that does
    // not log the lines it reads itself.
    bool logEveryLine;
    // The command words that start a search: a stop request behind one of them
    // belongs to that later search.
    const char* searchStarters[2];
};

extern SearchInputRules searchInputRules;

// The budget that stands for no time limit, about fourteen days: analysis and
// the console's fixed depth (UCI has its own).
constexpr int64_t UnlimitedTime = 1215752191;

// The console's input rules: every line read during a search is used up by it.
void resetSearchInput();

// Looks at the waiting input lines without blocking and acts on at most one of
// them: 1 when the search must stop (exit, stop, ponderhit and their kin; quit
// or the end of input, which end the program), else 0. Cheap while no line has
// come in or gone since the last look.
int pollInput();

// The window of an analysis, kept from one iteration to the next.
struct AnalysisWindow {
    int32_t low;
    int32_t high;
};

extern AnalysisWindow analysisWindow;

// The next poll looks at the waiting lines whatever their version.
void lookAgain();

// Every search of a driver starts here: fresh looks at the input, the front
// end's hooks, and the search's own preparation of the root moves.
void startSearch(Position& pos, RootMoves& root, bool ordered);

// An analysis runs without a time limit and with a fresh window; returns the
// limits to restore when it ends, so that no later search inherits its deadline.
SearchLimits prepareAnalysis(Position& pos, RootMoves& root, int32_t firstPoll);

// Plays the engine's own move on the game position when the undo stack has room
// for it, as every move of the game must; false when it has none.
bool playEngineMove(Position& pos, const Move& move);
