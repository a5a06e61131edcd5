// Search control: the limits shared by every front end, input polling during a
// search, and the iterative-deepening drivers of the UCI move, the console reply
// and analysis, and the xboard move and analysis. Owns searchLimits, the backup
// of the best move, the search start, ponderHit, statusRequested and the windows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "position/position.h"

struct SearchLimits {
    int64_t timeBudget;  // milliseconds per move
    int64_t deadline;    // clock reading at which the search stops
    int32_t depthLimit;  // iterations run while the depth stays below it
    bool infinite;       // UCI analysis: the best move is reported, not played
    bool perMove;        // xboard st: every engine move gets the whole budget
};

extern SearchLimits searchLimits;
extern Move bestMoveBackup;
extern int64_t searchStart;
extern int32_t ponderHit;
extern int32_t statusRequested;
extern int32_t analysisScore;
extern int32_t aspirationLow;
extern int32_t aspirationHigh;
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
constexpr int64_t DefaultTimeBudget = 15000;
constexpr int32_t DefaultDepthLimit = 64;

// Start values: fifteen seconds per move and the full depth bound; the
// console's input rules.
void resetSearchLimits();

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
