// The front ends' search drivers: the UCI move, the console reply and analysis,
// and the xboard move and analysis, each with its time budget, windows and
// reports; and the input poll a running search makes, which knows the
// protocols' words. Owns searchInputRules, ponderHit, statusRequested, the
// search start and the last iteration's score; fills in the search hooks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "position/position.h"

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

// Budgets that stand for no time limit: about sixteen days for UCI infinite and
// ponder searches, about fourteen for analysis and the console's fixed depth.
constexpr int64_t UciUnlimitedTime = 1410065407;
constexpr int64_t UnlimitedTime = 1215752191;

// The console's input rules: every line read during a search is used up by it.
void resetSearchInput();

// Looks at the waiting input lines without blocking and acts on at most one of
// them: 1 when the search must stop (exit, stop, ponderhit and their kin; quit
// or the end of input, which end the program), else 0. Cheap while no line has
// come in or gone since the last look.
int pollInput();

// The clock values of a UCI go command, in milliseconds (0 when absent).
struct GoParameters {
    int32_t wtime = 0, btime = 0, winc = 0, binc = 0, movetime = 0;
    bool infinite = false;
    bool ponder = false;
};

// The time a UCI search may use, from the clocks of the side to move.
int64_t uciTimeBudget(const GoParameters& go, int side);

// UCI go: searches, plays the best move on the position and reports it.
void searchUciGo(Position& pos, const GoParameters& go);
// The console's reply to a typed move: searches, plays and shows its move.
void searchConsoleReply(Position& pos);
// Console analysis until stopped; the position is unchanged.
void searchConsoleAnalysis(Position& pos);
// xboard: time limits from the remaining clock (centiseconds), counted from
// now, or fixed seconds for every move from now on.
void setXboardClock(int32_t centiseconds);
void setXboardMoveTime(int32_t seconds);
// xboard engine move: searches until the deadline, plays and prints the move.
void searchXboardMove(Position& pos);
// xboard analysis until stopped; the position is unchanged.
void searchXboardAnalysis(Position& pos);
