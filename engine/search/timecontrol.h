// The one owner of a search's time: the front ends hand it their clock words,
// it works out the budgets, arms the deadlines and keeps the one stop request
// that the input poll, the clock and a lost reader all use. Owns timeControl
// and the stop flag; reads the engine's clock.
#pragma once

#include <cstdint>

// The budget that stands for no time limit, about fourteen days: analysis and
// the console's fixed depth.
constexpr int64_t UnlimitedTime = 1215752191;

// The budget of UCI infinite and ponder searches, about sixteen days: no limit.
constexpr int64_t UciUnlimitedTime = 1410065407;

// With an increment, the time a move leaves on the clock beyond half of it: for
// the time between the GUI's clock and the engine's, which a busy machine makes
// longer.
constexpr int64_t ClockReserve = 50;

// What a front end knows of the clock for the coming move, in milliseconds; 0
// when not given. time and increment are the clock of the side to move.
struct ClockWords {
    int64_t time = 0;
    bool timeGiven = false;  // the clock was given, if only as 0
    int64_t increment = 0;
    int32_t movesToGo = 0;  // moves until the clock is refilled; 0 for the whole game
    int64_t moveTime = 0;   // a fixed time for this move
    bool infinite = false;  // no time limit: analysis, UCI infinite
    bool ponder = false;    // the deadlines wait for the ponderhit
};

// The two budgets of a move: the search should start no iteration past the
// optimum, and must stop at the maximum.
struct TimeBudget {
    int64_t optimum;
    int64_t maximum;
};

// The running search's time and limits. One record, cleared by
// resetTimeControl; a copy taken before an analysis is put back after it.
struct TimeControl {
    int64_t budget;        // the classic search's time for a move
    TimeBudget modern;     // the modern search's two budgets
    int64_t start;         // clock reading when the deadlines were armed
    int64_t softDeadline;  // clock reading past which no iteration starts
    int64_t hardDeadline;  // clock reading at which the search stops
    int64_t nodeLimit;     // the search stops at its first look past it; 0 for none
    int32_t depthLimit;    // iterations run while the depth stays below it
    bool perMove;          // xboard st: every engine move gets the whole budget
    bool pondering;        // the deadlines wait for ponderhit
    bool infinite;         // UCI analysis: the best move is reported, not played
};

extern TimeControl timeControl;

constexpr int64_t DefaultTimeBudget = 15000;
constexpr int32_t DefaultDepthLimit = 64;

// Start values: fifteen seconds per move, the full depth bound, no node limit.
void resetTimeControl();

// The classic search's time for a move from the clock: a fiftieth of the clock
// without an increment; with one, about a fortieth plus the increment, but
// never more than half the clock less the reserve; with the moves until the
// clock is refilled, the clock shared among them. An increment without a clock
// is the move's time.
int64_t classicBudget(const ClockWords& words);

// The modern search's optimum and maximum for the clock.
TimeBudget modernBudget(const ClockWords& words);

// Sets the classic budget and arms both deadlines from now with it.
void armBudget(int64_t budget);

// Sets the modern budgets and arms the deadlines from now with them; a ponder
// search keeps them waiting until ponderHit.
void armModernBudget(const TimeBudget& budget, bool ponder);

// Arms the deadlines again from now with the budgets already set: xboard's
// fixed time per move, a ponder search that became a timed one.
void rearmDeadlines();

// ponderhit: a ponder search becomes a timed one from this moment on. False
// when no ponder search armed for it runs, so that the caller stops it.
bool ponderHit();

// Milliseconds to the hard deadline; negative once it has passed.
int64_t timeToDeadline();

// How far short of the hard deadline the search stops: room to print the move
// and for the GUI's clock to see it. It grows with the budget up to a limit,
// so that a bullet budget is spent rather than taken up by the margin.
int64_t stopMargin(int64_t budget);

// The stop request: one flag, set by the poll, the clock and a lost reader,
// cleared when a search starts. Safe to read from any thread.
void requestStop();
bool stopRequested();
void clearStop();

// The clock's look: requests a stop once the hard deadline (less the margin)
// has come, or the node limit has been passed. True when a stop is requested.
bool checkClock(uint64_t nodes);

// Whether the soft deadline has passed: the modern search starts no iteration then.
bool softTimeUp();
